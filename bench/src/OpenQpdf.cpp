// bench_open_qpdf FILE N: qpdf's own open of the same bytes, N times: the
// file read into memory and parsed by QPDF::processMemoryFile, as the
// plugin's platform opens it, then closed. Prints the time of the N cycles:
//   seconds=S
#include <cstdio>
#include <cstdlib>
#include <string>

#include <qpdf/QPDF.hh>

#include "Clock.h"
#include "FileBytes.h"
#include "Usage.h"

int main(int argc, char **argv) {
  if (argc != 3) bench::usage("bench_open_qpdf FILE N");
  const long cycles = std::atol(argv[2]);
  try {
    const double start = bench::now();
    for (long i = 0; i < cycles; ++i) {
      const std::string bytes = bench::readFile(argv[1]);
      QPDF pdf;
      pdf.setSuppressWarnings(true);
      pdf.processMemoryFile(argv[1], bytes.data(), bytes.size());
    }
    std::printf("seconds=%.6f\n", bench::now() - start);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "bench_open_qpdf: %s\n", e.what());
    return 1;
  }
  return 0;
}
