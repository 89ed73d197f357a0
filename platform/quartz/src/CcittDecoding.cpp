// CCITT fax decoding for stream data: the parameters read from the stream's
// dictionary, the decoding shared with xqv's inline images (CcittFax.h).
#include "BitonalDecoding.h"

#include <climits>

#include "CcittFax.h"
#include "StreamData.h"

namespace quartz {

namespace {

std::optional<fax::FaxParameters> parametersOf(QPDFObjectHandle dictionary) {
  fax::FaxParameters p;
  if (dictionary.isNull()) return p;
  if (!dictionary.isDictionary()) return std::nullopt;
  // A value past what a long holds (32 bits here) is taken as its bound, so
  // that a huge /Columns stays huge and is refused.
  auto integer = [&](const char *key, long &into) {
    QPDFObjectHandle value = dictionary.getKey(key);
    if (!value.isInteger()) return;
    const long long v = value.getIntValue();
    into = v > LONG_MAX ? LONG_MAX : v < LONG_MIN ? LONG_MIN : static_cast<long>(v);
  };
  auto flag = [&](const char *key, bool &into) {
    QPDFObjectHandle value = dictionary.getKey(key);
    if (value.isBool()) into = value.getBoolValue();
  };
  integer("/K", p.k);
  integer("/Columns", p.columns);
  integer("/Rows", p.rows);
  integer("/DamagedRowsBeforeError", p.damagedRowsBeforeError);
  flag("/EndOfLine", p.endOfLine);
  flag("/EncodedByteAlign", p.encodedByteAlign);
  flag("/EndOfBlock", p.endOfBlock);
  flag("/BlackIs1", p.blackIs1);
  return p;
}

// The widest row taken: as wide as the widest predictor row, in pixels.
constexpr long kMaxColumns = static_cast<long>(kMaxPredictorRowBytes) * 8;

}  // namespace

std::optional<std::string> decodeCcittFax(const std::string &encoded, QPDFObjectHandle parameters) {
  const std::optional<fax::FaxParameters> p = parametersOf(parameters);
  if (!p) return std::nullopt;
  return fax::decodeCcittFax(encoded, *p, kMaxDecodedBytes, kMaxColumns);
}

}  // namespace quartz
