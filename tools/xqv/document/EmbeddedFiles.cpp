/*
 * Gathers a document's attached files in two passes that share one reader. embeddedFiles() first
 * takes the name tree's entries, then goes through the pages' /Annots; each file specification
 * found goes to readFileEntry(), which fills the name, description, stream and stream details. The
 * caller sets the fields that tell where a file was found (key, or page and path) beforehand, and
 * keeps the record when the reader returns true.
 */
#include "EmbeddedFiles.h"

#include <utility>

#include "ContainerEntries.h"
#include "NameTree.h"

namespace xqv_tool {

namespace {

// The file `object` (a CGPDFObjectXQV: a file dictionary or a string) names; false when it is neither a dictionary nor a string.
bool readFileEntry(const Document &document, const host::Value &object, EmbeddedFile &file) {
  host::Value fileEntry;
  const NodeValue value = readObject(document.calls, object, fileEntry);
  if (value.type == NodeType::String) {
    file.hasName = value.hasText;
    file.name = value.text;
    return true;
  }
  if (value.type != NodeType::Dictionary) return false;
  // textEntry() writes file.name, so the loop stops at the first key that gives text; with /F and
  // /DOS both present, /F wins.
  for (const char *key : {"UF", "F", "DOS", "Mac", "Unix"})
    if ((file.hasName = document.textEntry(fileEntry, key, file.name))) break;
  file.hasDescription = document.textEntry(fileEntry, "Desc", file.description);
  const host::Value files = document.dictionaryEntry(fileEntry, "EF");
  file.stream = document.streamEntry(files, "F");
  if (file.stream.isNil()) file.stream = document.streamEntry(files, "UF");
  // Still a file to list: it has a name but no data, so the type, dates and size keep their
  // defaults.
  if (file.stream.isNil()) return true;
  const host::Value dictionary = document.calls.stream.dictionary.call(file.stream);
  document.nameEntry(dictionary, "Subtype", file.mimeType);
  const host::Value params = document.dictionaryEntry(dictionary, "Params");
  for (const auto &date : {std::make_pair("CreationDate", &file.created), std::make_pair("ModDate", &file.modified)}) {
    host::Value container;
    const NodeValue text = readObject(document.calls, document.entry(params, date.first), container);
    // A date that gives no text is kept as its raw bytes rather than dropped.
    if (text.type == NodeType::String) *date.second = text.hasText ? text.text : text.bytes;
  }
  const Operand size = document.operand(document.entry(params, "Size"));
  // A negative or non-numeric /Size leaves -1, which stands for absent.
  if (size.isNumber() && size.number >= 0) file.size = static_cast<long long>(size.number);
  return true;
}

}  // namespace

std::vector<EmbeddedFile> embeddedFiles(const Document &document) {
  std::vector<EmbeddedFile> files;
  const host::Value names = document.dictionaryEntry(document.value().call("Catalog"), "Names");
  const std::vector<NameTreeEntry> entries = nameTreeEntries(document, document.dictionaryEntry(names, "EmbeddedFiles"));
  for (const NameTreeEntry &e : entries) {
    EmbeddedFile file;
    file.key = e.key;
    if (readFileEntry(document, e.value, file)) files.push_back(std::move(file));
  }
  for (int n = 1; n <= document.pageCount(); ++n) {
    const DocumentPage page = document.page(n);
    const host::Value annots = document.arrayEntry(page.dictionary, "Annots");
    if (annots.isNil()) continue;
    const int32_t count = document.calls.array.count.call(annots).toInt();
    for (int32_t i = 0; i < count; ++i) {
      const host::Value annot = document.dictionaryItem(annots, i);
      std::string subtype;
      if (!document.nameEntry(annot, "Subtype", subtype) || subtype != "FileAttachment") continue;
      // Read as an entry of any type, since /FS may be a plain string as well as a dictionary.
      const host::Value fileEntry = document.entry(annot, "FS");
      if (fileEntry.isNil()) continue;
      EmbeddedFile file;
      file.page = n;
      // `i` counts from 0 over the whole array, skipped annotations included: the third one on a
      // page at /Catalog/Pages/Kids/2 gives /Catalog/Pages/Kids/2/Annots/2/FS.
      file.path = page.path + "/Annots/" + std::to_string(i) + "/FS";
      if (readFileEntry(document, fileEntry, file)) files.push_back(std::move(file));
    }
  }
  return files;
}

}  // namespace xqv_tool
