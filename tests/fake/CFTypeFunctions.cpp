// Core Foundation reference counting and data, and the test's reading of data.
#include <stdexcept>

#include "Boundary.h"
#include "CFObjects.h"

using namespace fake;

namespace {

// Only Core Foundation's own objects answer to CFRetain and CFRelease: the
// platform's Quartz objects have release functions of their own.
Entity* coreFoundationObject(Model& m, CFTypeRef cf, const char* function) {
  // Callers get null both for a reference that findAny does not resolve and for an object of the
  // wrong kind, so one test covers both. Only the wrong kind is reported here, with the name of
  // the function it was passed to.
  Entity* entity = m.registry.findAny(cf);
  if (entity && !isCoreFoundation(entity->kind())) {
    m.registry.misuse(m.registry.label(cf) + " passed to " + function);
    return nullptr;
  }
  return entity;
}

}  // namespace

namespace fake {

// Like fake::text, this bypasses boundary and throws on a reference that is not live data. The
// result is a copy that outlives the object.
std::string bytes(CFDataRef data) {
  const Handle* handle = model().registry.handle(data);
  if (!handle || handle->kind != Kind::CFData || !handle->entity->alive)
    throw std::invalid_argument("fake::bytes: " + label(data) + " is no live data");
  return static_cast<CFDataObject*>(handle->entity)->bytes;
}

}  // namespace fake

// The same reference, which the caller now also releases.
CFTypeRef CFRetain(CFTypeRef cf) {
  return boundary("CFRetain", CFTypeRef{}, {ref(cf)}, [&](Model& m) -> CFTypeRef {
    Entity* entity = coreFoundationObject(m, cf, "CFRetain");
    if (!entity) return nullptr;
    // The count is raised on the same object and no new one is made, so each successful call needs
    // one more CFRelease.
    m.registry.retain(*entity);
    return cf;
  });
}

void CFRelease(CFTypeRef cf) {
  boundary("CFRelease", {ref(cf)}, [&](Model& m) {
    if (Entity* entity = coreFoundationObject(m, cf, "CFRelease")) m.registry.release(*entity);
  });
}

CFIndex CFGetRetainCount(CFTypeRef cf) {
  return boundary("CFGetRetainCount", CFIndex{0}, {ref(cf)}, [&](Model& m) {
    Entity* entity = coreFoundationObject(m, cf, "CFGetRetainCount");
    // Answers 0 when there is no Core Foundation object to count.
    return entity ? static_cast<CFIndex>(entity->refs) : CFIndex{0};
  });
}

// New: the caller releases it.
CFDataRef CFDataCreate(CFAllocatorRef alloc, const uint8_t* bytes, CFIndex length) {
  return boundary("CFDataCreate", CFDataRef{}, {ref(alloc), address(bytes), num(length)}, [&](Model& m) -> CFDataRef {
    if (length < 0 || (!bytes && length > 0)) return nullptr;
    // The pointer may be null when length is 0, so the empty string is built without handing that
    // pointer to the std::string constructor. A positive length copies the bytes, and the caller
    // may then free its buffer.
    std::string copy = length > 0 ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length))
                                  : std::string();
    return newData(m.registry, std::move(copy)).ref();
  });
}

// Borrowed: valid while the data lives.
const uint8_t* CFDataGetBytePtr(CFDataRef theData) {
  return boundary("CFDataGetBytePtr", static_cast<const uint8_t*>(nullptr), {ref(theData)},
                  [&](Model& m) -> const uint8_t* {
                    auto* d = m.registry.find<CFDataObject>(theData, Kind::CFData);
                    // Points into the object's own storage. For empty data the pointer is still
                    // not null, so callers have to go by CFDataGetLength to learn whether there is
                    // anything to read.
                    return d ? reinterpret_cast<const uint8_t*>(d->bytes.data()) : nullptr;
                  });
}

CFIndex CFDataGetLength(CFDataRef theData) {
  return boundary("CFDataGetLength", CFIndex{0}, {ref(theData)}, [&](Model& m) {
    auto* d = m.registry.find<CFDataObject>(theData, Kind::CFData);
    return d ? static_cast<CFIndex>(d->bytes.size()) : CFIndex{0};
  });
}

CFIndex XQVCFLiveObjectCount(void) {
  // This goes through boundary like the other calls, so asking for the count is itself logged and
  // can be made to fail.
  return boundary("XQVCFLiveObjectCount", CFIndex{0}, {},
                  [&](Model& m) { return static_cast<CFIndex>(m.registry.heldCount(true)); });
}
