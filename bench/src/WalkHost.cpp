// bench_walk_host FILE [--data] [--cycles N]: what `xqv tree` does, without printing. The
// plugin's classes walk every object reachable from the catalog, the
// information dictionary and the ID: dictionaries through List (Count, Key,
// Value), arrays through Count and ObjectValue, every value by its Type and
// typed getter, strings as bytes and text; a container whose Handle was seen
// is not walked again. With --data, every stream's Data is read too.
// Prints the walk's summary line and the times of its phases inside the
// process (plugins loaded before): open=S walk=S close=S. With --cycles N,
// opens, walks and closes the document N times and prints, after each, the
// resident set (rss cycles=C kib=K), then its peak (peak kib=K); the phases
// are the last cycle's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "Clock.h"
#include "Memory.h"
#include "PluginHost.h"
#include "Usage.h"
#include "WalkSummary.h"

namespace {

using host::Value;
using host::Var;

// The type codes of CGPDFObjectXQV.Type.
enum TypeCode { kNull = 1, kBoolean, kInteger, kReal, kName, kString, kArray, kDictionary, kStream };

// Depth first in the order a recursive walk would take, with the open
// containers on a stack of its own: the depth of a file's objects never
// becomes depth of native calls.
class PluginWalk {
 public:
  explicit PluginWalk(bool data) : data_(data) {}

  void dictionary(const Value &d) {
    openDictionary(d);
    run();
  }

  void array(const Value &a) {
    openArray(a);
    run();
  }

  const bench::WalkSummary &summary() const { return summary_; }

 private:
  // An open container: a dictionary's list or an array, read by index; or a
  // stream whose data is read once its dictionary is done.
  struct Frame {
    Value source;
    bool isList;
    int count;
    int next;
    Value stream;
  };

  void run() {
    while (!stack_.empty()) {
      Frame &top = stack_.back();
      if (top.next >= top.count) {
        const Frame done = std::move(top);
        stack_.pop_back();
        if (done.isList) done.source.call("Close");
        if (!done.stream.isNil()) streamData(done.stream);
        continue;
      }
      const int i = top.next++;
      if (top.isList) {
        summary_.key(top.source.call("Key", {i}).bytes());
        const Value value = top.source.call("Value", {i});
        object(value);  // may push: top is stale after this
      } else {
        Var item("CGPDFObjectXQV");
        top.source.call("ObjectValue", {i, item});
        object(item.value());
      }
    }
  }

  void openDictionary(const Value &d) {
    if (d.isNil() || !firstTime(d)) return;
    summary_.dictionary();
    const Value list = d.call("List");
    if (list.isNil()) return;
    stack_.push_back(Frame{list, true, list.get("Count").toInt(), 0, Value()});
  }

  void openArray(const Value &a) {
    if (a.isNil() || !firstTime(a)) return;
    summary_.array();
    stack_.push_back(Frame{a, false, a.call("Count").toInt(), 0, Value()});
  }

  // A container is walked once; reaching it again is counted only.
  bool firstTime(const Value &container) {
    if (seen_.insert(container.get("Handle").toInt()).second) return true;
    summary_.again();
    return false;
  }

  void openStream(const Value &s) {
    if (s.isNil() || !firstTime(s)) return;
    summary_.stream();
    if (data_) stack_.push_back(Frame{Value(), false, 0, 0, s});
    openDictionary(s.call("Dictionary"));
  }

  void streamData(const Value &s) {
    Var format("Integer");
    const std::string bytes = s.call("Data", {format}).bytes();
    summary_.data(bytes, format.value().toInt());
  }

  void string(const Value &s) {
    if (s.isNil()) return summary_.string("", "");
    std::string bytes;
    if (s.call("Length").toInt() > 0) {
      const Value block = s.call("Bytes");
      if (!block.isNil()) bytes = host::Host::blockBytes(block);
    }
    summary_.string(bytes, s.call("Text").bytes());
  }

  void object(const Value &o) {
    if (o.isNil()) return summary_.null();
    switch (o.call("Type").toInt()) {
      case kBoolean: {
        Var v("Boolean");
        o.call("BooleanValue", {v});
        return summary_.boolean(v.value().toBool());
      }
      case kInteger: {
        Var v("Integer");
        if (o.call("IntegerValue", {v}).toBool()) return summary_.integer(v.value().toInt());
        Var wide("Double");  // wider than 32 bits: the number getter gives it
        o.call("SingleValue", {wide});
        return summary_.real(wide.value().toDouble());
      }
      case kReal: {
        Var v("Double");
        o.call("SingleValue", {v});
        return summary_.real(v.value().toDouble());
      }
      case kName: {
        Var v("String");
        o.call("NameValue", {v});
        return summary_.name(v.value().bytes());
      }
      case kString: {
        Var v("CGPDFStringXQV");
        o.call("StringValue", {v});
        return string(v.value());
      }
      case kArray: {
        Var v("CGPDFArrayXQV");
        o.call("ArrayValue", {v});
        return openArray(v.value());
      }
      case kDictionary: {
        Var v("CGPDFDictionaryXQV");
        o.call("DictionaryValue", {v});
        return openDictionary(v.value());
      }
      case kStream: {
        Var v("CGPDFStreamXQV");
        o.call("StreamValue", {v});
        return openStream(v.value());
      }
      default: return summary_.null();
    }
  }

  const bool data_;
  std::unordered_set<int32_t> seen_;
  std::vector<Frame> stack_;
  bench::WalkSummary summary_;
};

}  // namespace

int main(int argc, char **argv) {
  bool data = false;
  long cycles = 0;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0)
      data = true;
    else if (std::strcmp(argv[i], "--cycles") == 0 && i + 1 < argc && std::atol(argv[i + 1]) > 0)
      cycles = std::atol(argv[++i]);
    else
      argc = 0;
  }
  if (argc < 2) bench::usage("bench_walk_host FILE [--data] [--cycles N]");
  try {
    host::Host host;
    bench::loadPlugins(host);
    std::string line;
    double start = 0, opened = 0, walked = 0, closed = 0;
    for (long cycle = 1; cycle <= std::max(cycles, 1L); ++cycle) {
      start = bench::now();
      Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(argv[1])});
      if (doc.isNil()) {
        std::fprintf(stderr, "bench_walk_host: %s: not a PDF\n", argv[1]);
        return 1;
      }
      opened = bench::now();
      {
        PluginWalk walk(data);
        walk.dictionary(doc.call("Catalog"));
        walk.dictionary(doc.call("GetInfo"));
        walk.array(doc.call("GetID"));
        line = walk.summary().line();
      }
      walked = bench::now();
      doc = Value();  // the last reference: the document closes
      closed = bench::now();
      if (cycles)
        std::printf("rss cycles=%ld kib=%lld\n", cycle, static_cast<long long>(bench::resident().currentKiB));
    }
    bench::requireClean(host, "bench_walk_host");
    if (cycles) std::printf("peak kib=%lld\n", static_cast<long long>(bench::resident().peakKiB));
    std::printf("%s\nopen=%.6f walk=%.6f close=%.6f\n", line.c_str(), opened - start, walked - opened, closed - walked);
  } catch (const host::Error &e) {
    std::fprintf(stderr, "bench_walk_host: %s\n", e.what());
    return 1;
  }
  return 0;
}
