// Quartz data providers. Files and file: URLs are read from the real disk when
// they can be; a provider for a file or URL that was served needs no bytes.
#include <fstream>
#include <iterator>
#include <optional>

#include "Boundary.h"
#include "CFObjects.h"
#include "DataProviderObject.h"
#include "UrlText.h"

using namespace fake;

namespace {

std::optional<std::string> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// New: the caller releases it. Null when there is neither a file nor a served document.
CGDataProviderRef providerFor(Model& m, const std::string& urlText, const std::optional<std::string>& path) {
  std::optional<std::string> bytes = path ? fileBytes(*path) : std::nullopt;
  if (!bytes && !m.documentForURL(urlText)) return nullptr;
  auto& provider = m.registry.make<DataProviderObject>();
  provider.owned = bytes.value_or("");
  provider.sourceURL = urlText;
  return provider.ref();
}

}  // namespace

// New: the caller releases it; the bytes stay the caller's until releaseData runs.
CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback releaseData) {
  return boundary("CGDataProviderCreateWithData", CGDataProviderRef{},
                  {address(info), address(data), num(size), callback(releaseData != nullptr)},
                  [&](Model& m) -> CGDataProviderRef {
                    if (!data && size > 0) return nullptr;
                    auto& provider = m.registry.make<DataProviderObject>();
                    provider.borrowed = true;
                    provider.data = data;
                    provider.size = size;
                    provider.info = info;
                    provider.releaseData = releaseData;
                    return provider.ref();
                  });
}

// New: the caller releases it. The bytes are copied, so the data may go first.
CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data) {
  return boundary("CGDataProviderCreateWithCFData", CGDataProviderRef{}, {ref(data)},
                  [&](Model& m) -> CGDataProviderRef {
                    auto* d = m.registry.find<CFDataObject>(data, Kind::CFData);
                    if (!d) return nullptr;
                    auto& provider = m.registry.make<DataProviderObject>();
                    provider.owned = d->bytes;
                    return provider.ref();
                  });
}

// New: the caller releases it.
CGDataProviderRef CGDataProviderCreateWithFilename(const char* filename) {
  return boundary("CGDataProviderCreateWithFilename", CGDataProviderRef{}, {cText(filename)},
                  [&](Model& m) -> CGDataProviderRef {
                    if (!filename || !*filename) return nullptr;
                    return providerFor(m, url::fileURL(filename, false), std::string(filename));
                  });
}

// New: the caller releases it.
CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url) {
  return boundary("CGDataProviderCreateWithURL", CGDataProviderRef{}, {ref(url)}, [&](Model& m) -> CGDataProviderRef {
    auto* u = m.registry.find<CFUrlObject>(url, Kind::Url);
    return u ? providerFor(m, u->text, url::filePath(u->text)) : nullptr;
  });
}

// New reference: the caller releases it.
CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider) {
  return boundary("CGDataProviderRetain", CGDataProviderRef{}, {ref(provider)}, [&](Model& m) -> CGDataProviderRef {
    auto* p = m.registry.find<DataProviderObject>(provider, Kind::Provider);
    if (!p) return nullptr;
    m.registry.retain(*p);
    return p->ref();
  });
}

void CGDataProviderRelease(CGDataProviderRef provider) {
  boundary("CGDataProviderRelease", {ref(provider)}, [&](Model& m) {
    if (auto* p = m.registry.find<DataProviderObject>(provider, Kind::Provider)) m.registry.release(*p);
  });
}

// New: the caller releases the data.
CFDataRef CGDataProviderCopyData(CGDataProviderRef provider) {
  return boundary("CGDataProviderCopyData", CFDataRef{}, {ref(provider)}, [&](Model& m) -> CFDataRef {
    auto* p = m.registry.find<DataProviderObject>(provider, Kind::Provider);
    return p ? newData(m.registry, p->bytes()).ref() : nullptr;
  });
}
