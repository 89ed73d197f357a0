// QuickDraw ports and the contexts opened on them, and bitmap contexts.
#include <cstdint>
#include <vector>

#include "FakeTest.h"

namespace {

// Covers offscreen ports over caller-supplied pixels, the current port, and the contexts opened on
// a port or straight on a bitmap. Tests get a port from the fixture's helper and then work through
// the platform's C functions. Contexts count as live objects, so each must be ended or released
// before its test returns: the base fixture's TearDown expects none left.
class FakePortTest : public FakeTest {
 protected:
  GWorldPtr newPort(int16_t width, int16_t height) {
    // Ports of one test share this vector, so a later call must not need more pixels than the
    // first: growth may move the buffer an earlier port points to. 4x3 followed by 2x2 shrinks it
    // from 12 to 4 and keeps the storage.
    pixels_.resize(size_t(width) * height);
    // A QuickDraw Rect runs top, left, bottom, right, hence height before width.
    Rect bounds{0, 0, height, width};
    GWorldPtr port = nullptr;
    EXPECT_EQ(NewGWorldFromPtr(&port, k32ARGBPixelFormat, &bounds, nullptr, nullptr, 0, pixels_.data(), width * 4),
              noErr);
    return port;
  }
  std::vector<uint32_t> pixels_;
};

struct GWorldCase {
  const char* what;
  uint32_t format;
  Rect bounds;
  int32_t rowBytes;
  bool withBuffer;
};

// Each row breaks one condition and keeps the others valid, so a refusal can be traced to it. Ten
// pixels of 4 bytes need 40 bytes a row; 39 is one short.
const GWorldCase kRefused[] = {
    {"another pixel format", 0x18, {0, 0, 10, 10}, 40, true},
    {"an empty rectangle", k32ARGBPixelFormat, {0, 0, 0, 10}, 40, true},
    {"an upside-down rectangle", k32ARGBPixelFormat, {10, 0, 0, 10}, 40, true},
    {"rows too short", k32ARGBPixelFormat, {0, 0, 10, 10}, 39, true},
    {"no buffer", k32ARGBPixelFormat, {0, 0, 10, 10}, 40, false},
};

TEST_F(FakePortTest, NewGWorldRefusesWhatItCannotDrawInto) {
  uint32_t buffer[100];
  for (const GWorldCase& c : kRefused) {
    SCOPED_TRACE(c.what);
    // Starts non-null, so the null expected below shows that the refused call cleared it.
    GWorldPtr port = reinterpret_cast<GWorldPtr>(0x10);
    EXPECT_EQ(NewGWorldFromPtr(&port, c.format, &c.bounds, nullptr, nullptr, 0, c.withBuffer ? buffer : nullptr,
                               c.rowBytes),
              paramErr);
    EXPECT_EQ(port, nullptr);
  }
}

TEST_F(FakePortTest, TheCurrentPortIsSetAndForgottenWhenDisposed) {
  GWorldPtr port = newPort(4, 3);
  GrafPtr current = reinterpret_cast<GrafPtr>(0x10);
  GetPort(&current);
  EXPECT_EQ(current, nullptr);
  SetPort(port);
  GetPort(&current);
  EXPECT_EQ(current, port);
  EXPECT_EQ(fake::currentPort(), port);
  SetPort(reinterpret_cast<GrafPtr>(0x20));
  EXPECT_EQ(fake::currentPort(), port) << "an unknown port does not become current";
  DisposeGWorld(port);
  EXPECT_EQ(fake::currentPort(), nullptr);
}

TEST_F(FakePortTest, AContextOnAPortLivesFromBeginToEnd) {
  GWorldPtr port = newPort(4, 3), other = newPort(2, 2);
  CGContextRef context = nullptr;
  ASSERT_EQ(QDBeginCGContext(port, &context), noErr);
  ASSERT_NE(context, nullptr);
  // Two ports and a context exist here, and only the context counts.
  EXPECT_EQ(fake::liveObjects(), 1u);

  CGContextDrawPDFDocument(context, CGRect{{0, 0}, {4, 3}}, nullptr, 1);
  // A refused end must leave the context open and the variable set, or the right port could not
  // end it below.
  EXPECT_EQ(QDEndCGContext(other, &context), paramErr) << "not the port it was begun on";
  EXPECT_NE(context, nullptr);
  EXPECT_EQ(QDEndCGContext(port, &context), noErr);
  EXPECT_EQ(context, nullptr);
  // The draw with a null document and the mismatched end together leave exactly one note.
  EXPECT_EQ(fake::misuses().size(), 1u);

  CGContextRef none = reinterpret_cast<CGContextRef>(0x10);
  EXPECT_EQ(QDBeginCGContext(nullptr, &none), paramErr);
  EXPECT_EQ(none, nullptr);
  DisposeGWorld(port);
  DisposeGWorld(other);
}

TEST_F(FakePortTest, BitmapContextsTakeOnlyThePlatformsPixelLayout) {
  CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
  uint32_t pixels[4 * 4];
  const uint32_t host = kCGBitmapByteOrder32Host, big = kCGBitmapByteOrder32Big, little = kCGBitmapByteOrder32Little;
  const uint32_t layout = kCGImageAlphaPremultipliedFirst | host;
  // Picks whichever 32-bit order the host does not use, so the refusal is tested on either kind of
  // machine.
  const uint32_t swapped = kCGImageAlphaPremultipliedFirst | (host == big ? little : big);
  EXPECT_EQ(CGBitmapContextCreate(pixels, 4, 4, 8, 16, space, swapped), nullptr);
  // Four pixels of 4 bytes need 16 bytes a row, so 15 is refused.
  EXPECT_EQ(CGBitmapContextCreate(pixels, 4, 4, 8, 15, space, layout), nullptr);
  EXPECT_EQ(CGBitmapContextCreate(pixels, 4, 4, 8, 16, nullptr, layout), nullptr);
  CGContextRef context = CGBitmapContextCreate(pixels, 4, 4, 8, 16, space, layout);
  ASSERT_NE(context, nullptr);
  CGColorSpaceRelease(space);  // the context does not need it kept

  EXPECT_EQ(CGContextRetain(context), context);
  CGContextRelease(context);
  // Creation and the retain make two references; one release leaves the context alive for the
  // flush.
  EXPECT_EQ(XQVQuartzLiveObjectCount(), 1u);
  CGContextFlush(context);
  CGContextRelease(context);
}

}  // namespace
