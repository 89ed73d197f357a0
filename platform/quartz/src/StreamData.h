// A stream's data with its filters decoded, except a last DCTDecode or
// JPXDecode: those bytes are what an image decoder wants, so they come as
// they are, marked with their format. A last CCITTFaxDecode or JBIG2Decode,
// which qpdf does not know, is decoded here to the image's samples.
#ifndef XQV_QUARTZ_STREAM_DATA_H
#define XQV_QUARTZ_STREAM_DATA_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <qpdf/QPDFObjectHandle.hh>

#include "CoreGraphics.h"

namespace quartz {

struct StreamData {
  std::string bytes;
  CGPDFDataFormat format = CGPDFDataFormatRaw;
};

// Nothing when a filter cannot be decoded (unknown, a filter after an image
// filter) or the data is corrupt: a part of the data is never passed off as
// the whole, but for the rows of a fax image before its damage.
std::optional<StreamData> decodeStreamData(QPDFObjectHandle stream);

// Every filter of the stream decoded by qpdf, or nothing: for one it does not
// know, too.
std::optional<std::string> decodeStandardFilters(QPDFObjectHandle stream);

// What a 32-bit process can hold of one stream's data, with the copies the
// plugin and the host make of it: a few bytes of Flate, or a predictor's
// padding, can stand for gigabytes, so decoding stops past this.
constexpr std::size_t kMaxDecodedBytes = std::size_t{256} << 20;
// A predictor keeps two rows of the decoded image; a row this long is no image
// (100,000 pixels of four 16-bit samples take 800 KB) but a way to make qpdf
// allocate gigabytes before it reads a byte.
constexpr double kMaxPredictorRowBytes = double(std::size_t{16} << 20);

// How many bytes the stream's data decodes to, counted without keeping them,
// up to the last of its filters that make image samples (DCT, JPX, JBIG2,
// CCITT: their decoders read only what the image's size asks for); past
// bound, bound + 1. Data that cannot be decoded counts as far as it decodes,
// filters qpdf does not know as the bytes stored; parameters whose predictor
// rows no image has count as past the bound.
// Each piece of what is counted is shown to seen, when given, as it passes.
std::uint64_t decodedSize(QPDFObjectHandle stream, std::uint64_t bound,
                          const std::function<void(const unsigned char *, std::size_t)> &seen = nullptr);

// Whether every predictor of the decode parameters (a dictionary, or an
// array of them, one a filter) keeps rows within kMaxPredictorRowBytes:
// /Columns x /Colors x /BitsPerComponent bits.
bool predictorRowsFit(QPDFObjectHandle parameters);

}  // namespace quartz

#endif
