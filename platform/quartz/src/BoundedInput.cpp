#include "BoundedInput.h"

#include <stdexcept>

namespace quartz {

namespace {

// Opening a sound file reads its bytes about twice (the cross-reference
// table, the page tree); repairing a damaged one, a few times more. A file of
// a few hundred bytes reads some of them six times over: the floor keeps such
// files far from the bound.
constexpr std::size_t kReadsPerByte = 8;
constexpr std::size_t kFloor = std::size_t{1} << 20;

}  // namespace

BoundedInput::BoundedInput(const unsigned char *data, std::size_t size, std::size_t budget)
    // Buffer's constructor takes a non-const pointer but, made this way,
    // neither owns nor writes the memory; the source only reads it.
    : view_(const_cast<unsigned char *>(data), size), bytes_("document", &view_), budget_(budget) {}

std::size_t BoundedInput::budgetFor(std::size_t size) {
  if (size > (kUnbounded - kFloor) / kReadsPerByte) return kUnbounded;
  return size * kReadsPerByte + kFloor;
}

void BoundedInput::spend(std::size_t n) {
  if (budget_ == kUnbounded) return;
  spent_ += n;
  if (spent_ > budget_) {
    exhausted_ = true;
    throw std::runtime_error("reading the document took too long");
  }
}

qpdf_offset_t BoundedInput::findAndSkipNextEOL() {
  const qpdf_offset_t from = bytes_.tell();
  const qpdf_offset_t eol = bytes_.findAndSkipNextEOL();
  const qpdf_offset_t to = bytes_.tell();
  if (to > from) spend(static_cast<std::size_t>(to - from));
  return eol;
}

std::size_t BoundedInput::read(char *buffer, std::size_t length) {
  // A read reports where it started through last_offset.
  last_offset = bytes_.tell();
  const std::size_t got = bytes_.read(buffer, length);
  spend(got);
  return got;
}

}  // namespace quartz
