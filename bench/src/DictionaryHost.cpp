// bench_dictionary_host FILE: the catalog's /Big dictionary through the
// plugin's dictionary list: the time of List, and of Key(i) for every i.
// Prints:
//   entries=N list=S keys=S
#include <cstdio>

#include "Clock.h"
#include "PluginHost.h"
#include "Usage.h"

int main(int argc, char **argv) {
  if (argc != 2) bench::usage("bench_dictionary_host FILE");
  try {
    host::Host host;
    bench::loadPlugins(host);
    int count = 0;
    double listed = 0, keyed = 0;
    {
      // The handles made in this block are destroyed at its end, before requireClean runs below.
      const host::Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(argv[1])});
      host::Var big("CGPDFDictionaryXQV");
      // The nil test comes first, so no method is called on a document that did not open;
      // DictionaryValue hands the dictionary back through big.
      if (doc.isNil() || !doc.call("Catalog").call("DictionaryValue", {"Big", big}).toBool()) {
        std::fprintf(stderr, "bench_dictionary_host: %s has no /Big dictionary\n", argv[1]);
        return 1;
      }
      const host::Value dictionary = big.value();
      const double start = bench::now();
      const host::Value list = dictionary.call("List");
      listed = bench::now() - start;
      // Count is read between the two timed spans and belongs to neither.
      count = list.get("Count").toInt();
      size_t bytes = 0;
      const double keysStart = bench::now();
      for (int i = 0; i < count; ++i) bytes += list.call("Key", {i}).bytes().size();
      keyed = bench::now() - keysStart;
      list.call("Close");
      // Each key is seven bytes, E and six digits, so 1,000 entries must sum to 7,000; the total
      // length is compared, not the text.
      if (bytes != static_cast<size_t>(count) * 7) {
        std::fprintf(stderr, "bench_dictionary_host: the keys of %s are not E000000...\n", argv[1]);
        return 1;
      }
    }
    bench::requireClean(host, "bench_dictionary_host");
    std::printf("entries=%d list=%.6f keys=%.6f\n", count, listed, keyed);
  } catch (const host::Error &e) {
    std::fprintf(stderr, "bench_dictionary_host: %s\n", e.what());
    return 1;
  }
  return 0;
}
