// bench_make_inputs SOURCE.pdf OUTDIR: the benchmark's inputs, made from
// SOURCE with qpdf: pages-10.pdf, pages-100.pdf and pages-1000.pdf (the large
// document: 1,000 pages, 55,000 objects), and dict-N.pdf for N of 10, 1,000,
// 10,000 and 100,000. Prints one census line a file:
//   FILE pages=P objects=O fonts=F images=I annotations=A bytes=B
#include <cstdio>
#include <exception>
#include <string>

#include "InputDocument.h"
#include "Usage.h"

int main(int argc, char **argv) {
  if (argc != 3) bench::usage("bench_make_inputs SOURCE.pdf OUTDIR");
  const std::string out = argv[2];
  try {
    bench::Material material = bench::readMaterial(argv[1]);
    auto report = [](const std::string &path) {
      const bench::Census c = bench::census(path);
      std::printf("%s pages=%d objects=%lld fonts=%lld images=%lld annotations=%lld bytes=%lld\n", path.c_str(),
                  c.pages, c.objects, c.fonts, c.images, c.annotations, c.bytes);
      std::fflush(stdout);
    };
    for (int pages : {10, 100, 1000}) {
      const std::string path = out + "/pages-" + std::to_string(pages) + ".pdf";
      bench::writePagesDocument(material, pages, path);
      report(path);
    }
    for (int entries : {10, 1000, 10000, 100000}) {
      const std::string path = out + "/dict-" + std::to_string(entries) + ".pdf";
      bench::writeDictionaryDocument(material, entries, path);
      report(path);
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "bench_make_inputs: %s\n", e.what());
    return 1;
  }
  return 0;
}
