// A JPEG file's pixels, decoded with libjpeg-turbo, for tests that check
// what was written.
#pragma once

#include <turbojpeg.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The RGB bytes of the file, top row first, and its size; none when it does not decode.
inline std::vector<unsigned char> jpegPixels(const std::string &path, int &width, int &height) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  tjhandle d = tjInitDecompress();
  int subsampling = 0, colours = 0;
  std::vector<unsigned char> rgb;
  auto *data = reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.data()));
  if (tjDecompressHeader3(d, data, bytes.size(), &width, &height, &subsampling, &colours) == 0) {
    rgb.resize(static_cast<size_t>(width) * height * 3);
    if (tjDecompress2(d, data, bytes.size(), rgb.data(), width, 0, height, TJPF_RGB, 0) != 0) rgb.clear();
  }
  tjDestroy(d);
  return rgb;
}
