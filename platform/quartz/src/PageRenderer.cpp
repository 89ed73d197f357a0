#include "PageRenderer.h"

#include <algorithm>

#include <gio/gio.h>
#include <poppler.h>

#include "PagePlacement.h"

namespace quartz {

namespace {

constexpr std::size_t kMaxPasswordLength = 127;

}  // namespace

std::unique_ptr<PageRenderer> PageRenderer::open(const Bytes &bytes, const std::string &password) {
  // Through a stream rather than poppler_document_new_from_bytes: in poppler
  // 22.12 the latter crashes whenever poppler rejects a password, and damaged
  // encryption dictionaries make it reject even the one that opened the file
  // here (bad-encryption-length.pdf of qpdf's tests).
  GInputStream *stream = g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  // Passwords count up to 127 bytes (32 before AES-256); longer ones overrun
  // poppler's buffers.
  std::string significant = password.substr(0, kMaxPasswordLength);
  GError *error = nullptr;
  PopplerDocument *document = poppler_document_new_from_stream(
      stream, static_cast<goffset>(bytes.size()), significant.empty() ? nullptr : significant.c_str(), nullptr, &error);
  g_object_unref(stream);  // the document holds its own reference
  if (error) g_error_free(error);
  if (!document) return nullptr;
  return std::unique_ptr<PageRenderer>(new PageRenderer(document));
}

PageRenderer::~PageRenderer() { g_object_unref(document_); }

void PageRenderer::render(cairo_t *cr, int index, int rotation) {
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
