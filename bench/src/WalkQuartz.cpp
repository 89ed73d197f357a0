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

// Depth first in the order a recursive walk would take, with the open
// containers on a stack of its own.
class QuartzWalk {
 public:
  explicit QuartzWalk(bool data) : data_(data) {}

  void dictionary(CGPDFDictionaryRef d) {
    openDictionary(d);
    run();
  }

  void array(CGPDFArrayRef a) {
    openArray(a);
    run();
  }

  const bench::WalkSummary &summary() const { return summary_; }

 private:
  // An open container: a dictionary's entries, an array read by index, or a
  // stream whose data is read once its dictionary is done.
  struct Frame {
    std::vector<std::pair<const char *, CGPDFObjectRef>> entries;
    CGPDFArrayRef array;
    size_t count;
    size_t next;
    CGPDFStreamRef stream;
  };

  void run() {
    while (!stack_.empty()) {
      Frame &top = stack_.back();
      if (top.next >= top.count) {
        const CGPDFStreamRef finished = top.stream;
        stack_.pop_back();
        if (finished) streamData(finished);
        continue;
      }
      const size_t i = top.next++;
      CGPDFObjectRef item = nullptr;
      if (top.array) {
        CGPDFArrayGetObject(top.array, i, &item);
      } else {
        summary_.key(top.entries[i].first);
        item = top.entries[i].second;
      }
      object(item);  // may push: top is stale after this
    }
  }

  void openDictionary(CGPDFDictionaryRef d) {
    if (!d || !firstTime(d)) return;
    summary_.dictionary();
    Frame frame{{}, nullptr, 0, 0, nullptr};
    CGPDFDictionaryApplyFunction(d, collect, &frame.entries);
    frame.count = frame.entries.size();
    stack_.push_back(std::move(frame));
  }

  void openArray(CGPDFArrayRef a) {
    if (!a || !firstTime(a)) return;
    summary_.array();
    stack_.push_back(Frame{{}, a, CGPDFArrayGetCount(a), 0, nullptr});
  }

  static void collect(const char *key, CGPDFObjectRef value, void *info) {
    static_cast<std::vector<std::pair<const char *, CGPDFObjectRef>> *>(info)->emplace_back(key, value);
  }

  bool firstTime(const void *handle) {
    if (seen_.insert(handle).second) return true;
    summary_.again();
    return false;
  }

  void openStream(CGPDFStreamRef s) {
    if (!s || !firstTime(s)) return;
    summary_.stream();
    if (data_) stack_.push_back(Frame{{}, nullptr, 0, 0, s});
    openDictionary(CGPDFStreamGetDictionary(s));
  }

  void streamData(CGPDFStreamRef s) {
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
        return openArray(v);
      }
      case kCGPDFObjectTypeDictionary: {
        CGPDFDictionaryRef v = nullptr;
        CGPDFObjectGetValue(o, kCGPDFObjectTypeDictionary, &v);
        return openDictionary(v);
      }
      case kCGPDFObjectTypeStream: {
        CGPDFStreamRef v = nullptr;
        CGPDFObjectGetValue(o, kCGPDFObjectTypeStream, &v);
        return openStream(v);
      }
      default: return summary_.null();
    }
  }

  const bool data_;
  std::unordered_set<const void *> seen_;
  std::vector<Frame> stack_;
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
