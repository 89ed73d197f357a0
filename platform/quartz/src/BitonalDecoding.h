// The two filters qpdf leaves alone whose output is an image's samples, one
// bit a pixel, each row padded to a whole byte: CCITT fax and JBIG2. The
// stream data gives them decoded, as a PDF reader gives them to an image.
#ifndef XQV_QUARTZ_BITONAL_DECODING_H
#define XQV_QUARTZ_BITONAL_DECODING_H

#include <optional>
#include <string>

#include <qpdf/QPDFObjectHandle.hh>

namespace quartz {

// CCITTFaxDecode with its parameters (a dictionary, or null for the
// defaults): 0 is black unless /BlackIs1. Rows decoded before damage are
// given; nothing when the first row is already damaged, the parameters are
// unsound or the samples would pass kMaxDecodedBytes.
std::optional<std::string> decodeCcittFax(const std::string &encoded, QPDFObjectHandle parameters);

// JBIG2Decode of an embedded page, with the segments of /JBIG2Globals of its
// parameters first: 0 is black, as PDF's DeviceGray has it. Nothing when the
// decoder stops on an error or the page would pass kMaxDecodedBytes.
std::optional<std::string> decodeJbig2(const std::string &encoded, QPDFObjectHandle parameters);

}  // namespace quartz

#endif
