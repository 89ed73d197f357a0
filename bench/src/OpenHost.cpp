// bench_open_host FILE N [EVERY]: opens and closes FILE N times through the
// plugin: a FolderItem, CGOpenPDFDocumentXQV, and the document's last
// reference given back. Prints the time of the N cycles and, with EVERY, the
// resident set after every EVERY cycles and its peak:
//   seconds=S
//   rss cycles=C kib=K     (with EVERY)
//   heap cycles=C anon=K file=K inuse=B free=B arena=B mmapped=B   (with EVERY)
// (the resident set's anonymous and file pages in KiB, then glibc's mallinfo2)
//   peak kib=K             (with EVERY)
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Clock.h"
#include "Memory.h"
#include "PluginHost.h"
#include "Usage.h"

int main(int argc, char **argv) {
  if (argc != 3 && argc != 4) bench::usage("bench_open_host FILE N [EVERY]");
  const long cycles = std::atol(argv[2]);
  const long every = argc == 4 ? std::atol(argv[3]) : 0;
  try {
    host::Host host;
    bench::loadPlugins(host);
    std::vector<std::pair<long, int64_t>> resident;
    struct Heap {
      long cycles;
      bench::Resident resident;
      struct mallinfo2 malloc;
    };
    std::vector<Heap> heap;
    // Room for every figure before the first cycle, so that keeping them
    // changes nothing in the heap being measured.
    resident.reserve(every ? static_cast<size_t>(cycles / every) : 0);
    heap.reserve(resident.capacity());
    const double start = bench::now();
    for (long i = 1; i <= cycles; ++i) {
      {
        const host::Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(argv[1])});
        if (doc.isNil()) {
          std::fprintf(stderr, "bench_open_host: %s: not a PDF\n", argv[1]);
          return 1;
        }
      }
      if (every && i % every == 0) {
        const bench::Resident r = bench::resident();
        resident.emplace_back(i, r.currentKiB);
        heap.push_back({i, r, mallinfo2()});
      }
    }
    const double seconds = bench::now() - start;
    bench::requireClean(host, "bench_open_host");
    std::printf("seconds=%.6f\n", seconds);
    for (const auto &r : resident) std::printf("rss cycles=%ld kib=%lld\n", r.first, static_cast<long long>(r.second));
    for (const Heap &h : heap)
      std::printf("heap cycles=%ld anon=%lld file=%lld inuse=%zu free=%zu arena=%zu mmapped=%zu\n", h.cycles,
                  static_cast<long long>(h.resident.anonKiB), static_cast<long long>(h.resident.fileKiB),
                  h.malloc.uordblks, h.malloc.fordblks, h.malloc.arena, h.malloc.hblkhd);
    if (every) std::printf("peak kib=%lld\n", static_cast<long long>(bench::resident().peakKiB));
  } catch (const host::Error &e) {
    std::fprintf(stderr, "bench_open_host: %s\n", e.what());
    return 1;
  }
  return 0;
}
