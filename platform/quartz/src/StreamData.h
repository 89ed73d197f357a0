// A stream's data with its filters decoded, except a last DCTDecode or
// JPXDecode: those bytes are what an image decoder wants, so they come as
// they are, marked with their format.
#ifndef XQV_QUARTZ_STREAM_DATA_H
#define XQV_QUARTZ_STREAM_DATA_H

#include <optional>
#include <string>

#include <qpdf/QPDFObjectHandle.hh>

#include "CoreGraphics.h"

namespace quartz {

struct StreamData {
  std::string bytes;
  CGPDFDataFormat format = CGPDFDataFormatRaw;
};

// Nothing when a filter cannot be decoded (unknown, JBIG2, CCITT, a filter
// after an image filter) or the data is corrupt: a part of the data is never
// passed off as the whole.
std::optional<StreamData> decodeStreamData(QPDFObjectHandle stream);

}  // namespace quartz

#endif
