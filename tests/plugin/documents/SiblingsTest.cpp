// The rectangle class of the sibling plugin, as the box methods make it and
// as drawing reads it: floats widened exactly, doubles narrowed to the
// nearest float, and no rectangle at all when no plugin registers the class.
#include <cmath>
#include <limits>

#include "DocumentFake.h"
#include "convert/Siblings.h"
#include "plugin/Registration.h"

namespace docfake {
namespace {

using host::Value;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

class DocumentFakeSiblings : public DocumentFake {};

TEST_F(DocumentFakeSiblings, BoxFloatsAreWidenedExactly) {
  // 0.1f, 0.2f and 0.3f differ from the doubles written the same way, the smallest subnormal must
  // not become zero, and the largest float and infinity must survive. A double represents each of
  // them exactly, so the comparisons below allow no tolerance.
  const CGRect rects[] = {
      rect(0.1f, 0.2f, 0.3f, std::numeric_limits<float>::denorm_min()),
      rect(10.5f, 20.25f, 100.0f, 50.0f),
      rect(-612.0f, -0.5f, kMax, kInf),
      rect(0.0f, 0.0f, 612.0f, 792.0f),
  };
  fake::Document model = pagedDocument(static_cast<int>(std::size(rects)));
  for (size_t i = 0; i < std::size(rects); ++i) model.pages[i].boxes[kCGPDFMediaBox] = rects[i];
  Value doc = openServed("boxes.pdf", model);
  for (size_t i = 0; i < std::size(rects); ++i) {
    const CGRect &want = rects[i];
    Value box = doc.call("MediaBox", {static_cast<int>(i + 1)});
    ASSERT_FALSE(box.isNil());
    EXPECT_EQ(box.get("X").toDouble(), static_cast<double>(want.origin.x)) << i;
    EXPECT_EQ(box.get("Y").toDouble(), static_cast<double>(want.origin.y)) << i;
    EXPECT_EQ(box.get("Width").toDouble(), static_cast<double>(want.size.width)) << i;
    EXPECT_EQ(box.get("Height").toDouble(), static_cast<double>(want.size.height)) << i;
  }
  EXPECT_EQ(doc.call("MediaBox", {1}).get("X").toDouble(), 0.10000000149011612) << "the float 0.1f, not the double 0.1";
}

TEST_F(DocumentFakeSiblings, RectangleDoublesAreNarrowedToTheNearestFloat) {
  // The largest float is 2^128 - 2^104 and its step is 2^104, so half a step more is 2^128 -
  // 2^103. That tie rounds to infinity, while the next double towards zero rounds back to the
  // largest float.
  const double halfwayPastMax = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);  // FLT_MAX plus half its step
  // In the ties case, 16777217 lies midway between the floats 16777216 and 16777218 and goes down,
  // while 16777219 lies between 16777218 and 16777220 and goes up. 1 + 2^-24 is midway between 1
  // and the next float, and goes to 1.
  const struct {
    const char *what;
    double in[4];
    float out[4];
  } cases[] = {
      {"each field in its place", {1.0, 2.0, 3.0, 4.0}, {1.0f, 2.0f, 3.0f, 4.0f}},
      {"0.1 to the float nearest it", {0.1, -0.1, 0.3, 1.0 / 3.0}, {0.1f, -0.1f, 0.3f, 1.0f / 3.0f}},
      {"beyond the float range to infinities", {1e40, -1e40, 1e300, -1e300}, {kInf, -kInf, kInf, -kInf}},
      {"ties to even", {16777217.0, 16777219.0, -16777217.0, 1.0 + std::ldexp(1.0, -24)},
       {16777216.0f, 16777220.0f, -16777216.0f, 1.0f}},
      {"the edge of the range", {kMax, halfwayPastMax, std::nextafter(halfwayPastMax, 0.0), -halfwayPastMax},
       {kMax, kInf, kMax, -kInf}},
      {"below the smallest float to zero, signs kept", {1e-50, -1e-50, -612.0, 0.0}, {0.0f, -0.0f, -612.0f, 0.0f}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Value r = host.newObject("CGRectXQV", {c.in[0], c.in[1], c.in[2], c.in[3]});
    for (int reading = 0; reading < 2; ++reading) {
      // No case expects -9, so a field that the function leaves unwritten fails the comparison.
      CGRect got{{-9.0f, -9.0f}, {-9.0f, -9.0f}};
      EXPECT_TRUE(xqv::RectFromRectObject(static_cast<xqv::REALobject>(r.ref()), &got));
      const float fields[4] = {got.origin.x, got.origin.y, got.size.width, got.size.height};
      for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(fields[f], c.out[f]) << "field " << f;
        // -0.0f equals 0.0f under EXPECT_EQ, so the sign of a result such as -1e-50 rounded to
        // zero needs this separate check.
        EXPECT_EQ(std::signbit(fields[f]), std::signbit(c.out[f])) << "field " << f;
      }
    }
    EXPECT_EQ(r.get("X").toDouble(), c.in[0]) << "reading leaves the object as it was";
    EXPECT_EQ(r.get("Height").toDouble(), c.in[3]);
  }
}

TEST_F(DocumentFakeSiblings, ANilRectangleReadsAsTheZeroRectangle) {
  CGRect got{{5.0f, 6.0f}, {7.0f, 8.0f}};
  // Nil counts as success: the function returns true and must overwrite the earlier 5, 6, 7 and 8
  // with zeros.
  EXPECT_TRUE(xqv::RectFromRectObject(nullptr, &got));
  EXPECT_TRUE(got.origin.x == 0.0f && got.origin.y == 0.0f && got.size.width == 0.0f && got.size.height == 0.0f);
}

// Only the PDF plugin is loaded, so no plugin registers CGRectXQV.
class DocumentFakeWithoutSiblings : public HostTest {
 protected:
  void SetUp() override {
    fake::reset();
    host.load(reinterpret_cast<host::PluginMain>(&XQVPluginMain));
  }
  // The base TearDown runs first, so misuse caused while the host is torn down is reported too.
  // The reset waits until the list of misuses has been read.
  void TearDown() override {
    HostTest::TearDown();
    for (const std::string &m : fake::misuses()) ADD_FAILURE() << "platform misuse: " << m;
    fake::reset();
  }
};

TEST_F(DocumentFakeWithoutSiblings, BoxMethodsAnswerNilAndTheRestStillWorks) {
  ASSERT_FALSE(host.hasClass("CGRectXQV"));
  fake::addPath(pathIn("two.pdf"));
  fake::serveURL(fileURL(pathIn("two.pdf")), pagedDocument(2));
  Value doc = host.call("CGOpenPDFDocumentXQV", {host.folderItem(pathIn("two.pdf"))});
  ASSERT_FALSE(doc.isNil());
  Value page = doc.call("Page", {1});
  host.record(true);
  for (const char *box : {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"}) {
    host.clearLog();
    EXPECT_TRUE(doc.call(box, {1}).isNil()) << box;
    EXPECT_TRUE(doc.call(box, {9}).isNil()) << box << " at the document level";
    EXPECT_TRUE(page.call(box).isNil()) << box << " of the page";
    // One request each for page 1 through the document, the absent page 9 and the page object. The
    // nil therefore comes after the host was asked for an instance, not from an early exit.
    const std::vector<std::string> asked(3, "PluginNewInstance(CGRectXQV)");
    EXPECT_EQ(std::vector<std::string>(host.log().begin() + (host.log().size() - 3), host.log().end()), asked);
  }
  EXPECT_EQ(doc.get("PageCount").toInt(), 2);
  EXPECT_EQ(page.call("RotationAngle", {0}).toInt(), 90);
}

}  // namespace
}  // namespace docfake
