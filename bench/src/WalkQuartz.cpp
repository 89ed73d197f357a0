// bench_walk_quartz FILE [--data]: the walk of bench_walk_host made straight
// on the Quartz stand-in's C interface, without the host and the plugin: the
// same containers by their handles, each dictionary's entries collected by
// CGPDFDictionaryApplyFunction as the plugin's List collects them, the same
// values read by the same calls. Between the direct qpdf walk and the walk
// through the plugin, it tells which layer the time goes to. Prints the same
// summary line and the times of its phases inside the process.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Clock.h"
#include "CoreGraphics.h"
#include "Usage.h"
#include "WalkSummary.h"

namespace {

class QuartzWalk {
 public:
  explicit QuartzWalk(bool data) : data_(data) {}

  void dictionary(CGPDFDictionaryRef d) {
    if (!d || !firstTime(d)) return;
    summary_.dictionary();
    std::vector<std::pair<const char *, CGPDFObjectRef>> entries;
    CGPDFDictionaryApplyFunction(d, collect, &entries);
    for (const auto &e : entries) {
      summary_.key(e.first);
      object(e.second);
    }
  }

  void array(CGPDFArrayRef a) {
    if (!a || !firstTime(a)) return;
    summary_.array();
    const size_t count = CGPDFArrayGetCount(a);
    for (size_t i = 0; i < count; ++i) {
      CGPDFObjectRef item = nullptr;
      CGPDFArrayGetObject(a, i, &item);
      object(item);
    }
  }

  const bench::WalkSummary &summary() const { return summary_; }

 private:
  static void collect(const char *key, CGPDFObjectRef value, void *info) {
    static_cast<std::vector<std::pair<const char *, CGPDFObjectRef>> *>(info)->emplace_back(key, value);
  }

  bool firstTime(const void *handle) {
    if (seen_.insert(handle).second) return true;
    summary_.again();
    return false;
  }

  void stream(CGPDFStreamRef s) {
    if (!s || !firstTime(s)) return;
    summary_.stream();
    dictionary(CGPDFStreamGetDictionary(s));
    if (!data_) return;
    CGPDFDataFormat format = CGPDFDataFormatRaw;
    CFDataRef bytes = CGPDFStreamCopyData(s, &format);
    if (!bytes) return summary_.data("", CGPDFDataFormatRaw);
    summary_.data(std::string(reinterpret_cast<const char *>(CFDataGetBytePtr(bytes)),
                              static_cast<size_t>(CFDataGetLength(bytes))),
                  format);
    CFRelease(bytes);
  }

  void string(CGPDFStringRef s) {
    std::string bytes(reinterpret_cast<const char *>(CGPDFStringGetBytePtr(s)), CGPDFStringGetLength(s));
    std::string utf8;
    if (CFStringRef text = CGPDFStringCopyTextString(s)) {
      const CFIndex length = CFStringGetLength(text);
      std::vector<char> buffer(static_cast<size_t>(length) * 6 + 1);
      if (length > 0 && CFStringGetCString(text, buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8))
        utf8 = buffer.data();
      CFRelease(text);
    }
    summary_.string(bytes, utf8);
  }

  void object(CGPDFObjectRef o) {
    if (!o) return summary_.null();
    switch (CGPDFObjectGetType(o)) {
      case kCGPDFObjectTypeBoolean: {
        CGPDFBoolean v = 0;
        CGPDFObjectGetValue(o, kCGPDFObjectTypeBoolean, &v);
        return summary_.boolean(v != 0);
      }
      case kCGPDFObjectTypeInteger: {
        CGPDFInteger v = 0;
        if (CGPDFObjectGetValue(o, kCGPDFObjectTypeInteger, &v)) return summary_.integer(v);
        CGPDFReal wide = 0;
        CGPDFObjectGetValue(o, kCGPDFObjectTypeReal, &wide);
        return summary_.real(wide);
      }
      case kCGPDFObjectTypeReal: {
        CGPDFReal v = 0;
        CGPDFObjectGetValue(o, kCGPDFObjectTypeReal, &v);
        return summary_.real(v);
      }
      case kCGPDFObjectTypeName: {
        const char *v = nullptr;
        CGPDFObjectGetValue(o, kCGPDFObjectTypeName, &v);
        return summary_.name(v ? v : "");
      }
      case kCGPDFObjectTypeString: {
        CGPDFStringRef v = nullptr;
        CGPDFObjectGetValue(o, kCGPDFObjectTypeString, &v);
        return string(v);
      }
      case kCGPDFObjectTypeArray: {
        CGPDFArrayRef v = nullptr;
        CGPDFObjectGetValue(o, kCGPDFObjectTypeArray, &v);
        return array(v);
      }
      case kCGPDFObjectTypeDictionary: {
        CGPDFDictionaryRef v = nullptr;
        CGPDFObjectGetValue(o, kCGPDFObjectTypeDictionary, &v);
        return dictionary(v);
      }
      case kCGPDFObjectTypeStream: {
        CGPDFStreamRef v = nullptr;
        CGPDFObjectGetValue(o, kCGPDFObjectTypeStream, &v);
        return stream(v);
      }
      default: return summary_.null();
    }
  }

  const bool data_;
  std::unordered_set<const void *> seen_;
  bench::WalkSummary summary_;
};

}  // namespace

int main(int argc, char **argv) {
  const bool data = argc == 3 && std::strcmp(argv[2], "--data") == 0;
  if (argc != 2 && !data) bench::usage("bench_walk_quartz FILE [--data]");
  const double start = bench::now();
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t *>(argv[1]),
                                                         static_cast<CFIndex>(std::strlen(argv[1])), false);
  CGPDFDocumentRef doc = url ? CGPDFDocumentCreateWithURL(url) : nullptr;
  if (url) CFRelease(url);
  if (!doc) {
    std::fprintf(stderr, "bench_walk_quartz: %s: not a PDF\n", argv[1]);
    return 1;
  }
  const double opened = bench::now();
  std::string line;
  {
    QuartzWalk walk(data);
    walk.dictionary(CGPDFDocumentGetCatalog(doc));
    walk.dictionary(CGPDFDocumentGetInfo(doc));
    walk.array(CGPDFDocumentGetID(doc));
    line = walk.summary().line();
  }
  const double walked = bench::now();
  CGPDFDocumentRelease(doc);
  const double closed = bench::now();
  std::printf("%s\nopen=%.6f walk=%.6f close=%.6f\n", line.c_str(), opened - start, walked - opened, closed - walked);
  return 0;
}
