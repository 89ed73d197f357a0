// The colour spaces images use, read out of the document as Operands: each
// read once for the whole document (by its array's handle) and every lookup
// table once (by its stream's), as many images share one Indexed space. A
// colour space inside another (an Indexed space's base) is followed as deep
// as limits::kDeepestColourSpaces and never into itself; a table keeps only
// the bytes its indices reach. What the value is: ColourSpace.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ContentOperand.h"
#include "Document.h"

namespace xqv_tool {

class ColourSpaces {
 public:
  // The colour space `object` (a CGPDFObjectXQV, borrowed) gives.
  Operand of(const Document &document, const host::Value &object);

 private:
  Operand read(const Document &document, const host::Value &object, std::vector<int32_t> &within);
  Operand table(const Document &document, const host::Value &item, const Operand &space);

  std::map<int32_t, Operand> spaces_;
  std::map<std::pair<int32_t, size_t>, Operand> tables_;
};

// The bytes of an Indexed space's table its indices reach: (highest + 1) x
// the base's components.
size_t indexedTableBytes(const Operand &space);

}  // namespace xqv_tool
