// The five boxes and the rotation of every page of every fixture, asked of the
// document with a page number and of the page object.
#include <string>

#include "../support/HostTest.h"
#include "FixtureDocuments.h"

namespace {

using host::Value;

struct BoxMethod {
  const char *name;
  fixtures::Rect fixtures::PageBoxes::*want;
};

constexpr BoxMethod kBoxMethods[] = {
    {"MediaBox", &fixtures::PageBoxes::media}, {"CropBox", &fixtures::PageBoxes::crop},
    {"BleedBox", &fixtures::PageBoxes::bleed}, {"TrimBox", &fixtures::PageBoxes::trim},
    {"ArtBox", &fixtures::PageBoxes::art},
};

class RealBoxes : public PluginTest {};

TEST_F(RealBoxes, EveryPageByDocumentAndByPageObject) {
  for (const fixtures::PageBoxes &row : fixtures::kPageBoxes) {
    SCOPED_TRACE(std::string(row.file) + " page " + std::to_string(row.page));
    const Value doc = real::openReadable(host, row.file);
    ASSERT_FALSE(doc.isNil());
    const Value page = doc.call("Page", {row.page});
    ASSERT_FALSE(page.isNil());
    EXPECT_EQ(page.get("Document").ref(), doc.ref());
    EXPECT_EQ(page.call("PageNumber").toInt(), row.page);
    for (const BoxMethod &box : kBoxMethods) {
      real::expectRect(doc.call(box.name, {row.page}), row.*box.want, std::string("document ") + box.name);
      real::expectRect(page.call(box.name), row.*box.want, std::string("page ") + box.name);
    }
    EXPECT_EQ(doc.call("RotationAngle", {row.page}).toInt(), row.rotation);
    // The page's own method takes a number it does not read.
    for (int ignored : {row.page, 0, -7})
      EXPECT_EQ(page.call("RotationAngle", {ignored}).toInt(), row.rotation) << ignored;
  }
}

// A number without a page: no page object, and the document-level answers
// are the zero rectangle and no rotation.
TEST_F(RealBoxes, NumbersWithoutAPage) {
  for (const fixtures::PdfFile &file : fixtures::kPdfFiles) {
    const Value doc = real::openReadable(host, file.name);
    ASSERT_FALSE(doc.isNil());
    for (int number : {0, -1, file.pages + 1}) {
      SCOPED_TRACE(std::string(file.name) + " page " + std::to_string(number));
      EXPECT_TRUE(doc.call("Page", {number}).isNil());
      for (const BoxMethod &box : kBoxMethods) real::expectRect(doc.call(box.name, {number}), {0, 0, 0, 0}, box.name);
      EXPECT_EQ(doc.call("RotationAngle", {number}).toInt(), 0);
    }
  }
}

// A page object keeps its document working after host code dropped it.
TEST_F(RealBoxes, APageOutlivesItsDocumentObject) {
  Value doc = real::openReadable(host, fixtures::kBasic);
  ASSERT_FALSE(doc.isNil());
  const Value page = doc.call("Page", {2});
  doc = Value();
  ASSERT_FALSE(page.isNil());
  EXPECT_EQ(host.accounting().liveByClass["CGPDFDocumentXQV"], 1);
  real::expectRect(page.call("CropBox"), {10, 20, 490, 780}, "CropBox");
  const Value dict = page.call("Dictionary");
  ASSERT_FALSE(dict.isNil());
  host::Var type("string");
  EXPECT_TRUE(dict.call("NameValue", {"Type", type}).toBool());
  EXPECT_EQ(type.value().bytes(), "Page");
}

}  // namespace
