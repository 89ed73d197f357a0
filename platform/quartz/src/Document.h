// A PDF document read from bytes held in memory or from its file, which is
// never read whole. qpdf parses it; pages and
// the nodes of the object tree are made on first use and owned here, so every
// reference taken from the document lives exactly as long as the document.
//
// An encrypted document whose user password is not empty stays locked (no
// qpdf session at all) until a password opens it.
#ifndef XQV_QUARTZ_DOCUMENT_H
#define XQV_QUARTZ_DOCUMENT_H

#include <cstdint>
#include <unordered_set>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <qpdf/QPDF.hh>

#include "CoreGraphics.h"
#include "DrawnData.h"
#include "FileBytes.h"
#include "Node.h"
#include "NodeStore.h"
#include "PageTree.h"
#include "Registry.h"

namespace quartz {

class Page;
class PageRenderer;

class Document {
 public:
  static constexpr Kind kKind = Kind::Document;

  // A registered document holding one reference, or null when the bytes are
  // no PDF or one damaged beyond qpdf's repair.
  static Document *open(Bytes bytes);
  static Document *open(std::shared_ptr<const OpenFile> file);

  // Frees every page and node taken from the document: all their handles die.
  ~Document();
  Document(const Document &) = delete;
  Document &operator=(const Document &) = delete;

  void retain() { ++references_; }
  // Frees the document with its last reference.
  void release();

  bool isEncrypted() const { return encrypted_; }
  bool isUnlocked() const { return qpdf_ != nullptr; }
  // True when the document is (now) unlocked: the password is its user or
  // owner password, or it was unlocked before. The owner password lifts the
  // restrictions of a document that opened with an empty user password.
  bool unlock(const std::string &password);
  bool allowsPrinting();
  bool allowsCopying();

  // The version in the file's header.
  std::pair<int, int> version() const;

  // From the page tree's /Count, until the tree proves unsound: then what a
  // walk of it finds (see PageTree.h).
  std::size_t pageCount() const { return pageTree_ ? pageTree_->count() : 0; }
  // 1-based; null outside 1..pageCount(). Borrowed: owned by the document.
  Page *page(std::size_t number);

  // Borrowed from the document; null when locked or absent.
  Node *catalog();
  Node *info();
  Node *identifier();

  // The node of an indirect object (one per object) or a new node for a
  // direct one (its container caches it). Owned by the document.
  Node *nodeOf(const QPDFObjectHandle &object);
  // One copy of each dictionary key the document's nodes have listed: a
  // document holds few distinct keys, each in thousands of dictionaries.
  // Owned by the document, at a stable address.
  const std::string &key(const std::string &pdfKey) {
    auto found = keys_.find(pdfKey);
    return found != keys_.end() ? *found : *keys_.insert(pdfKey).first;
  }
  // The same for names' text, without the slash.
  const std::string &name(std::string &&text) { return *names_.insert(std::move(text)).first; }

  // Poppler's reading of the document to draw page number (1-based) from,
  // opened with the password that unlocked this document: of its bytes or
  // file, or
  // of qpdf's writing of it where poppler must not read them (see
  // PageRenderer.cpp). Null when poppler cannot read what it would be given,
  // or when drawing the page would have it decode more stream data than the
  // bounds of DrawnData.h allow: such a page is not drawn. Owned here.
  PageRenderer *renderer(std::size_t number);

  CGPDFDocumentRef handle() { return reinterpret_cast<CGPDFDocumentRef>(this); }

 private:
  enum class Outcome { Opened, Locked, Damaged };
  struct Session {
    std::unique_ptr<QPDF> qpdf;
    std::unique_ptr<PageTree> pages;  // of qpdf, declared after it
    std::string refusal;  // why the bytes did not open, for the console
  };

  Document(Bytes bytes, std::shared_ptr<const OpenFile> file);
  static Document *opened(std::unique_ptr<Document> document);
  // False when the bytes cannot hold a trailer dictionary: no PDF at all.
  bool mayHoldATrailer() const;
  // Reads the bytes with password into session, leaving the document as it is.
  Outcome parse(const std::string &password, Session &session) const;
  // Reads the bytes with password and, when they open, makes them the
  // document's; when they are damaged, why, in `refusal`.
  Outcome load(const std::string &password, std::string *refusal = nullptr);
  // Whether page number (1-based, of the document) draws within DrawnData's
  // bounds; weighed once.
  bool fitsDrawing(std::size_t number, QPDFObjectHandle page);
  PageRenderer *plainRenderer();
  PageRenderer *writtenRenderer();
  Node *dictionaryOrNull(QPDFObjectHandle object);

  // Declared first, destroyed last: qpdf and poppler read these bytes, or
  // this file, whichever the document was opened from.
  Bytes bytes_;
  std::shared_ptr<const OpenFile> file_;
  std::uint64_t size_;
  // The first bytes, where the header is.
  std::string head_;
  std::unique_ptr<QPDF> qpdf_;
  std::string password_;
  bool encrypted_ = false;
  bool ownerUnlocked_ = false;
  int permissions_ = 0;
  bool repaired_ = false;  // qpdf warned while opening the bytes
  std::size_t references_ = 1;

  std::unique_ptr<PageTree> pageTree_;  // of qpdf_
  std::unique_ptr<PageRenderer> plain_;    // of the bytes
  std::unique_ptr<PageRenderer> written_;  // of qpdf's writing
  bool plainTried_ = false;
  bool writtenTried_ = false;
  DrawnData drawn_;
  // By page number: true within the bounds, false past them.
  std::map<std::size_t, bool> pageFits_;

  std::unordered_set<std::string> keys_;
  std::unordered_set<std::string> names_;
  // Nodes never move (their addresses are handles) and leave together.
  NodeStore nodes_;
  // The nodes of indirect objects of generation 0 by their number, up to a
  // bound from the file's size; the rest, rare, by number and generation.
  std::vector<Node *> byNumber_;
  std::map<QPDFObjGen, Node *> indirect_;
  Node *catalog_ = nullptr;
  Node *info_ = nullptr;
  Node *identifier_ = nullptr;
  // By number, as the host takes them: a /Count claims any number of pages.
  std::map<std::size_t, std::unique_ptr<Page>> pages_;
  bool pagesWalked_ = false;  // pages_ holds only what the walk numbers so
  std::vector<std::unique_ptr<Page>> retiredPages_;
};

}  // namespace quartz

#endif
