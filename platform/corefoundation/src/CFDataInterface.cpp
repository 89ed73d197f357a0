// The C interface of data.
#include <memory>

#include "CoreFoundation.h"
#include "Data.h"
#include "ExportGuard.h"
#include "Registry.h"

using cf::Data;
using cf::Registry;

CFDataRef CFDataCreate(CFAllocatorRef alloc, const uint8_t *bytes, CFIndex length) {
  return xqv::guarded<CFDataRef>(nullptr, [&]() -> CFDataRef {
    // Null bytes with length 0 pass and make empty data. The sign test must precede the size_t
    // cast, which would turn -1 into a huge length.
    if (length < 0 || (!bytes && length > 0)) return nullptr;
    return cf::handleOf<CFDataRef>(Registry::instance().adopt(std::make_unique<Data>(bytes, size_t(length))));
  });
}

const uint8_t *CFDataGetBytePtr(CFDataRef theData) {
  return xqv::guarded<const uint8_t *>(nullptr, [&]() -> const uint8_t * {
    Data *data = Registry::instance().find<Data>(theData);
    return data ? data->bytes() : nullptr;
  });
}

// Zero is ambiguous: it is the length of empty data and also the answer when the registry finds no
// Data.
CFIndex CFDataGetLength(CFDataRef theData) {
  return xqv::guarded<CFIndex>(0, [&]() -> CFIndex {
    Data *data = Registry::instance().find<Data>(theData);
    return data ? CFIndex(data->length()) : 0;
  });
}
