#include "StructureStreams.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>

#include "StreamData.h"

// The walk below is qpdf 11's reading of the cross-reference sections, step
// for step: where it looks for the header and for `startxref`, how it tells a
// table from a stream, and what it follows from each. Where qpdf would give
// up on a section (and rebuild the table by scanning for objects, which reads
// no cross-reference stream), so does this.

namespace quartz {

namespace {

// The header is looked for in the first kilobyte; `startxref` in the last
// kilobyte and the 30 bytes its line takes.
constexpr std::size_t kHeaderWindow = 1024;
constexpr qpdf_offset_t kStartxrefWindow = 1054;
// A field of an entry is at most an offset wide.
constexpr long long kMaxFieldBytes = sizeof(qpdf_offset_t);
// How much of a table's line qpdf reads for a subsection's first line, and
// for an entry.
constexpr std::size_t kSubsectionLine = 50;
constexpr std::size_t kEntryLine = 30;
// An entry as writers write it: ten digits, five, a type letter, two bytes of
// line end.
constexpr qpdf_offset_t kEntryBytes = 20;

// The file as qpdf reads it once it has found the header: every offset in a
// file with bytes before its header counts from the header.
class FromHeader : public InputSource {
 public:
  FromHeader(std::shared_ptr<InputSource> file, qpdf_offset_t header) : file_(std::move(file)), header_(header) {}
  qpdf_offset_t findAndSkipNextEOL() override { return file_->findAndSkipNextEOL() - header_; }
  std::string const &getName() const override { return file_->getName(); }
  qpdf_offset_t tell() override { return file_->tell() - header_; }
  void seek(qpdf_offset_t offset, int whence) override {
    if (whence == SEEK_SET && (offset < 0 || offset > std::numeric_limits<qpdf_offset_t>::max() - header_))
      throw std::range_error("offset out of the file");
    file_->seek(whence == SEEK_SET ? offset + header_ : offset, whence);
  }
  void rewind() override { seek(0, SEEK_SET); }
  std::size_t read(char *buffer, std::size_t length) override {
    const std::size_t got = file_->read(buffer, length);
    setLastOffset(file_->getLastOffset() - header_);
    return got;
  }
  void unreadCh(char ch) override { file_->unreadCh(ch); }

 private:
  std::shared_ptr<InputSource> file_;
  qpdf_offset_t header_;
};

// `%PDF-` followed by a version, digits, a dot and digits.
class HeaderFinder : public InputSource::Finder {
 public:
  explicit HeaderFinder(InputSource &input) : input_(input) {}
  qpdf_offset_t at() const { return at_; }
  bool check() override {
    at_ = input_.tell();
    const std::string line = input_.readLine(kHeaderWindow);
    const char *p = line.c_str() + std::strlen("%PDF-");
    if (!QUtil::is_digit(*p)) return false;
    while (QUtil::is_digit(*p)) ++p;
    return *p == '.' && QUtil::is_digit(p[1]);
  }

 private:
  InputSource &input_;
  qpdf_offset_t at_ = 0;
};

// `startxref` followed by a number.
class StartxrefFinder : public InputSource::Finder {
 public:
  StartxrefFinder(std::shared_ptr<InputSource> input, QPDFTokenizer &tokenizer)
      : input_(std::move(input)), tokenizer_(tokenizer) {}
  bool check() override {
    if (!tokenizer_.readToken(input_, "", true).isWord("startxref")) return false;
    if (!tokenizer_.readToken(input_, "", true).isInteger()) return false;
    input_->seek(input_->getLastOffset(), SEEK_SET);
    return true;
  }

 private:
  std::shared_ptr<InputSource> input_;
  QPDFTokenizer &tokenizer_;
};

// Whether the text of a table's line is an entry qpdf accepts: an offset, a
// generation and `n` or `f`, each after white space.
bool isEntry(const std::string &line) {
  const char *p = line.c_str();
  auto spaces = [&p] {
    const char *from = p;
    while (QUtil::is_space(*p)) ++p;
    return p != from;
  };
  auto digits = [&p] {
    const char *from = p;
    while (QUtil::is_digit(*p)) ++p;
    return p != from;
  };
  spaces();
  return digits() && spaces() && digits() && spaces() && (*p == 'n' || *p == 'f');
}

// The first line of a subsection: its first object number and how many
// entries it has, and how many bytes the line and the white space after it
// take.
bool subsectionStart(const std::string &line, long long &count, qpdf_offset_t &skip) {
  const char *p = line.c_str();
  while (QUtil::is_space(*p)) ++p;
  if (!QUtil::is_digit(*p)) return false;
  while (QUtil::is_digit(*p)) ++p;
  if (!QUtil::is_space(*p)) return false;
  while (QUtil::is_space(*p)) ++p;
  if (!QUtil::is_digit(*p)) return false;
  const char *number = p;
  while (QUtil::is_digit(*p)) ++p;
  // qpdf reads the count as an int, and gives up on the table past that.
  if (p - number > 10) return false;
  count = QUtil::string_to_ll(std::string(number, p).c_str());
  if (count > std::numeric_limits<int>::max()) return false;
  while (QUtil::is_space(*p)) ++p;
  skip = p - line.c_str();
  return true;
}

// Decode parameters (a dictionary, or an array of them) that are direct,
// down to the values a predictor's rows are made of.
bool directParameters(QPDFObjectHandle parameters) {
  auto direct = [](QPDFObjectHandle p) {
    if (p.isIndirect()) return false;
    if (!p.isDictionary()) return true;
    for (const char *key : {"/Predictor", "/Columns", "/Colors", "/BitsPerComponent"})
      if (p.getKey(key).isIndirect()) return false;
    return true;
  };
  if (!direct(parameters)) return false;
  if (!parameters.isArray()) return true;
  for (int i = 0; i < parameters.getArrayNItems(); ++i)
    if (!direct(parameters.getArrayItem(i))) return false;
  return true;
}

// Whether decoding the stream of this dictionary keeps predictor rows within
// the bound on any stream's.
bool rowsFit(QPDFObjectHandle dictionary) {
  QPDFObjectHandle parameters = dictionary.getKey("/DecodeParms");
  return directParameters(parameters) && predictorRowsFit(parameters);
}

// Objects read from the file where qpdf reads them, without qpdf: offsets
// count from the header, as qpdf counts them.
class StructureReader {
 public:
  explicit StructureReader(std::shared_ptr<InputSource> input) : input_(std::move(input)) {
    scratch_.setSuppressWarnings(true);
    HeaderFinder header(*input_);
    if (input_->findFirst("%PDF-", 0, kHeaderWindow, header) && header.at() > 0)
      input_ = std::make_shared<FromHeader>(input_, header.at());
  }

 protected:
  QPDFTokenizer &tokenizer() { return tokenizer_; }
  QPDFTokenizer::Token token() { return tokenizer_.readToken(input_, "", true); }

  // The dictionary of the stream at offset (`N G obj`, a dictionary whose
  // /Type is type, `stream`), or null.
  QPDFObjectHandle streamDictionary(qpdf_offset_t offset, const char *type) {
    if (offset <= 0) return QPDFObjectHandle::newNull();
    input_->seek(offset, SEEK_SET);
    const QPDFTokenizer::Token number = token();
    const QPDFTokenizer::Token generation = token();
    if (!number.isInteger() || !generation.isInteger() || !token().isWord("obj") ||
        QUtil::string_to_ll(number.getValue().c_str()) == 0)
      return QPDFObjectHandle::newNull();
    QPDFObjectHandle dictionary = parseObject();
    if (!dictionary.isDictionary() || !token().isWord("stream")) return QPDFObjectHandle::newNull();
    // A /Type qpdf would look up may well be the one it wants.
    QPDFObjectHandle found = dictionary.getKey("/Type");
    return found.isIndirect() || found.isNameAndEquals(type) ? dictionary : QPDFObjectHandle::newNull();
  }

  // A direct object at the input's position. References in it are the
  // scratch session's, which knows no object: they read as null.
  QPDFObjectHandle parseObject() {
    bool empty = false;
    return QPDFObjectHandle::parse(input_, "file structure", tokenizer_, empty, nullptr, &scratch_);
  }

  std::shared_ptr<InputSource> input_;

 private:
  QPDFTokenizer tokenizer_;
  QPDF scratch_;
};

class CrossReferenceWalk : StructureReader {
 public:
  using StructureReader::StructureReader;

  CrossReference run() {
    input_->seek(0, SEEK_END);
    const qpdf_offset_t end = input_->tell();
    StartxrefFinder startxref(input_, tokenizer());
    if (!input_->findLast("startxref", end > kStartxrefWindow ? end - kStartxrefWindow : 0, 0, startxref))
      return CrossReference::Tables;
    qpdf_offset_t offset = QUtil::string_to_ll(token().getValue().c_str());
    std::set<qpdf_offset_t> visited;
    while (offset != 0 && visited.insert(offset).second) {
      offset = section(offset);
      if (answer_ == CrossReference::UnfitStream) break;
    }
    return answer_;
  }

 private:
  // Notes what the stream of this dictionary is.
  void meet(QPDFObjectHandle dictionary) {
    answer_ = streamFits(dictionary) ? CrossReference::FittingStreams : CrossReference::UnfitStream;
  }

  // The section at offset; the offset of the next section (0 for none).
  qpdf_offset_t section(qpdf_offset_t offset) {
    input_->seek(offset, SEEK_SET);
    char ch = 0;
    while (input_->read(&ch, 1) == 1) {
      if (!QUtil::is_space(ch)) {
        input_->unreadCh(ch);
        break;
      }
    }
    char word[7] = {};
    input_->read(word, sizeof word - 1);
    if (std::strncmp(word, "xref", 4) == 0 && QUtil::is_space(word[4])) {
      // qpdf reads the table from the offset it was given, past the word and
      // the white space read with it.
      int skip = 4;
      while (QUtil::is_space(word[skip])) ++skip;
      return table(offset + skip);
    }
    QPDFObjectHandle dictionary = streamDictionary(offset, "/XRef");
    if (!dictionary.isDictionary()) return 0;
    meet(dictionary);
    return nextOffset(dictionary);
  }

  // A table's trailer: past the table's subsections, each entry as long as
  // writers make it where the subsection is so, line by line where it is not.
  qpdf_offset_t table(qpdf_offset_t offset) {
    input_->seek(offset, SEEK_SET);
    for (;;) {
      char line[kSubsectionLine + 1] = {};
      input_->read(line, kSubsectionLine);
      long long count = 0;
      qpdf_offset_t skip = 0;
      if (!subsectionStart(line, count, skip)) return 0;
      const qpdf_offset_t entries = input_->getLastOffset() + skip;
      if (!skipEntries(entries, count)) return 0;
      const qpdf_offset_t after = input_->tell();
      if (token().isWord("trailer")) break;
      input_->seek(after, SEEK_SET);
    }
    QPDFObjectHandle trailer = parseObject();
    if (!trailer.isDictionary()) return 0;
    // The stream beside the table, read for its entries alone: its /Prev is
    // not followed.
    QPDFObjectHandle beside = trailer.getKey("/XRefStm");
    if (beside.isInteger()) {
      QPDFObjectHandle dictionary = streamDictionary(beside.getIntValue(), "/XRef");
      if (dictionary.isDictionary()) meet(dictionary);
      if (answer_ == CrossReference::UnfitStream) return 0;
    }
    return nextOffset(trailer);
  }

  // Positions the input after count entries from offset; false when they are
  // not all entries, which ends qpdf's reading of the table.
  bool skipEntries(qpdf_offset_t offset, long long count) {
    if (count <= 0) {
      input_->seek(offset, SEEK_SET);
      return true;
    }
    // The first and the last entry where entries of 20 bytes put them.
    if (count < (std::numeric_limits<qpdf_offset_t>::max() - offset) / kEntryBytes) {
      const qpdf_offset_t last = offset + (count - 1) * kEntryBytes;
      if (isWrittenEntryAt(offset) && isWrittenEntryAt(last)) {
        input_->seek(last, SEEK_SET);
        input_->readLine(kEntryLine);
        return true;
      }
    }
    input_->seek(offset, SEEK_SET);
    for (long long i = 0; i < count; ++i)
      if (!isEntry(input_->readLine(kEntryLine))) return false;
    return true;
  }

  // Whether an entry of 20 bytes begins at offset.
  bool isWrittenEntryAt(qpdf_offset_t offset) {
    input_->seek(offset, SEEK_SET);
    char entry[kEntryBytes + 1] = {};
    return input_->read(entry, kEntryBytes) == static_cast<std::size_t>(kEntryBytes) && entry[10] == ' ' &&
           entry[16] == ' ' && isEntry(entry) && (entry[19] == '\n' || entry[19] == '\r');
  }

  static qpdf_offset_t nextOffset(QPDFObjectHandle dictionary) {
    QPDFObjectHandle previous = dictionary.getKey("/Prev");
    return previous.isInteger() ? previous.getIntValue() : 0;
  }

  static bool streamFits(QPDFObjectHandle dictionary) {
    if (!rowsFit(dictionary)) return false;
    // qpdf refuses the section itself, before decoding, when these are not
    // integers or /W has a field past an offset's width.
    QPDFObjectHandle widths = dictionary.getKey("/W");
    QPDFObjectHandle size = dictionary.getKey("/Size");
    QPDFObjectHandle index = dictionary.getKey("/Index");
    if (!widths.isArray() || widths.getArrayNItems() < 3 || !size.isInteger()) return true;
    long long entryBytes = 0;
    for (int i = 0; i < 3; ++i) {
      QPDFObjectHandle width = widths.getArrayItem(i);
      if (!width.isInteger() || width.getIntValue() < 0 || width.getIntValue() > kMaxFieldBytes) return true;
      entryBytes += width.getIntValue();
    }
    if (entryBytes == 0) return true;
    const long long most = static_cast<long long>(kMaxDecodedBytes) / entryBytes;
    if (!index.isArray()) return size.getIntValue() <= most;
    long long entries = 0;
    for (int i = 1; i < index.getArrayNItems(); i += 2) {
      QPDFObjectHandle count = index.getArrayItem(i);
      if (!count.isInteger()) return true;
      if (count.getIntValue() > most - entries) return false;
      entries += std::max(0LL, count.getIntValue());
    }
    return true;
  }

  CrossReference answer_ = CrossReference::Tables;
};

// The object streams of a session, read where its table puts them.
class ObjectStreams : StructureReader {
 public:
  ObjectStreams(QPDF &qpdf, std::shared_ptr<InputSource> input)
      : StructureReader(std::move(input)), qpdf_(qpdf), table_(qpdf.getXRefTable()) {}

  void setAsideUnfit() {
    std::set<int> streams;
    for (const auto &[object, entry] : table_)
      if (entry.getType() == 2) streams.insert(entry.getObjStreamNumber());
    for (int number : streams) {
      // A stream stored in another object stream is no stream to qpdf.
      auto found = table_.find(QPDFObjGen(number, 0));
      if (found == table_.end() || found->second.getType() != 1) continue;
      QPDFObjectHandle dictionary = streamDictionary(found->second.getOffset(), "/ObjStm");
      if (!dictionary.isDictionary()) continue;
      QPDFObjectHandle parameters = directCopy(dictionary.getKey("/DecodeParms"));
      if (!parameters.isInitialized() || !predictorRowsFit(parameters))
        qpdf_.replaceObject(number, 0, QPDFObjectHandle::newNull());
    }
  }

 private:
  // The table is complete by now, so qpdf looks up what the parameters
  // refer to: so does this, in the file, one level down. Uninitialized where
  // that would mean decoding a stream.
  QPDFObjectHandle directCopy(QPDFObjectHandle parameters) {
    auto copyOf = [this](QPDFObjectHandle p) {
      p = looked(p);
      if (!p.isInitialized() || !p.isDictionary()) return p;
      QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
      for (const char *key : {"/Predictor", "/Columns", "/Colors", "/BitsPerComponent"}) {
        QPDFObjectHandle value = looked(p.getKey(key));
        if (!value.isInitialized() || value.isIndirect()) return QPDFObjectHandle();
        copy.replaceKey(key, value);
      }
      return copy;
    };
    parameters = looked(parameters);
    if (!parameters.isInitialized() || !parameters.isArray()) return copyOf(parameters);
    QPDFObjectHandle copy = QPDFObjectHandle::newArray();
    for (int i = 0; i < parameters.getArrayNItems(); ++i) {
      QPDFObjectHandle item = copyOf(parameters.getArrayItem(i));
      if (!item.isInitialized()) return item;
      copy.appendItem(item);
    }
    return copy;
  }

  // What value refers to, read at its offset; null for an object the table
  // does not have, as qpdf reads it.
  QPDFObjectHandle looked(QPDFObjectHandle value) {
    if (!value.isIndirect()) return value;
    auto found = table_.find(value.getObjGen());
    if (found == table_.end() || found->second.getType() == 0) return QPDFObjectHandle::newNull();
    if (found->second.getType() != 1) return QPDFObjectHandle();
    input_->seek(found->second.getOffset(), SEEK_SET);
    if (!token().isInteger() || !token().isInteger() || !token().isWord("obj")) return QPDFObjectHandle::newNull();
    return parseObject();
  }

  QPDF &qpdf_;
  const std::map<QPDFObjGen, QPDFXRefEntry> table_;
};

}  // namespace

CrossReference readCrossReference(const std::shared_ptr<InputSource> &input) {
  try {
    return CrossReferenceWalk(input).run();
  } catch (const std::exception &) {
    // A section that cannot be read ends qpdf's reading too.
    return CrossReference::Tables;
  }
}

void setAsideUnfitObjectStreams(QPDF &qpdf, const std::shared_ptr<InputSource> &input) {
  try {
    ObjectStreams(qpdf, input).setAsideUnfit();
  } catch (const std::exception &) {
    // A stream whose dictionary cannot be read here cannot be read by qpdf.
  }
}

}  // namespace quartz
