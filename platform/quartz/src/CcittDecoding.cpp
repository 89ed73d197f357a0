// CCITT fax decoding for stream data: the parameters read from the stream's
// dictionary, the decoding shared with xqv's inline images (CcittFax.h).
#include "BitonalDecoding.h"

#include <climits>

#include "CcittFax.h"
#include "StreamData.h"

namespace quartz {

namespace {

std::optional<fax::FaxParameters> parametersOf(QPDFObjectHandle dictionary) {
  if (dictionary.isNull()) return fax::FaxParameters();
  if (!dictionary.isDictionary()) return std::nullopt;
  // A value past what a long holds (32 bits here) is taken as its bound, so
  // that a huge /Columns stays huge and is refused.
  return fax::faxParametersOf(
      [&](const char *key, long &into) {
        QPDFObjectHandle value = dictionary.getKey(std::string("/") + key);
        if (!value.isInteger()) return;
        const long long v = value.getIntValue();
        into = v > LONG_MAX ? LONG_MAX : v < LONG_MIN ? LONG_MIN : static_cast<long>(v);
      },
      [&](const char *key, bool &into) {
        QPDFObjectHandle value = dictionary.getKey(std::string("/") + key);
        if (value.isBool()) into = value.getBoolValue();
      });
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
