// bench_walk_qpdf FILE [--data]: the floor under bench_walk_host. The same
// objects, reached in the same order (keys sorted by their bytes, null values
// left out, as qpdf lists them), the same values read (numbers as the
// plugin's 32-bit integers and single-precision reals, strings as bytes and
// UTF-8 text, stream data decoded but image data as stored), straight from
// qpdf in C++. An indirect container is walked once. Prints the same summary
// line as bench_walk_host and the times of its phases inside the process. Like the plugin's
// platform it reads the file into memory first: qpdf reading objects through
// a file seeks once per object, a cost that is no part of the walk.
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "Clock.h"
#include "FileBytes.h"
#include "Usage.h"
#include "WalkSummary.h"

namespace {

// The data formats of CGPDFStreamXQV.Data.
enum DataFormat { kRaw = 0, kJPEG = 1, kJPEG2000 = 2 };

// Depth first in the order a recursive walk would take, with the open
// containers on a stack of its own.
class DirectWalk {
 public:
  explicit DirectWalk(bool data) : data_(data) {}

  void dictionary(QPDFObjectHandle d) {
    openDictionary(d);
    run();
  }

  void array(QPDFObjectHandle a) {
    openArray(a);
    run();
  }

  const bench::WalkSummary &summary() const { return summary_; }

 private:
  // An open container: a dictionary (its keys) or an array, read by index;
  // with a stream, its data is read once its dictionary is done.
  struct Frame {
    QPDFObjectHandle container;
    std::vector<std::string> keys;
    bool isArray;
    size_t count;
    size_t next;
    QPDFObjectHandle stream;
  };

  void run() {
    while (!stack_.empty()) {
      Frame &top = stack_.back();
      if (top.next >= top.count) {
        QPDFObjectHandle finished = top.stream;
        stack_.pop_back();
        if (finished.isInitialized() && finished.isStream()) streamData(finished);
        continue;
      }
      const size_t i = top.next++;
      QPDFObjectHandle item;
      if (top.isArray) {
        item = top.container.getArrayItem(static_cast<int>(i));
      } else {
        summary_.key(top.keys[i].substr(1));
        item = top.container.getKey(top.keys[i]);
      }
      object(item);  // may push: top is stale after this
    }
  }

  void openDictionary(QPDFObjectHandle d) {
    if (!d.isDictionary() || !firstTime(d)) return;
    summary_.dictionary();
    pushEntries(d, QPDFObjectHandle());
  }

  void pushEntries(QPDFObjectHandle d, QPDFObjectHandle stream) {
    const std::set<std::string> keys = d.getKeys();
    std::vector<std::string> list(keys.begin(), keys.end());
    const size_t count = list.size();
    stack_.push_back(Frame{d, std::move(list), false, count, 0, stream});
  }

  void openArray(QPDFObjectHandle a) {
    if (!a.isArray() || !firstTime(a)) return;
    summary_.array();
    stack_.push_back(Frame{a, {}, true, static_cast<size_t>(a.getArrayNItems()), 0, QPDFObjectHandle()});
  }

  bool firstTime(QPDFObjectHandle &container) {
    if (!container.isIndirect() || seen_.insert(container.getObjGen()).second) return true;
    summary_.again();
    return false;
  }

  void openStream(QPDFObjectHandle s) {
    if (!firstTime(s)) return;
    summary_.stream();
    summary_.dictionary();  // the stream's dictionary is its own container
    pushEntries(s.getDict(), data_ ? s : QPDFObjectHandle());
  }

  void streamData(QPDFObjectHandle &s) {
    QPDFObjectHandle filter = s.getDict().getKey("/Filter");
    if (filter.isArray() && filter.getArrayNItems() > 0) filter = filter.getArrayItem(filter.getArrayNItems() - 1);
    const std::string last = filter.isName() ? filter.getName() : "";
    if (last == "/DCTDecode" || last == "/DCT" || last == "/JPXDecode") {
      std::shared_ptr<Buffer> raw = s.getRawStreamData();
      return summary_.data(std::string(reinterpret_cast<const char *>(raw->getBuffer()), raw->getSize()),
                           last == "/JPXDecode" ? kJPEG2000 : kJPEG);
    }
    std::string bytes;
    Pl_String sink("stream data", nullptr, bytes);
    bool attempted = false;
    bool ok = false;
    try {
      ok = s.pipeStreamData(&sink, &attempted, 0, qpdf_dl_all, false, false);
    } catch (const std::exception &) {
    }
    if (!ok || !attempted) bytes.clear();
    summary_.data(bytes, kRaw);
  }

  void object(QPDFObjectHandle o) {
    switch (o.getTypeCode()) {
      case ot_boolean: return summary_.boolean(o.getBoolValue());
      case ot_integer: {
        const long long v = o.getIntValue();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
          return summary_.integer(v);
        return summary_.real(static_cast<float>(o.getNumericValue()));
      }
      case ot_real: return summary_.real(static_cast<float>(o.getNumericValue()));
      case ot_name: return summary_.name(o.getName().substr(1));
      case ot_string: return summary_.string(o.getStringValue(), o.getUTF8Value());
      case ot_array: return openArray(o);
      case ot_dictionary: return openDictionary(o);
      case ot_stream: return openStream(o);
      default: return summary_.null();
    }
  }

  const bool data_;
  std::set<QPDFObjGen> seen_;
  std::vector<Frame> stack_;
  bench::WalkSummary summary_;
};

}  // namespace

int main(int argc, char **argv) {
  const bool data = argc == 3 && std::strcmp(argv[2], "--data") == 0;
  if (argc != 2 && !data) bench::usage("bench_walk_qpdf FILE [--data]");
  try {
    const double start = bench::now();
    const std::string bytes = bench::readFile(argv[1]);
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->processMemoryFile(argv[1], bytes.data(), bytes.size());
    const double opened = bench::now();
    std::string line;
    {
      DirectWalk walk(data);
      walk.dictionary(pdf->getRoot());
      walk.dictionary(pdf->getTrailer().getKey("/Info"));
      walk.array(pdf->getTrailer().getKey("/ID"));
      line = walk.summary().line();
    }
    const double walked = bench::now();
    pdf.reset();
    const double closed = bench::now();
    std::printf("%s\nopen=%.6f walk=%.6f close=%.6f\n", line.c_str(), opened - start, walked - opened, closed - walked);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "bench_walk_qpdf: %s\n", e.what());
    return 1;
  }
  return 0;
}
