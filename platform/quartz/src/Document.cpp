#include "Document.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

#include <unistd.h>

#include <qpdf/QPDFExc.hh>

#include "BoundedInput.h"
#include "Console.h"
#include "StructureStreams.h"
#include "Node.h"
#include "Page.h"
#include "PageBoxes.h"
#include "PageRenderer.h"

namespace quartz {

namespace {

// Where readers look for the header: within the first kilobyte.
constexpr std::size_t kHeaderWindow = 1024;

// What opening may read of a file without a header there. qpdf counts its
// offsets from the header, and without one reads the file as damaged,
// repairing it by reading all of it: a PDF put at the end of gigabytes of
// something else takes half a minute. Such files are damaged ones, small in
// practice (up to some megabytes, this bound's eighth); larger ones are no
// PDF here, found out in well under a second.
constexpr std::uint64_t kHeaderlessBudget = std::uint64_t{64} << 20;

// No indirect object takes fewer bytes of a plain file than this; the table of
// nodes by object number has at most one slot for as many bytes.
constexpr std::size_t kBytesPerTableSlot = 8;

// Every document has a trailer dictionary: after the keyword `trailer`, or in
// a cross-reference stream, an object (`N G obj`). Bytes that hold neither
// word cannot open, however qpdf repairs them; finding that out first spares
// a repair that reads the whole file looking for objects (seconds a
// gigabyte). A real file shows one of the words in its first kilobytes.
bool holdsTrailerWord(const char *start, const char *end) {
  static const std::string kWords[] = {"obj", "trailer"};
  for (const std::string &word : kWords)
    if (std::search(start, end, word.begin(), word.end()) != end) return true;
  return false;
}

// The same over a file, a chunk at a time. Holes of a sparse file read as
// zeros, which hold no word: they are skipped, not read.
bool fileHoldsTrailerWord(const OpenFile &file) {
  // No larger than the file: a small file's scan leaves the heap as it was.
  const std::size_t kChunk = static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), std::size_t{64} << 10));
  constexpr std::size_t kOverlap = 6;  // a word split between two chunks
  std::vector<char> chunk(kOverlap + kChunk);
  std::uint64_t offset = 0;
  std::size_t kept = 0;
  while (offset < file.size()) {
    const off_t data = ::lseek(file.descriptor(), static_cast<off_t>(offset), SEEK_DATA);
    if (data < 0 && errno == ENXIO) return false;  // nothing but a hole to the end
    if (data > static_cast<off_t>(offset)) {
      offset = static_cast<std::uint64_t>(data);
      kept = 0;
    }
    const std::size_t got = file.readAt(offset, chunk.data() + kept, kChunk);
    if (got == 0) return false;
    const char *end = chunk.data() + kept + got;
    if (holdsTrailerWord(chunk.data(), end)) return true;
    offset += got;
    kept = std::min(kOverlap, kept + got);
    std::memmove(chunk.data(), end - kept, kept);
  }
  return false;
}

// The header's mark, where readers look for it: starting within the first
// kilobyte.
const char *findHeaderMark(const std::string &head) {
  static const std::string kMark = "%PDF-";
  const char *start = head.data();
  const char *end = start + std::min(head.size(), kHeaderWindow + kMark.size() - 1);
  const char *found = std::search(start, end, kMark.begin(), kMark.end());
  return found != end ? found : nullptr;
}

bool parseVersion(const char *text, const char *end, std::pair<int, int> &version) {
  auto number = [&](int &value) {
    if (text == end || !std::isdigit(static_cast<unsigned char>(*text))) return false;
    value = 0;
    while (text != end && std::isdigit(static_cast<unsigned char>(*text)) && value < 1000)
      value = value * 10 + (*text++ - '0');
    return true;
  };
  int major, minor;
  if (!number(major) || text == end || *text++ != '.' || !number(minor)) return false;
  version = {major, minor};
  return true;
}

// Why a file whose reading passed its budget did not open.
std::string exhaustedReading(std::uint64_t budget) {
  return "reading it would take more than " + std::to_string(budget >> 20) + " MiB";
}

}  // namespace

Document *Document::open(Bytes bytes) {
  return opened(std::unique_ptr<Document>(new Document(std::move(bytes), nullptr)));
}

Document *Document::open(std::shared_ptr<const OpenFile> file) {
  if (!file) return nullptr;
  return opened(std::unique_ptr<Document>(new Document(Bytes(), std::move(file))));
}

Document *Document::opened(std::unique_ptr<Document> document) {
  if (!document->mayHoldATrailer()) {
    logToConsole("document not opened: neither obj nor trailer occurs in it");
    return nullptr;
  }
  std::string refusal;
  switch (document->load("", &refusal)) {
    case Outcome::Opened:
      break;
    case Outcome::Locked:
      document->encrypted_ = true;
      break;
    case Outcome::Damaged:
      logToConsole("document not opened: " + refusal);
      return nullptr;
  }
  Registry::instance().add(document.get(), kKind, document.get());
  return document.release();
}

Document::Document(Bytes bytes, std::shared_ptr<const OpenFile> file)
    : bytes_(std::move(bytes)),
      file_(std::move(file)),
      size_(file_ ? file_->size() : bytes_.size()) {
  // The header's mark within the window, and the version after it.
  const std::size_t headSize = static_cast<std::size_t>(std::min<std::uint64_t>(size_, kHeaderWindow + 16));
  if (file_) {
    head_.resize(headSize);
    head_.resize(file_->readAt(0, &head_[0], headSize));
  } else {
    head_.assign(bytes_.begin(), bytes_.begin() + headSize);
  }
}

Document::~Document() {
  Registry::instance().remove(this);
  // Pages and nodes leave the registry as they go; then poppler and qpdf,
  // before the bytes they read.
  pages_.clear();
  retiredPages_.clear();
  nodes_.clear();
  plain_.reset();
  written_.reset();
  pageTree_.reset();
  qpdf_.reset();
}

void Document::release() {
  if (--references_ == 0) delete this;
}

bool Document::mayHoldATrailer() const {
  if (file_) return fileHoldsTrailerWord(*file_);
  const char *start = reinterpret_cast<const char *>(bytes_.data());
  return holdsTrailerWord(start, start + bytes_.size());
}

Document::Outcome Document::parse(const std::string &password, Session &session) const {
  session.qpdf = std::make_unique<QPDF>();
  session.qpdf->setSuppressWarnings(true);
  const std::uint64_t budget =
      findHeaderMark(head_) ? BoundedInput::budgetFor(size_) : std::min(BoundedInput::budgetFor(size_), kHeaderlessBudget);
  auto input = file_ ? std::make_shared<BoundedInput>(std::make_shared<FileInput>(file_), budget)
                     : std::make_shared<BoundedInput>(bytes_.data(), bytes_.size(), budget);
  try {
    // A cross-reference stream that does not fit is damaged: qpdf reads the
    // file as it reads one whose streams are (by the tables it has, or by
    // scanning for objects), without decoding it.
    const CrossReference sections = readCrossReference(input);
    if (sections == CrossReference::UnfitStream) session.qpdf->setIgnoreXRefStreams(true);
    session.qpdf->processInputSource(input, password.c_str());
    // Only cross-reference streams list objects in object streams.
    if (sections == CrossReference::FittingStreams) setAsideUnfitObjectStreams(*session.qpdf, input);
    // A file qpdf "repaired" into something without a catalog or a readable
    // page tree is damaged beyond repair all the same.
    auto damaged = [&session](const std::string &why) {
      session.refusal = why;
      return Outcome::Damaged;
    };
    if (!session.qpdf->getRoot().isDictionary()) return damaged("its catalog is no dictionary");
    session.pages = std::make_unique<PageTree>(*session.qpdf);
    if (!session.pages->open())
      return damaged("its page tree is more than " + std::to_string(kMaxPageTreeDepth) + " levels deep");
  } catch (const QPDFExc &error) {
    session.refusal = exhaustedReading(budget);
    if (input->exhausted()) return Outcome::Damaged;
    session.refusal = "qpdf: " + (error.getFilePosition() ? "offset " + std::to_string(error.getFilePosition()) + ": " : std::string()) +
                      error.getMessageDetail();
    return error.getErrorCode() == qpdf_e_password ? Outcome::Locked : Outcome::Damaged;
  } catch (const std::exception &error) {
    session.refusal = "qpdf: " + std::string(error.what());
    return Outcome::Damaged;
  }
  // qpdf goes on past some failed reads, with what it could read.
  if (input->exhausted()) {
    session.refusal = exhaustedReading(budget);
    return Outcome::Damaged;
  }
  input->lift();
  return Outcome::Opened;
}

Document::Outcome Document::load(const std::string &password, std::string *refusal) {
  Session session;
  Outcome outcome = parse(password, session);
  if (refusal) *refusal = session.refusal;
  if (outcome != Outcome::Opened) return outcome;
  QPDF &qpdf = *session.qpdf;
  repaired_ = qpdf.anyWarnings();
  encrypted_ = qpdf.isEncrypted();
  if (encrypted_) {
    int revision = 0;
    qpdf.isEncrypted(revision, permissions_);
    ownerUnlocked_ = qpdf.ownerPasswordMatched();
  }
  password_ = password;
  qpdf_ = std::move(session.qpdf);
  pageTree_ = std::move(session.pages);
  return Outcome::Opened;
}

bool Document::unlock(const std::string &password) {
  if (!isUnlocked()) return load(password) == Outcome::Opened;
  // Open with the (empty) user password, the owner's still lifts the
  // restrictions. The session and every reference taken stay as they are:
  // the owner password decrypts with the same key.
  if (encrypted_ && !ownerUnlocked_ && !password.empty()) {
    Session trial;
    if (parse(password, trial) == Outcome::Opened && trial.qpdf->ownerPasswordMatched()) ownerUnlocked_ = true;
  }
  return true;
}

bool Document::allowsPrinting() {
  if (!isUnlocked()) return false;
  if (!encrypted_ || ownerUnlocked_) return true;
  return (permissions_ & (1 << 2)) != 0;  // bit 3: print
}

bool Document::allowsCopying() {
  if (!isUnlocked()) return false;
  if (!encrypted_ || ownerUnlocked_) return true;
  return (permissions_ & (1 << 4)) != 0;  // bit 5: copy or extract text and graphics
}

std::pair<int, int> Document::version() const {
  std::pair<int, int> version{0, 0};
  const char *found = findHeaderMark(head_);
  if (found && parseVersion(found + std::strlen("%PDF-"), head_.data() + head_.size(), version)) return version;
  // No header, or no version in it: qpdf read the file all the same and settled on one.
  if (qpdf_) {
    std::string text = qpdf_->getPDFVersion();
    parseVersion(text.data(), text.data() + text.size(), version);
  }
  return version;
}

Page *Document::page(std::size_t number) {
  // A walk may have found fewer pages than /Count claimed: a page taken
  // before is no page now.
  if (!pageTree_ || number < 1 || number > pageTree_->count()) return nullptr;
  if (pageTree_->walked() && !pagesWalked_) {
    // Pages taken before the walk that it numbers otherwise step aside,
    // alive for the handles the host holds; the walk's pages answer.
    pagesWalked_ = true;
    for (auto taken = pages_.begin(); taken != pages_.end();) {
      QPDFObjectHandle walked = pageTree_->page(taken->first);
      if (walked.isInitialized() && walked.getObjGen() == taken->second->object().getObjGen()) {
        ++taken;
        continue;
      }
      retiredPages_.push_back(std::move(taken->second));
      taken = pages_.erase(taken);
    }
  }
  auto found = pages_.find(number);
  if (found != pages_.end()) return found->second.get();
  QPDFObjectHandle object = pageTree_->page(number);
  if (!object.isInitialized()) return nullptr;
  return pages_.emplace(number, std::make_unique<Page>(*this, number, object)).first->second.get();
}

Node *Document::nodeOf(const QPDFObjectHandle &object) {
  if (!object.isIndirect()) return nodes_.make(*this, object);
  QPDFObjGen id = object.getObjGen();
  // Whether an object goes by the table depends on its number alone, so it
  // is always looked for where it was put. Bounded by the file's size: a
  // reference to an absurd number costs no memory.
  const std::size_t bound = static_cast<std::size_t>(
      std::min<std::uint64_t>(size_ / kBytesPerTableSlot + 1024, std::numeric_limits<std::size_t>::max() / 2));
  const std::size_t number = static_cast<std::size_t>(id.getObj());
  if (id.getGen() == 0 && id.getObj() > 0 && number < bound) {
    if (number >= byNumber_.size()) byNumber_.resize(std::min(bound, std::max(number + 1, 2 * byNumber_.size())), nullptr);
    Node *&slot = byNumber_[number];
    if (!slot) slot = nodes_.make(*this, object);
    return slot;
  }
  auto [found, added] = indirect_.try_emplace(id, nullptr);
  if (!added) return found->second;
  try {
    found->second = nodes_.make(*this, object);
  } catch (...) {
    indirect_.erase(found);
    throw;
  }
  return found->second;
}

Node *Document::dictionaryOrNull(QPDFObjectHandle object) {
  return object.isDictionary() ? nodeOf(object) : nullptr;
}

Node *Document::catalog() {
  if (!qpdf_) return nullptr;
  if (!catalog_) catalog_ = dictionaryOrNull(qpdf_->getRoot());
  return catalog_;
}

Node *Document::info() {
  if (!qpdf_) return nullptr;
  if (!info_) info_ = dictionaryOrNull(qpdf_->getTrailer().getKey("/Info"));
  return info_;
}

Node *Document::identifier() {
  if (!qpdf_) return nullptr;
  if (!identifier_) {
    QPDFObjectHandle id = qpdf_->getTrailer().getKey("/ID");
    if (id.isArray()) identifier_ = nodeOf(id);
  }
  return identifier_;
}

PageRenderer *Document::renderer(std::size_t number) {
  if (!qpdf_) return nullptr;
  QPDFObjectHandle page = pageTree_->page(number);
  if (!page.isInitialized() || !fitsDrawing(number, page)) return nullptr;
  if (repaired_) {
    // Poppler's own repair of the bytes, where qpdf cannot write its own.
    if (PageRenderer *written = writtenRenderer()) return written;
    return plainRenderer();
  }
  // Such a page is never drawn from the bytes as they are: poppler would not return.
  if (PageRenderer::laysOutOddText(page)) return writtenRenderer();
  return plainRenderer();
}

bool Document::fitsDrawing(std::size_t number, QPDFObjectHandle page) {
  auto [verdict, added] = pageFits_.try_emplace(number, false);
  if (added) {
    try {
      verdict->second = drawn_.pageFits(page, qpdf_->getRoot());
    } catch (const std::exception &) {
      // What qpdf cannot read of the page's drawing is not weighed, nor drawn.
    }
    if (!verdict->second)
      logToConsole("page " + std::to_string(number) +
                   " not drawn: drawing it would decode past the bound (256 MiB a stream, 1 GiB a page)");
  }
  return verdict->second;
}

PageRenderer *Document::plainRenderer() {
  if (!plainTried_) {
    plainTried_ = true;
    plain_ = file_ ? PageRenderer::open(*file_, password_) : PageRenderer::open(bytes_, password_);
  }
  return plain_.get();
}

PageRenderer *Document::writtenRenderer() {
  if (!writtenTried_) {
    writtenTried_ = true;
    try {
      Session copy;
      if (parse(password_, copy) == Outcome::Opened) written_ = PageRenderer::open(PageRenderer::writtenCopy(*copy.qpdf));
    } catch (const std::exception &) {
      // qpdf cannot write it: no such renderer.
    }
  }
  return written_.get();
}

}  // namespace quartz
