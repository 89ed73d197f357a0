// What a text listener hears of a page through PageDrawing, in process with
// the plugin linked: the text operators of the page's content and of a form
// it draws twice (read at each use, not taken from what was kept for
// images), each with the transformation on the page, and the font each Tf
// names found in the resources in force (the form's own for the form).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Host.h"
#include "OpenDocument.h"
#include "PageDrawing.h"
#include "PlainPdf.h"
#include "Siblings.h"
#include "XqvRun.h"
#include "plugin/Registration.h"

namespace xqv_tool {
namespace {

using fixtures::plain::streamObject;

struct Shown {
  std::string op, text, font;
  double a, e;  // the transformation's x scale and x offset on the page
};

class TextHeard : public DrawingListener {
 public:
  void image(const DrawnImage &, PageDrawing &) override {}
  void inlineImage(const InlineImage &, const Matrix &, PageDrawing &) override {}
  bool full() const override { return false; }
  bool wantsText() const override { return true; }
  void text(std::string_view op, const std::vector<Operand> &operands, const GraphicsState &state, TextObject &,
            PageDrawing &drawing) override {
    if (op == "Tf") {
      std::string base;
      drawing.document().nameEntry(drawing.resourceDictionary("Font", state.text.font), "BaseFont", base);
      fonts.push_back(base);
    }
    if (op == "Tj") shown.push_back(Shown{std::string(op), operands.back().text, state.text.font, state.ctm.a, state.ctm.e});
  }
  std::vector<Shown> shown;
  std::vector<std::string> fonts;
};

TEST(PageDrawing, TextOfThePageAndItsFormsOnThePage) {
  const std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font << /F1 4 0 R >> /XObject << /Fm 6 0 R >> >> >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 7 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
      streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [2 0 0 2 1 0]"
             " /Resources << /Font << /F1 5 0 R >> >>",
             "BT /F1 9 Tf (inside) Tj ET"),
      streamObject("", "BT /F1 12 Tf (page) Tj ET q 3 0 0 3 10 0 cm /Fm Do Q /Fm Do"),
  });
  xqv_test::ScratchFolder scratch;
  const std::string file = scratch.file("text.pdf");
  std::ofstream(file, std::ios::binary) << pdf;

  host::Host host;
  host.load(reinterpret_cast<host::PluginMain>(&XQVPluginMain));
  host.load(reinterpret_cast<host::PluginMain>(&XQVSiblingsMain));
  {
    const Document document(openDocument(host, file, std::nullopt), file);
    DrawingMemory memory;
    TextHeard heard;
    std::vector<std::string> warnings;
    PageDrawing(document, memory, 1, heard, [&](const std::string &w) { warnings.push_back(w); })
        .draw(document.page(1));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(heard.fonts, (std::vector<std::string>{"Helvetica", "Courier", "Courier"}));
    const struct {
      const char *text;
      double a, e;
    } expected[] = {{"page", 1, 0}, {"inside", 6, 13}, {"inside", 2, 1}};
    ASSERT_EQ(heard.shown.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(heard.shown[i].text, expected[i].text);
      EXPECT_EQ(heard.shown[i].a, expected[i].a);
      EXPECT_EQ(heard.shown[i].e, expected[i].e);
    }
  }
  closeOpenedDocuments();
  const host::Accounting a = host.accounting();
  EXPECT_EQ(a.liveObjects, 0);
  EXPECT_EQ(a.liveStrings, 0);
  EXPECT_TRUE(host.errors().empty());
}

}  // namespace
}  // namespace xqv_tool
