// bench_dispatch FILE CALLS: the host's cost per call of a plugin method,
// against a direct C++ call of the same plugin function (its address taken
// from the class record the plugin registered), CALLS calls each:
//   property   CGPDFDocumentXQV.PageCount, read through its getter function
//   byref      CGPDFDictionaryXQV.IntegerValue(key, byref value) on /Pages
//   standard   CGPDFDocumentXQV.Handle, served by the host from the instance
//              data, against reading that word
//   kept-property, kept-byref  the first two through a host::MethodRef kept
//              by the caller, which finds the member once
// Prints one line a figure: NAME host=NS direct=NS (nanoseconds a call).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Clock.h"
#include "HostState.h"
#include "PluginHost.h"
#include "Usage.h"

namespace {

using Getter = int32_t (*)(void *self);
using ByrefGetter = uint8_t (*)(void *self, void *key, int32_t *value);

void *addressOf(uint32_t word) { return reinterpret_cast<void *>(static_cast<uintptr_t>(word)); }

const host::Property &property(host::Host &host, const char *cls, const char *name) {
  for (const host::Property &p : host::stateOf(host).findClass(cls)->properties)
    if (p.name == name) return p;
  throw host::Error(std::string("no property ") + cls + "." + name);
}

void *method(host::Host &host, const char *cls, const char *declaration) {
  for (const host::Method &m : host::stateOf(host).findClass(cls)->methods)
    if (m.decl.text == declaration) return m.fn;
  throw host::Error(std::string("no method ") + cls + "." + declaration);
}

// Nanoseconds a call of body over calls calls.
template <class Body>
double perCall(long calls, Body body) {
  const double start = bench::now();
  for (long i = 0; i < calls; ++i) body();
  return (bench::now() - start) * 1e9 / static_cast<double>(calls);
}

volatile int64_t g_sink;  // the calls' results go here, so none is left out

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) bench::usage("bench_dispatch FILE CALLS");
  const long calls = std::atol(argv[2]);
  try {
    host::Host host;
    bench::loadPlugins(host);
    {
      const host::Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(argv[1])});
      host::Var pagesVar("CGPDFDictionaryXQV");
      if (doc.isNil() || !doc.call("Catalog").call("DictionaryValue", {"Pages", pagesVar}).toBool())
        throw host::Error(std::string(argv[1]) + " has no page tree");
      const host::Value pages = pagesVar.value();
      const host::Value key = host.string("Count");

      Getter volatile pageCount =
          reinterpret_cast<Getter>(addressOf(property(host, "CGPDFDocumentXQV", "PageCount").getter));
      ByrefGetter volatile integerValue = reinterpret_cast<ByrefGetter>(
          method(host, "CGPDFDictionaryXQV", "IntegerValue(key as string, byref value as integer) as boolean"));
      const uint32_t handleOffset = host::stateOf(host).findClass("CGPDFDocumentXQV")->dataOffset +
                                    property(host, "CGPDFDocumentXQV", "Handle").param;

      const double propertyHost = perCall(calls, [&] { g_sink = g_sink + doc.get("PageCount").toInt(); });
      const double propertyDirect = perCall(calls, [&] { g_sink = g_sink + pageCount(doc.ref()); });

      host::Var value("Integer");
      const double byrefHost = perCall(calls, [&] { g_sink = g_sink + pages.call("IntegerValue", {key, value}).toBool(); });
      int32_t direct = 0;
      const double byrefDirect = perCall(calls, [&] { g_sink = g_sink + integerValue(pages.ref(), key.ref(), &direct); });
      if (value.value().toInt() != direct || direct != doc.get("PageCount").toInt())
        throw host::Error("the host's and the direct calls read different values");

      const double standardHost = perCall(calls, [&] { g_sink = g_sink + doc.get("Handle").toInt(); });
      const double standardDirect = perCall(calls, [&] {
        int32_t word;
        std::memcpy(&word, static_cast<const uint8_t *>(doc.ref()) + handleOffset, sizeof word);
        g_sink = g_sink + word;
      });

      const host::MethodRef pageCountRef = host.method("CGPDFDocumentXQV", "PageCount");
      const host::MethodRef integerValueRef = host.method("CGPDFDictionaryXQV", "IntegerValue");
      const double keptPropertyHost = perCall(calls, [&] { g_sink = g_sink + pageCountRef.call(doc).toInt(); });
      const double keptByrefHost =
          perCall(calls, [&] { g_sink = g_sink + integerValueRef.call(pages, {key, value}).toBool(); });

      std::printf("property host=%.2f direct=%.2f\n", propertyHost, propertyDirect);
      std::printf("byref host=%.2f direct=%.2f\n", byrefHost, byrefDirect);
      std::printf("standard host=%.2f direct=%.2f\n", standardHost, standardDirect);
      std::printf("kept-property host=%.2f direct=%.2f\n", keptPropertyHost, propertyDirect);
      std::printf("kept-byref host=%.2f direct=%.2f\n", keptByrefHost, byrefDirect);
    }
    bench::requireClean(host, "bench_dispatch");
  } catch (const host::Error &e) {
    std::fprintf(stderr, "bench_dispatch: %s\n", e.what());
    return 1;
  }
  return 0;
}
