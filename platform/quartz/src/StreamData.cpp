#include "StreamData.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>

#include "BitonalDecoding.h"

namespace quartz {

namespace {

// Decode parameters are a few levels deep at most; anything deeper is not a
// parameter set worth copying.
constexpr int kMaxCopyDepth = 8;


// Appends what it is given, up to kMaxDecodedBytes; past that it throws, which
// ends the decoding as corrupt data does.
class BoundedSink : public Pipeline {
 public:
  explicit BoundedSink(std::string &out) : Pipeline("stream data", nullptr), out_(out) {}
  void write(unsigned char const *data, size_t length) override {
    if (length > kMaxDecodedBytes - out_.size()) throw std::length_error("stream data too large");
    out_.append(reinterpret_cast<const char *>(data), length);
  }
  void finish() override {}

 private:
  std::string &out_;
};

// Counts what it is given and keeps none of it; past bound it throws, which
// ends the decoding there.
class CountingSink : public Pipeline {
 public:
  CountingSink(std::uint64_t bound, const std::function<void(const unsigned char *, std::size_t)> &seen)
      : Pipeline("stream size", nullptr), bound_(bound), seen_(seen) {}
  void write(unsigned char const *data, size_t length) override {
    count_ += length;
    if (count_ > bound_) throw std::length_error("stream data too large");
    if (seen_) seen_(data, length);
  }
  void finish() override {}
  std::uint64_t count() const { return count_; }

 private:
  std::uint64_t bound_;
  const std::function<void(const unsigned char *, std::size_t)> &seen_;
  std::uint64_t count_ = 0;
};

std::optional<std::vector<QPDFObjectHandle>> listOf(QPDFObjectHandle value) {
  std::vector<QPDFObjectHandle> list;
  if (value.isNull()) return list;
  if (!value.isArray()) {
    list.push_back(value);
    return list;
  }
  for (int i = 0; i < value.getArrayNItems(); ++i) list.push_back(value.getArrayItem(i));
  return list;
}

std::optional<CGPDFDataFormat> imageFormatOf(QPDFObjectHandle filter) {
  if (!filter.isName()) return std::nullopt;
  std::string name = filter.getName();
  if (name == "/DCTDecode" || name == "/DCT") return CGPDFDataFormatJPEGEncoded;
  if (name == "/JPXDecode") return CGPDFDataFormatJPEG2000;
  return std::nullopt;
}

// The filters whose decoders make an image's samples, and read of them only
// what the image's size asks for.
bool isImageFilter(QPDFObjectHandle filter) {
  if (imageFormatOf(filter)) return true;
  if (!filter.isName()) return false;
  const std::string name = filter.getName();
  return name == "/JBIG2Decode" || name == "/CCITTFaxDecode" || name == "/CCF";
}

// A copy made only of direct objects, so it can live in another qpdf session
// whatever references the original held.
QPDFObjectHandle detached(QPDFObjectHandle value, int depth = 0) {
  if (depth > kMaxCopyDepth) return QPDFObjectHandle::newNull();
  switch (value.getTypeCode()) {
    case ot_boolean: return QPDFObjectHandle::newBool(value.getBoolValue());
    case ot_integer: return QPDFObjectHandle::newInteger(value.getIntValue());
    case ot_real: return QPDFObjectHandle::newReal(value.getRealValue());
    case ot_name: return QPDFObjectHandle::newName(value.getName());
    case ot_string: return QPDFObjectHandle::newString(value.getStringValue());
    case ot_array: {
      QPDFObjectHandle copy = QPDFObjectHandle::newArray();
      for (int i = 0; i < value.getArrayNItems(); ++i) copy.appendItem(detached(value.getArrayItem(i), depth + 1));
      return copy;
    }
    case ot_dictionary: {
      QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
      for (const std::string &key : value.getKeys()) copy.replaceKey(key, detached(value.getKey(key), depth + 1));
      return copy;
    }
    default: return QPDFObjectHandle::newNull();
  }
}

// What qpdf's flate decoder warns when its data ends before the end of the
// compressed stream (zlib's Z_BUF_ERROR): every byte before the cut is
// decoded and given, as other readers give it.
constexpr const char *kFlateCutShort = "input stream is complete but output may still be valid";

// True when every warning since the last call is that a flate stream was cut
// short; any other warning is damage qpdf only reported.
bool onlyCutShort(QPDF *owner) {
  if (!owner) return true;
  for (const QPDFExc &warning : owner->getWarnings())
    if (warning.getMessageDetail() != kFlateCutShort) return false;
  return true;
}

}  // namespace

// qpdf reports some damage only as a warning, so a warning during the
// decoding fails it too, except that a flate stream was cut short: its data
// is what it decodes to.
std::optional<std::string> decodeStandardFilters(QPDFObjectHandle stream) {
  if (!predictorRowsFit(stream.getDict().getKey("/DecodeParms"))) return std::nullopt;
  QPDF *owner = stream.getOwningQPDF();
  if (owner) owner->getWarnings();  // start from none, and keep the list from growing
  std::string bytes;
  BoundedSink sink(bytes);
  bool attempted = false;
  bool ok = false;
  try {
    ok = stream.pipeStreamData(&sink, &attempted, 0, qpdf_dl_all, false, false);
  } catch (const std::exception &) {
    if (owner) owner->getWarnings();
    return std::nullopt;  // corrupt data: qpdf's decoders throw
  }
  // Not attempted: qpdf does not know one of the filters, and piped the raw bytes.
  const bool sound = onlyCutShort(owner);
  if (!ok || !attempted || !sound) return std::nullopt;
  return bytes;
}

namespace {

// The decoder of a last filter that gives 1-bit samples, if it is one.
using BitonalDecoder = std::optional<std::string> (*)(const std::string &, QPDFObjectHandle);
BitonalDecoder bitonalDecoderOf(QPDFObjectHandle filter) {
  if (!filter.isName()) return nullptr;
  std::string name = filter.getName();
  if (name == "/CCITTFaxDecode" || name == "/CCF") return decodeCcittFax;
  if (name == "/JBIG2Decode") return decodeJbig2;
  return nullptr;
}

// The parameters of the filter at index of a chain of count filters.
QPDFObjectHandle parametersAt(QPDFObjectHandle parameters, std::size_t index, std::size_t count) {
  if (parameters.isArray())
    return static_cast<int>(index) < parameters.getArrayNItems() ? parameters.getArrayItem(static_cast<int>(index))
                                                                   : QPDFObjectHandle::newNull();
  return count == 1 ? parameters : QPDFObjectHandle::newNull();
}

// A stream in scratch of stream's bytes as stored (decrypted, not decoded)
// with the first `count` of its filters, their parameters copied with them.
QPDFObjectHandle withLeadingFilters(QPDF &scratch, QPDFObjectHandle stream, const std::vector<QPDFObjectHandle> &filters,
                                    std::size_t count) {
  std::shared_ptr<Buffer> raw = stream.getRawStreamData();
  QPDFObjectHandle parameters = stream.getDict().getKey("/DecodeParms");
  QPDFObjectHandle leadingFilters = QPDFObjectHandle::newArray();
  QPDFObjectHandle leadingParameters = QPDFObjectHandle::newArray();
  for (std::size_t i = 0; i < count; ++i) {
    leadingFilters.appendItem(detached(filters[i]));
    leadingParameters.appendItem(detached(parametersAt(parameters, i, filters.size())));
  }
  QPDFObjectHandle copy = QPDFObjectHandle::newStream(
      &scratch, std::string(reinterpret_cast<const char *>(raw->getBuffer()), raw->getSize()));
  copy.getDict().replaceKey("/Filter", leadingFilters);
  copy.getDict().replaceKey("/DecodeParms", leadingParameters);
  return copy;
}

// A session of no document, to decode copies of streams in.
void makeScratch(QPDF &scratch) {
  scratch.setSuppressWarnings(true);
  scratch.emptyPDF();
}

}  // namespace

bool predictorRowsFit(QPDFObjectHandle parameters) {
  auto number = [](QPDFObjectHandle dictionary, const char *key, double otherwise) {
    QPDFObjectHandle value = dictionary.getKey(key);
    return value.isInteger() ? double(value.getIntValue()) : otherwise;
  };
  auto fits = [&](QPDFObjectHandle p) {
    if (!p.isDictionary() || number(p, "/Predictor", 1) < 2) return true;
    return number(p, "/Columns", 1) * number(p, "/Colors", 1) * number(p, "/BitsPerComponent", 8) / 8 <=
           kMaxPredictorRowBytes;
  };
  if (!parameters.isArray()) return fits(parameters);
  for (int i = 0; i < parameters.getArrayNItems(); ++i)
    if (!fits(parameters.getArrayItem(i))) return false;
  return true;
}

std::optional<StreamData> decodeStreamData(QPDFObjectHandle stream) {
  if (!stream.isStream()) return std::nullopt;
  QPDFObjectHandle dictionary = stream.getDict();
  auto filters = listOf(dictionary.getKey("/Filter"));
  if (!filters) return std::nullopt;

  auto format = filters->empty() ? std::nullopt : imageFormatOf(filters->back());
  BitonalDecoder bitonal = filters->empty() ? nullptr : bitonalDecoderOf(filters->back());
  if (!format && !bitonal) {
    auto bytes = decodeStandardFilters(stream);
    if (!bytes) return std::nullopt;
    return StreamData{std::move(*bytes), CGPDFDataFormatRaw};
  }

  // The bytes as stored (decrypted, not decoded), then the filters before the
  // last, applied by qpdf to a copy of the stream in a scratch session.
  QPDFObjectHandle lastParameters = parametersAt(dictionary.getKey("/DecodeParms"), filters->size() - 1, filters->size());
  std::optional<std::string> encoded;
  if (filters->size() == 1) {
    std::shared_ptr<Buffer> raw = stream.getRawStreamData();
    encoded = std::string(reinterpret_cast<const char *>(raw->getBuffer()), raw->getSize());
  } else {
    QPDF scratch;
    makeScratch(scratch);
    encoded = decodeStandardFilters(withLeadingFilters(scratch, stream, *filters, filters->size() - 1));
  }
  if (!encoded) return std::nullopt;
  if (format) return StreamData{std::move(*encoded), *format};
  // The samples; the parameters stay the original's, since JBIG2's may refer
  // to the stream of its global segments.
  auto samples = bitonal(*encoded, lastParameters);
  if (!samples) return std::nullopt;
  return StreamData{std::move(*samples), CGPDFDataFormatRaw};
}

std::uint64_t decodedSize(QPDFObjectHandle stream, std::uint64_t bound,
                          const std::function<void(const unsigned char *, std::size_t)> &seen) {
  if (!stream.isStream()) return 0;
  QPDFObjectHandle dictionary = stream.getDict();
  if (!predictorRowsFit(dictionary.getKey("/DecodeParms"))) return bound + 1;
  auto filters = listOf(dictionary.getKey("/Filter"));
  CountingSink sink(bound, seen);
  try {
    if (filters && !filters->empty() && isImageFilter(filters->back())) {
      std::size_t leading = filters->size() - 1;
      while (leading > 0 && isImageFilter((*filters)[leading - 1])) --leading;
      if (leading == 0) {
        stream.pipeStreamData(&sink, 0, qpdf_dl_none, true, false);
      } else {
        QPDF scratch;
        makeScratch(scratch);
        withLeadingFilters(scratch, stream, *filters, leading).pipeStreamData(&sink, 0, qpdf_dl_specialized, true, false);
      }
    } else {
      // What qpdf cannot decode here it pipes as stored.
      stream.pipeStreamData(&sink, 0, qpdf_dl_specialized, true, false);
    }
  } catch (const std::exception &) {
    // Past the bound, or corrupt data: either way, as far as it decoded.
  }
  return sink.count();
}

}  // namespace quartz
