// One open document as every command reads it: the plugin's members found
// once (PdfCalls), and each rule of reading a PDF answered in one place —
// typed entries, the roots, the pages with their place in the page tree,
// what a page inherits from the nodes above it, its content, and objects
// read as Operands.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ContentOperand.h"
#include "KidCounts.h"
#include "Host.h"
#include "Matrix.h"
#include "ObjectTree.h"
#include "PdfCalls.h"

namespace xqv_tool {

// A page as the page tree places it.
struct DocumentPage {
  int number = 0;
  host::Value dictionary;  // nil when the document gives page `number` none
  // Where it is listed: "/Catalog/Pages/Kids/2", or "/Page N" for a page
  // that no node of the page tree lists.
  std::string path;
  int node = -1;  // its place among the page tree's nodes (-1: not listed)
};

// A dictionary found for a page, with the path it is at.
struct PageEntry {
  host::Value dictionary;  // nil when neither the page nor a node above it has one
  std::string path;
};

// An annotation's appearance as a viewer draws it over its page.
struct Appearance {
  host::Value stream;  // the form
  host::Value dictionary;  // its dictionary
  std::string path;    // ".../Annots/3/AP/N", and the state's name when /N has several
  // The form's /Matrix followed by what maps its box onto the annotation's /Rect.
  Matrix matrix;
};

enum class XObjectKind { Image, Form, Other };

class Document {
 public:
  // `document` is a CGPDFDocumentXQV; `file` names it as the user gave it.
  Document(host::Value document, std::string file);
  Document(const Document &) = delete;
  Document &operator=(const Document &) = delete;

  // Items an operand() reads, in all.
  static constexpr int kMostOperandItems = 4096;

  const PdfCalls calls;
  const host::Value &value() const { return document_; }
  const std::string &file() const { return file_; }

  // A dictionary's entry by its type's getter: nil (false) when the
  // dictionary is nil, the key is absent, or the value is of another type.
  host::Value entry(const host::Value &dictionary, const std::string &key) const;  // any type: a CGPDFObjectXQV
  host::Value dictionaryEntry(const host::Value &dictionary, const std::string &key) const;
  host::Value arrayEntry(const host::Value &dictionary, const std::string &key) const;
  host::Value streamEntry(const host::Value &dictionary, const std::string &key) const;
  bool nameEntry(const host::Value &dictionary, const std::string &key, std::string &name) const;
  // A text string's entry as UTF-8 (UTF-16 or UTF-8 by its byte order
  // mark, else PDFDocEncoding); false when it is no string or gives no text.
  bool textEntry(const host::Value &dictionary, const std::string &key, std::string &utf8) const;
  // An integer entry, a real truncated; `otherwise` when it is neither or no int holds it.
  int integerEntry(const host::Value &dictionary, const std::string &key, int otherwise) const;
  // An entry that is an array of exactly `count` numbers, into `out`.
  bool numbersEntry(const host::Value &dictionary, const std::string &key, double *out, int32_t count) const;
  // An array's item that is a dictionary (nil otherwise).
  host::Value dictionaryItem(const host::Value &array, int32_t i) const;
  // A stream's /Length, when it is an integer (0 otherwise).
  long long storedLength(const host::Value &stream) const;

  // A stream's data as the plugin gives it, and the format it is in.
  std::string data(const host::Value &stream) const;
  std::string data(const host::Value &stream, StreamFormat &format) const;

  // An object as an Operand; a stream's data is read only with
  // `streamData`. Containers are read three levels deep and at most 4096
  // items in all (`items`: what is left of them, for a call inside another).
  Operand operand(const host::Value &object, bool streamData = false, int depth = 0, int *items = nullptr) const;
  Operand operandOf(const NodeValue &node, const host::Value &container, bool streamData, int depth,
                    int *items = nullptr) const;
  // An image stream's entries that listing and writing it need (a
  // Kind::Stream without data); its colour space is read as one level.
  Operand imageDictionary(const host::Value &stream) const;

  // A form's /Matrix; the identity when it has none or not six numbers.
  Matrix formMatrix(const host::Value &formDictionary) const;
  // What an XObject's dictionary says it is by its /Subtype.
  XObjectKind xObjectKind(const host::Value &dictionary) const;

  // The roots, in order: /Catalog, /Info, /ID (null when absent).
  std::vector<TreeRoot> roots() const;
  // The root of that name, without the slash; false for a name that is no root.
  bool root(const std::string &name, TreeRoot &out) const;

  int pageCount() const;
  // Page `n` (from 1; the caller checks the range).
  DocumentPage page(int n) const;
  // The number (from 1) of the page whose dictionary this is; 0 when it is
  // none of the document's pages.
  int pageNumberOf(const host::Value &pageDictionary) const;
  // The page's own dictionary entry `key`, or else the nearest one of the
  // nodes that list it, up the page tree (as far as 1000 levels): a page
  // inherits from the node whose /Kids lists it, whatever its /Parent says.
  PageEntry inheritedDictionary(const DocumentPage &page, const std::string &key) const;
  // The page's content: its /Contents stream, or the streams of its
  // /Contents array as one content (an operator may begin in one and end in
  // the next). Throws Failure when together they decode past the bound.
  std::string pageContent(const DocumentPage &page) const;
  // Each annotation's normal appearance (the one /AS names when /N has
  // several), in /Annots order, but for hidden ones and those without a
  // /Rect and /BBox of four numbers.
  void forEachAppearance(const DocumentPage &page, const std::function<void(const Appearance &)> &draw) const;
  // An annotation's normal appearance: /AP /N, or the state of /N that /AS
  // names; nil when it has none. `path` gets its path below the annotation's
  // ("/AP/N", "/AP/N/On").
  host::Value normalAppearance(const host::Value &annotation, std::string &path) const;

 private:
  struct TreeNode {
    host::Value dictionary;  // kept for nodes with /Kids, which pages inherit from
    std::string path;
    int parent = -1;  // the node whose /Kids first lists it
  };
  // The page tree's nodes, depth first from /Catalog/Pages through /Kids in
  // order, each node once (by handle) at the first place it is met.
  void walkPageTree() const;
  // Page n's place found by going down from /Catalog/Pages by the nodes'
  // /Count, the nodes on the way kept in nodes_: false (and the page tree
  // walked from then on) where that way does not lead to page.dictionary.
  bool descendTo(int n, DocumentPage &page) const;
  // A node of nodes_ going down, by the handle of its dictionary.
  int placed(const host::Value &dictionary, std::string path, int parent, bool keepDictionary) const;

  host::Value document_;
  std::string file_;
  mutable bool walked_ = false;
  mutable std::vector<TreeNode> nodes_;
  mutable std::map<int32_t, int> nodeOfHandle_;
  // Going down: the nodes placed, by handle; each node's kids as counted.
  mutable bool descending_ = true;
  mutable std::map<int32_t, int> placedOfHandle_;
  mutable std::map<int, xqv_common::KidCounts> counted_;
  mutable std::map<int32_t, int> pageOfHandle_;  // filled on the first pageNumberOf
};

}  // namespace xqv_tool
