/*
 * Turns each image use reported by the listing into one file, either from data kept in its JPEG or
 * JPEG 2000 form or from pixels encoded as PNG. The helpers throw a Failure for an image they
 * cannot convert; the listing callback catches it, prints the reason and goes on. Once the listing
 * ends, the number of skipped images decides whether the whole run fails.
 */
#include "ImageFiles.h"

#include <cstdio>
#include <iostream>
#include <new>

#include "ExitCode.h"
#include "ImageList.h"
#include "ImageSamples.h"
#include "InlineFilters.h"
#include "OutputFile.h"
#include "PixelsPng.h"
#include "TextForms.h"

namespace xqv_tool {

namespace {

// Three digits are a minimum, not a limit: 7 gives "-007." and 1234 gives "-1234.". The buffer has
// room for any non-negative int.
std::string fileName(const std::string &prefix, int number, const char *extension) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%03d.", number);
  return prefix + digits + extension;
}

// The file's bytes and extension for one image; throws Failure with why it cannot be written.
struct ImageFile {
  std::string bytes;
  const char *extension = "png";
};

// imagePixels returns an empty string on success, otherwise a phrase that starts the message, such
// as "3 bits a component".
ImageFile pngOf(const ImageUse &use, const std::string &samples) {
  Pixels pixels;
  const std::string why = imagePixels(use, samples, pixels);
  if (!why.empty()) throw Failure(ExitCode::Failed, why + " cannot be written as PNG");
  return {pixelsPng(pixels), "png"};
}

ImageFile fileOf(const Document &document, const ImageUse &use) {
  if (use.isInline) {
    InlineData decoded;
    const std::string why = decodeInlineData(*use.dictionary, *use.inlineData, decoded);
    if (!why.empty()) throw Failure(ExitCode::Failed, why);
    if (decoded.jpeg) return {decoded.bytes, "jpg"};
    return pngOf(use, decoded.bytes);
  }
  StreamFormat format;
  const std::string data = document.data(use.stream, format);
  switch (format) {
    case StreamFormat::Jpeg: return {data, "jpg"};
    case StreamFormat::Jpeg2000: return {data, "jp2"};
    case StreamFormat::Raw: break;
  }
  // No data for stored bytes: the plugin cannot decode them (damaged data).
  if (data.empty() && use.size > 0) {
    // Only raw data gets here, so any encoding other than "image" and "jbig2" is reported as
    // CCITT.
    const std::string encoding = use.encoding == "image" ? "" : use.encoding == "jbig2" ? "JBIG2 " : "CCITT ";
    throw Failure(ExitCode::Failed, "its " + encoding + "data cannot be decoded");
  }
  // Data that ends early still gives a picture, since imagePixels reads the missing bytes as 0xff.
  return pngOf(use, data);
}

}  // namespace

void writeImageFiles(const Document &document, const std::vector<int> &pages, const std::string &prefix) {
  checkOutputFolder(prefix);
  const std::string &file = document.file();
  int number = 0, skipped = 0;
  // All work on a use is done within this call, because its dictionary and inline data are only
  // valid that long.
  const auto onUse = [&](const ImageUse &use) {
    // The number is taken before the attempt, so a skipped image leaves a gap: if image 1 fails,
    // the files are 000 and 002.
    const int n = number++;
    ImageFile image;
    std::string why;
    try {
      image = fileOf(document, use);
    } catch (const Failure &f) {
      why = f.what();
    } catch (const std::bad_alloc &) {
      // Running out of memory costs only this image; the listing continues.
      why = "its " + std::to_string(use.width) + " x " + std::to_string(use.height) + " pixels do not fit in memory";
    }
    if (!why.empty()) {
      ++skipped;
      std::cerr << "xqv: " << shown(file) << ": image " << n << " (page " << use.page << ", "
                << (use.isInline ? std::string("inline") : escapeForLine(displayUtf8(use.name), false))
                << (use.role == ImageRole::Smask ? " soft mask" : use.role == ImageRole::Mask ? " mask" : "")
                << "): not written: " << why << '\n';
      return;
    }
    // Outside the try block, so a Failure while writing the file ends the run instead of counting
    // as a skipped image.
    writeOutput(fileName(prefix, n, image.extension), image.bytes);
  };
  listImages(document, pages, {onUse, warnOnStandardError});
  if (skipped)
    throw Failure(ExitCode::Failed, file, std::to_string(skipped) + " of " + std::to_string(number) +
                                        (number == 1 ? " image" : " images") + " not written");
}

}  // namespace xqv_tool
