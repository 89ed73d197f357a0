// CCITT fax data (CCITTFaxDecode) as an image's samples: one bit a pixel,
// each row padded to a whole byte, 0 black unless /BlackIs1. One decoder for
// the stand-in's stream data and xqv's inline images; each reads the
// parameters from its own kind of dictionary.
#ifndef XQV_COMMON_CCITT_FAX_H
#define XQV_COMMON_CCITT_FAX_H

#include <cstddef>
#include <optional>
#include <string>

namespace fax {

// The decode parameters, with the defaults of a missing entry.
struct FaxParameters {
  long k = 0;  // < 0: all rows 2-D (G4); 0: all 1-D; > 0: each row tagged
  bool endOfLine = false;
  bool encodedByteAlign = false;
  long columns = 1728;
  long rows = 0;  // 0: until the end of block or of the data
  bool endOfBlock = true;
  bool blackIs1 = false;
  long damagedRowsBeforeError = 0;
};

// The parameters as a dictionary gives them: number(key, into) and
// flag(key, into) set `into` from the entry `key` (a name, without its
// slash) when it is a number or a boolean; missing entries keep their
// defaults. Each caller reads its own kind of dictionary.
template <class Number, class Flag>
FaxParameters faxParametersOf(Number number, Flag flag) {
  FaxParameters p;
  number("K", p.k);
  number("Columns", p.columns);
  number("Rows", p.rows);
  number("DamagedRowsBeforeError", p.damagedRowsBeforeError);
  flag("EndOfLine", p.endOfLine);
  flag("EncodedByteAlign", p.encodedByteAlign);
  flag("EndOfBlock", p.endOfBlock);
  flag("BlackIs1", p.blackIs1);
  return p;
}

// The samples. Rows decoded before damage are given; nothing when the first
// row is already damaged, the parameters are unsound (no columns, more than
// mostColumns, rows below 0) or the samples would pass mostBytes.
std::optional<std::string> decodeCcittFax(const std::string &encoded, const FaxParameters &parameters,
                                          std::size_t mostBytes, long mostColumns);

}  // namespace fax

#endif
