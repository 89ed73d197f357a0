// bench_draw_host FILE PAGE DPI OUT.png: what `xqv draw` does. The page is
// drawn by the plugin's Graphics method DrawCGPDFDocumentXQV into a host
// Picture that starts white, sized as pdftocairo sizes it at that resolution,
// and saved as PNG by the host.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "PluginHost.h"
#include "Usage.h"

int main(int argc, char **argv) {
  if (argc != 5) bench::usage("bench_draw_host FILE PAGE DPI OUT.png");
  const int page = std::atoi(argv[2]);
  const double dpi = std::atof(argv[3]);
  try {
    host::Host host;
    bench::loadPlugins(host);
    {
      const host::Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(argv[1])});
      if (doc.isNil() || page < 1 || page > doc.get("PageCount").toInt()) {
        std::fprintf(stderr, "bench_draw_host: %s has no page %d\n", argv[1], page);
        return 1;
      }
      // The media box is what both fit into the picture; a quarter turn swaps its sides.
      double width, height;
      {
        const host::Value box = doc.call("MediaBox", {page});
        width = box.get("Width").toDouble();
        height = box.get("Height").toDouble();
      }
      const int rotation = doc.call("RotationAngle", {page}).toInt();
      if (rotation == 90 || rotation == 270) std::swap(width, height);
      const int w = static_cast<int>(std::ceil(width * dpi / 72.0)), h = static_cast<int>(std::ceil(height * dpi / 72.0));
      const host::Value picture = host.picture(w, h);
      host::Host::fill(picture, 0xFFFFFFFF);
      {
        const host::Value graphics = picture.call("Graphics");
        const host::Value rect = host.newObject("CGRectXQV", {0.0, 0.0, static_cast<double>(w), static_cast<double>(h)});
        graphics.call("DrawCGPDFDocumentXQV", {doc, rect, page});
      }
      picture.call("Save", {host.folderItem(argv[4])});
      std::printf("pixels=%dx%d\n", w, h);
    }
    bench::requireClean(host, "bench_draw_host");
  } catch (const host::Error &e) {
    std::fprintf(stderr, "bench_draw_host: %s\n", e.what());
    return 1;
  }
  return 0;
}
