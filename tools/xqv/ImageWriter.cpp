#include "ImageWriter.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "ExitCode.h"
#include "PngEncoding.h"
#include "TurboJpeg.h"

namespace xqv_tool {

namespace {

std::string png(const host::Picture &picture, const PixelArea &area) {
  // The picture is opaque: a PNG without an alpha channel.
  try {
    return host::encodePNG(&picture.pixels[static_cast<size_t>(area.y) * picture.width + area.x], area.width,
                           area.height, static_cast<size_t>(picture.width), false);
  } catch (const host::Error &e) {
    throw Failure(ExitCode::Failed, e.what());
  }
}

std::string jpeg(const host::Picture &picture, const PixelArea &area, int quality) {
  const TurboJpeg &tj = turboJpeg();
  std::unique_ptr<void, int (*)(tjhandle)> encoder(tj.initCompress(), tj.destroy);
  if (!encoder) throw Failure(ExitCode::Failed, "cannot start the JPEG encoder");
  // ARGB words: B G R A in memory on a little-endian machine, A R G B on a big-endian one.
  const uint32_t probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  const int layout = first == 1 ? TJPF_BGRX : TJPF_XRGB;
  const auto *start =
      reinterpret_cast<const unsigned char *>(&picture.pixels[static_cast<size_t>(area.y) * picture.width + area.x]);
  unsigned char *out = nullptr;
  unsigned long size = 0;
  // Chroma halved both ways, as libjpeg's defaults and pdftocairo do.
  const int failed = tj.compress2(encoder.get(), start, area.width, picture.width * 4, area.height, layout, &out, &size,
                                 TJSAMP_420, quality, 0);
  std::unique_ptr<unsigned char, void (*)(unsigned char *)> owned(out, tj.free);
  if (failed) throw Failure(ExitCode::Failed, std::string("cannot encode the JPEG image: ") + tj.errorText(encoder.get()));
  return std::string(reinterpret_cast<const char *>(out), size);
}

}  // namespace

std::string encodeImage(const host::Picture &picture, const PixelArea &area, ImageFormat format, int quality) {
  return format == ImageFormat::Jpeg ? jpeg(picture, area, quality) : png(picture, area);
}

}  // namespace xqv_tool
