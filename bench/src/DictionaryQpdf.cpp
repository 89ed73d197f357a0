// bench_dictionary_qpdf FILE: the linear reference for bench_dictionary_host:
// the catalog's /Big dictionary listed straight from qpdf (its keys and
// values into arrays), then every key read by its index. Prints:
//   entries=N list=S keys=S
#include <cstdio>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

#include "Clock.h"
#include "Usage.h"

int main(int argc, char **argv) {
  if (argc != 2) bench::usage("bench_dictionary_qpdf FILE");
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(argv[1]);
    QPDFObjectHandle big = pdf.getRoot().getKey("/Big");
    if (!big.isDictionary()) {
      std::fprintf(stderr, "bench_dictionary_qpdf: %s has no /Big dictionary\n", argv[1]);
      return 1;
    }
    const double start = bench::now();
    std::vector<std::string> keys;
    std::vector<QPDFObjectHandle> values;
    for (const std::string &key : big.getKeys()) {
      keys.push_back(key.substr(1));
      values.push_back(big.getKey(key));
    }
    const double listed = bench::now() - start;
    size_t bytes = 0;
    const double keysStart = bench::now();
    for (size_t i = 0; i < keys.size(); ++i) bytes += keys[i].size();
    const double keyed = bench::now() - keysStart;
    if (bytes != keys.size() * 7) {
      std::fprintf(stderr, "bench_dictionary_qpdf: the keys of %s are not E000000...\n", argv[1]);
      return 1;
    }
    std::printf("entries=%zu list=%.6f keys=%.6f\n", keys.size(), listed, keyed);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "bench_dictionary_qpdf: %s\n", e.what());
    return 1;
  }
  return 0;
}
