#include "PageRenderer.h"

#include <algorithm>
#include <set>

#include <gio/gio.h>
#include <poppler.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "PagePlacement.h"

namespace quartz {

namespace {

constexpr std::size_t kMaxPasswordLength = 127;

// Poppler 22.12 lays out the texts of annotations and form fields itself when
// it draws their page, and a text marked UTF-16 (a leading FE FF) with an odd
// number of bytes makes it loop forever on a multi-line text field: the
// host's draw call never returns. And a file that qpdf had to repair, poppler
// repairs its own way, which can reach such a text where qpdf has none. So
// poppler draws such pages, and every page of such files, from qpdf's writing
// of the document with every odd marked text one byte shorter; other pages
// from the file as it is.
bool isOddMarkedText(const std::string &s) {
  const bool marked = s.size() >= 2 && ((s[0] == '\xFE' && s[1] == '\xFF') || (s[0] == '\xFF' && s[1] == '\xFE'));
  return marked && s.size() % 2 != 0;
}

// The text one byte shorter, which poppler reads as it should.
QPDFObjectHandle cut(const std::string &text) { return QPDFObjectHandle::newString(text.substr(0, text.size() - 1)); }

// Cuts every odd marked text directly inside object; indirect objects are
// cut on their own.
void cutOddTexts(QPDFObjectHandle object) {
  if (object.isStream()) return cutOddTexts(object.getDict());
  if (object.isArray()) {
    const int n = object.getArrayNItems();
    for (int i = 0; i < n; ++i) {
      QPDFObjectHandle item = object.getArrayItem(i);
      if (item.isIndirect()) continue;
      if (item.isString() && isOddMarkedText(item.getStringValue()))
        object.setArrayItem(i, cut(item.getStringValue()));
      else
        cutOddTexts(item);
    }
  } else if (object.isDictionary()) {
    for (const std::string &key : object.getKeys()) {
      QPDFObjectHandle value = object.getKey(key);
      if (value.isIndirect()) continue;
      if (value.isString() && isOddMarkedText(value.getStringValue()))
        object.replaceKey(key, cut(value.getStringValue()));
      else
        cutOddTexts(value);
    }
  }
}

// The same over every object of the document, direct or indirect.
void cutOddTextsOf(QPDF &qpdf) {
  for (QPDFObjectHandle object : qpdf.getAllObjects()) {
    if (object.isString() && isOddMarkedText(object.getStringValue()))
      qpdf.replaceObject(object.getObjGen(), cut(object.getStringValue()));
    else
      cutOddTexts(object);
  }
}

// Whether value is an odd marked text, or an array (even an indirect one) or a
// direct dictionary that holds one. Indirect dictionaries are other objects,
// such as the page (/P) or an appearance stream, and are not entered.
bool holdsOddText(QPDFObjectHandle value, int depth) {
  constexpr int kDeepest = 8;  // indirect arrays may hold themselves
  if (depth > kDeepest) return false;
  if (value.isString()) return isOddMarkedText(value.getStringValue());
  if (value.isArray()) {
    const int n = value.getArrayNItems();
    for (int i = 0; i < n; ++i)
      if (holdsOddText(value.getArrayItem(i), depth + 1)) return true;
    return false;
  }
  if (value.isDictionary() && !value.isIndirect()) {
    for (const std::string &key : value.getKeys())
      if (holdsOddText(value.getKey(key), depth + 1)) return true;
  }
  return false;
}

// An annotation's own texts, and those of the form fields above it, whose
// values a widget inherits.
bool annotationHoldsOddText(QPDFObjectHandle annotation) {
  constexpr int kHighest = 64;
  std::set<QPDFObjGen> seen;
  for (int level = 0; level < kHighest && annotation.isDictionary(); ++level) {
    if (annotation.isIndirect() && !seen.insert(annotation.getObjGen()).second) break;
    for (const std::string &key : annotation.getKeys())
      if (key != "/Parent" && holdsOddText(annotation.getKey(key), 0)) return true;
    annotation = annotation.getKey("/Parent");
  }
  return false;
}

// Through a stream rather than poppler_document_new_from_bytes or _from_file:
// in poppler 22.12 those crash whenever poppler rejects a password, and
// damaged encryption dictionaries make it reject even the one that opened the
// file here (bad-encryption-length.pdf of qpdf's tests). Takes the stream.
PopplerDocument *popplerDocument(GInputStream *stream, goffset length, const char *password) {
  GError *error = nullptr;
  PopplerDocument *document = poppler_document_new_from_stream(stream, length, password, nullptr, &error);
  g_object_unref(stream);  // the document holds its own reference
  if (error) g_error_free(error);
  return document;
}

PopplerDocument *popplerDocument(const Bytes &bytes, const char *password) {
  GInputStream *stream = g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  return popplerDocument(stream, static_cast<goffset>(bytes.size()), password);
}

// A stream of the very file that is open, not of whatever its path names by
// now; by the path where the system shows no open files as paths.
GInputStream *fileStream(const OpenFile &file) {
  const std::string open = "/proc/self/fd/" + std::to_string(file.descriptor());
  for (const std::string &path : {open, file.path()}) {
    GFile *gfile = g_file_new_for_path(path.c_str());
    GFileInputStream *stream = g_file_read(gfile, nullptr, nullptr);
    g_object_unref(gfile);
    if (stream) return G_INPUT_STREAM(stream);
  }
  return nullptr;
}

// Poppler's reading of a document; own_ is qpdf's writing that poppler reads
// instead of the file, or empty. Declared first, freed last: poppler reads it
// until the document goes.
class PopplerRenderer final : public PageRenderer {
 public:
  PopplerRenderer(PopplerDocument *document, Bytes own) : own_(std::move(own)), document_(document) {}
  ~PopplerRenderer() override { g_object_unref(document_); }
  void render(cairo_t *cr, int index, int rotation) override;

 private:
  Bytes own_;
  PopplerDocument *document_;
};

std::string significant(const std::string &password) {
  // Passwords count up to 127 bytes (32 before AES-256); longer ones overrun
  // poppler's buffers.
  return password.substr(0, kMaxPasswordLength);
}

}  // namespace

namespace poppler {

std::unique_ptr<PageRenderer> open(const Bytes &bytes, const std::string &password) {
  const std::string given = significant(password);
  PopplerDocument *document = popplerDocument(bytes, given.empty() ? nullptr : given.c_str());
  if (!document) return nullptr;
  return std::unique_ptr<PageRenderer>(new PopplerRenderer(document, Bytes()));
}

std::unique_ptr<PageRenderer> open(const OpenFile &file, const std::string &password) {
  GInputStream *stream = fileStream(file);
  if (!stream) return nullptr;
  const std::string given = significant(password);
  PopplerDocument *document =
      popplerDocument(stream, static_cast<goffset>(file.size()), given.empty() ? nullptr : given.c_str());
  if (!document) return nullptr;
  return std::unique_ptr<PageRenderer>(new PopplerRenderer(document, Bytes()));
}

std::unique_ptr<PageRenderer> open(Bytes own) {
  PopplerDocument *document = popplerDocument(own, nullptr);
  if (!document) return nullptr;
  // The vector's buffer moves with it into the renderer: poppler keeps
  // reading the same memory.
  return std::unique_ptr<PageRenderer>(new PopplerRenderer(document, std::move(own)));
}

bool laysOutOddText(QPDFObjectHandle page) {
  try {
    QPDFObjectHandle annotations = page.getKey("/Annots");
    if (!annotations.isArray()) return false;
    const int n = annotations.getArrayNItems();
    for (int i = 0; i < n; ++i)
      if (annotationHoldsOddText(annotations.getArrayItem(i))) return true;
    return false;
  } catch (const std::exception &) {
    return true;  // what qpdf cannot read, poppler is not given as it is
  }
}

Bytes writtenCopy(QPDF &reading) {
  cutOddTextsOf(reading);
  // Unencrypted, and every stream's data as it is.
  QPDFWriter writer(reading);
  writer.setOutputMemory();
  writer.setPreserveEncryption(false);
  writer.setDecodeLevel(qpdf_dl_none);
  writer.setCompressStreams(false);
  writer.setObjectStreamMode(qpdf_o_disable);
  writer.write();
  std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return Bytes(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
}

}  // namespace poppler

void PopplerRenderer::render(cairo_t *cr, int index, int rotation) {
  if (index < 0 || index >= poppler_document_get_n_pages(document_)) return;
  PopplerPage *page = poppler_document_get_page(document_, index);
  if (!page) return;

  // Poppler draws the crop box it reads, turned by the rotation, with its
  // top-left corner at the origin and y down. Undo that placement so that
  // what it draws lands in page space, where cr's matrix takes over.
  PopplerRectangle crop;
  poppler_page_get_crop_box(page, &crop);
  Box box{std::min(crop.x1, crop.x2), std::min(crop.y1, crop.y2), std::max(crop.x1, crop.x2),
          std::max(crop.y1, crop.y2)};
  cairo_matrix_t pageToPoppler = turnedBoxMatrix(box, rotation);
  cairo_matrix_t flip;
  cairo_matrix_init(&flip, 1, 0, 0, -1, 0, turnedHeight(box, rotation));
  cairo_matrix_multiply(&pageToPoppler, &pageToPoppler, &flip);
  if (cairo_matrix_invert(&pageToPoppler) == CAIRO_STATUS_SUCCESS) {
    cairo_save(cr);
    cairo_transform(cr, &pageToPoppler);
    poppler_page_render(page, cr);
    cairo_restore(cr);
  }
  g_object_unref(page);
}

}  // namespace quartz
