// The PNG writer on libpng, in a module of its own (libxqv_host_png.so
// beside libxqv_host.so) loaded on the first image written, so that a program
// that writes none maps neither libpng nor zlib for it. A program that links
// the host's objects has it linked in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

enum class PngOutcome { Written, OutOfMemory, Failed };

// As encodePNG (PngEncoding.h), into out; nothing thrown.
struct PngWriter {
  PngOutcome (*encode)(const uint32_t *pixels, int width, int height, std::size_t rowPixels, bool alpha,
                       std::string &out) noexcept;
};

}  // namespace host

#define XQV_HOST_PNG_ENTRY "xqvHostPngWriter"
extern "C" const host::PngWriter *xqvHostPngWriter(void);
