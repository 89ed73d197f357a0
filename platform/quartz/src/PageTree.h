// The pages of a document by number, found as fast readers find them: the
// count from the root's /Count, page N by going down the /Kids by their
// /Count, reading only the nodes on the way (and, in a node, the kids before
// the one wanted, counted from the nearer end). Opening costs the same at
// one page as at a hundred thousand.
//
// Where the tree shows itself unsound on the way (a /Count that does not add
// up, a kid that is no page node, a node that lists an ancestor, a missing
// /Count, a node deeper than kMaxPageTreeDepth), one walk of the whole tree
// answers from then on. That walk reads the tree as qpdf reads it (a kid
// with /Kids is a node, any other kid a page, a direct page made an object
// of its own), but changes nothing else: a missing /Type stays missing, and
// a page listed twice is the same page twice, as poppler and mupdf read it.
// It passes over a node met before instead of refusing the tree, as poppler
// does, and over nodes below the depth bound.
#ifndef XQV_QUARTZ_PAGE_TREE_H
#define XQV_QUARTZ_PAGE_TREE_H

#include <cstddef>
#include <map>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "KidCounts.h"

namespace quartz {

class PageTree {
 public:
  explicit PageTree(QPDF &qpdf) : qpdf_(qpdf) {}
  PageTree(const PageTree &) = delete;
  PageTree &operator=(const PageTree &) = delete;

  // Reads the root and the way to page 1, walking the whole tree where that
  // shows it unsound. False when the tree reaches deeper than
  // kMaxPageTreeDepth on the way read: the document is damaged. Throws what
  // qpdf throws.
  bool open();

  std::size_t count() const { return walked_ ? pages_.size() : count_; }
  // Page `number` (1-based); a null handle outside 1..count(). Never throws:
  // what qpdf cannot read ends the tree there.
  QPDFObjectHandle page(std::size_t number);
  // Whether the whole tree was walked (the tree is unsound).
  bool walked() const { return walked_; }

 private:
  struct Node {
    QPDFObjectHandle kids;
    xqv_common::KidCounts counts;
  };
  // The node's state, read on first use; null when it is no sound node.
  Node *node(QPDFObjectHandle object);
  // The page count of a sound kid: 1 for a page, its /Count for a node; -1
  // when it is neither.
  static long long pagesOf(QPDFObjectHandle kid);
  // Page `index` (0-based) below the sound root by going down; false when the
  // tree proves unsound on the way.
  bool descend(std::size_t index, QPDFObjectHandle &page);
  // The walk of the whole tree; false when it passed over nodes below the
  // depth bound.
  bool walk();
  // Reads through what qpdf throws: false when it threw.
  template <typename Reading>
  static bool guarded(Reading reading);

  QPDF &qpdf_;
  QPDFObjectHandle root_;
  std::size_t count_ = 0;
  std::map<QPDFObjGen, Node> nodes_;
  bool walked_ = false;
  std::vector<QPDFObjectHandle> pages_;
};

}  // namespace quartz

#endif
