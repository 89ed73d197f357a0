// The document's bytes or file as qpdf reads them, with a bound on how much reading
// opening may take. Repairing a damaged file makes qpdf scan it from every
// line start, and on some files (a `<` on every line and no `>` after it)
// each scan runs to the end of the file: the time grows with the square of
// the size, minutes for a few hundred kilobytes. Reading is counted; past the
// budget every read fails, and the opening is treated as failed.
#ifndef XQV_QUARTZ_BOUNDEDINPUT_H
#define XQV_QUARTZ_BOUNDEDINPUT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/InputSource.hh>

namespace quartz {

class BoundedInput : public InputSource {
 public:
  // Reads size bytes at data, which must outlive the source; budget is how
  // many bytes may be read before lift() is called.
  BoundedInput(const unsigned char *data, std::size_t size, std::uint64_t budget);
  // Reads what source reads, under the same budget.
  BoundedInput(std::shared_ptr<InputSource> source, std::uint64_t budget);

  // The budget for opening a file of size bytes.
  static std::uint64_t budgetFor(std::uint64_t size);

  // True once a read was refused for the budget.
  bool exhausted() const { return exhausted_; }
  // Lets every later read through: objects are read on demand long after
  // opening, as often as callers ask for them.
  void lift() { budget_ = kUnbounded; }

  qpdf_offset_t findAndSkipNextEOL() override;
  std::string const &getName() const override { return source_->getName(); }
  qpdf_offset_t tell() override { return source_->tell(); }
  void seek(qpdf_offset_t offset, int whence) override { source_->seek(offset, whence); }
  void rewind() override { source_->rewind(); }
  std::size_t read(char *buffer, std::size_t length) override;
  void unreadCh(char ch) override { source_->unreadCh(ch); }

 private:
  static constexpr std::uint64_t kUnbounded = static_cast<std::uint64_t>(-1);
  // Counts n bytes read; throws once the budget is spent.
  void spend(std::size_t n);

  std::unique_ptr<Buffer> view_;  // the caller's bytes, not copied, if read from memory
  std::shared_ptr<InputSource> source_;
  std::uint64_t budget_;
  std::uint64_t spent_ = 0;
  bool exhausted_ = false;
};

}  // namespace quartz

#endif
