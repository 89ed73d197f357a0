#include "BoundedInput.h"

#include <stdexcept>

namespace quartz {

namespace {

// Opening a sound file reads its bytes about twice (the cross-reference
// table, the page tree); repairing a damaged one, a few times more. A file of
// a few hundred bytes reads some of them six times over: the floor keeps such
// files far from the bound.
constexpr std::uint64_t kReadsPerByte = 8;
constexpr std::uint64_t kFloor = std::uint64_t{1} << 20;

}  // namespace

BoundedInput::BoundedInput(const unsigned char *data, std::size_t size, std::uint64_t budget)
    // Buffer's constructor takes a non-const pointer but, made this way,
    // neither owns nor writes the memory; the source only reads it.
    : view_(std::make_unique<Buffer>(const_cast<unsigned char *>(data), size)),
      source_(std::make_shared<BufferInputSource>("document", view_.get())),
      budget_(budget) {}

BoundedInput::BoundedInput(std::shared_ptr<InputSource> source, std::uint64_t budget)
    : source_(std::move(source)), budget_(budget) {}

std::uint64_t BoundedInput::budgetFor(std::uint64_t size) {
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
  const qpdf_offset_t from = source_->tell();
  const qpdf_offset_t eol = source_->findAndSkipNextEOL();
  const qpdf_offset_t to = source_->tell();
  if (to > from) spend(static_cast<std::size_t>(to - from));
  return eol;
}

std::size_t BoundedInput::read(char *buffer, std::size_t length) {
  // A read reports where it started through last_offset.
  last_offset = source_->tell();
  const std::size_t got = source_->read(buffer, length);
  spend(got);
  return got;
}

}  // namespace quartz
