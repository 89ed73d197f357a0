// Ports: which ones can be made, the current port, and Quartz contexts opened
// and closed on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QuickDraw.h"

namespace {

// The current port outlives a test, so it is reset after each one. The live counts must then be
// back at zero, which fails a test that leaves a context open.
class QuickDrawPortTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetPort(nullptr);
    EXPECT_EQ(XQVQuartzLiveObjectCount(), 0u);
    EXPECT_EQ(XQVCFLiveObjectCount(), 0);
  }

  // Each call refills the same pixels_, so two ports of one size share their pixels. A larger
  // second port could move the storage from under the first, so tests holding two ports keep to
  // one size.
  GWorldPtr makePort(int16_t width = 8, int16_t height = 4) {
    pixels_.assign(size_t(width) * height, 0);
    Rect bounds = {0, 0, height, width};
    GWorldPtr port = nullptr;
    EXPECT_EQ(NewGWorldFromPtr(&port, k32ARGBPixelFormat, &bounds, nullptr, nullptr, 0, pixels_.data(), width * 4),
              noErr);
    return port;
  }

  std::vector<uint32_t> pixels_;
};

TEST_F(QuickDrawPortTest, PortsNeedTheOneFormatAndSizesThatFit) {
  uint32_t pixels[64] = {};
  struct Case {
    const char *name;
    uint32_t format;
    Rect bounds;
    void *buffer;
    int32_t rowBytes;
    QDErr status;
  };
  // Bounds run top, left, bottom, right: {10, 20, 14, 28} is 4 rows of 8 pixels, 32 bytes each.
  // The widest rows, 4 of 64 bytes, take up exactly the 256 bytes of the array.
  const Case cases[] = {
      {"8 by 4", k32ARGBPixelFormat, {0, 0, 4, 8}, pixels, 32, noErr},
      {"rows wider than needed", k32ARGBPixelFormat, {0, 0, 4, 4}, pixels, 64, noErr},
      {"bounds away from the origin", k32ARGBPixelFormat, {10, 20, 14, 28}, pixels, 32, noErr},
      {"negative origin", k32ARGBPixelFormat, {-2, -3, 2, 5}, pixels, 32, noErr},
      {"other pixel format", 0x00000010, {0, 0, 4, 8}, pixels, 32, paramErr},
      {"zero width", k32ARGBPixelFormat, {0, 5, 4, 5}, pixels, 32, paramErr},
      {"negative height", k32ARGBPixelFormat, {4, 0, 0, 8}, pixels, 32, paramErr},
      {"rows too short", k32ARGBPixelFormat, {0, 0, 4, 8}, pixels, 31, paramErr},
      {"negative row bytes", k32ARGBPixelFormat, {0, 0, 4, 8}, pixels, -32, paramErr},
      {"no pixels", k32ARGBPixelFormat, {0, 0, 4, 8}, nullptr, 32, paramErr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as a made-up value, so that a null afterwards shows the refused call cleared it.
    GWorldPtr port = reinterpret_cast<GWorldPtr>(0x1234);
    ASSERT_EQ(NewGWorldFromPtr(&port, c.format, &c.bounds, nullptr, nullptr, 0, c.buffer, c.rowBytes), c.status);
    if (c.status != noErr) {
      EXPECT_EQ(port, nullptr);
      continue;
    }
    ASSERT_NE(port, nullptr);
    // Opening and closing a context shows that Quartz accepts the port's sizes too, which making
    // the port alone does not.
    CGContextRef context = nullptr;
    EXPECT_EQ(QDBeginCGContext(port, &context), noErr);
    EXPECT_EQ(QDEndCGContext(port, &context), noErr);
    DisposeGWorld(port);
  }
  Rect bounds = {0, 0, 4, 8};
  GWorldPtr port = nullptr;
  // The table passes a result pointer and bounds in every case, so their absence is tried here.
  EXPECT_EQ(NewGWorldFromPtr(nullptr, k32ARGBPixelFormat, &bounds, nullptr, nullptr, 0, pixels, 32), paramErr);
  EXPECT_EQ(NewGWorldFromPtr(&port, k32ARGBPixelFormat, nullptr, nullptr, nullptr, 0, pixels, 32), paramErr);
}

TEST_F(QuickDrawPortTest, TheCurrentPortIsWhateverWasSetUntilItIsDisposed) {
  GWorldPtr first = makePort(), second = makePort();
  GrafPtr current = reinterpret_cast<GrafPtr>(0x1234);
  SetPort(nullptr);
  GetPort(&current);
  EXPECT_EQ(current, nullptr);

  SetPort(first);
  GetPort(&current);
  EXPECT_EQ(current, first);

  DisposeGWorld(second);
  GetPort(&current);
  EXPECT_EQ(current, first) << "disposing another port keeps the current one";

  DisposeGWorld(first);
  GetPort(&current);
  EXPECT_EQ(current, nullptr);

  // Any value is kept, even one that is no port.
  GrafPtr madeUp = reinterpret_cast<GrafPtr>(0x1234);
  SetPort(madeUp);
  GetPort(&current);
  EXPECT_EQ(current, madeUp);
  // Nothing to compare: the call only has to return without writing through the null pointer.
  GetPort(nullptr);
}

TEST_F(QuickDrawPortTest, OneContextAtATimeOnAPort) {
  GWorldPtr port = makePort();
  // Taken after the port is made, so the difference below is down to the context alone.
  size_t before = XQVQuartzLiveObjectCount();
  CGContextRef context = nullptr;
  ASSERT_EQ(QDBeginCGContext(port, &context), noErr);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(XQVQuartzLiveObjectCount(), before + 1);

  // A refused begin clears its result, unlike a refused end, which leaves the variable as it was
  // (see wrong below). The first context stays open throughout.
  CGContextRef second = reinterpret_cast<CGContextRef>(0x1234);
  EXPECT_EQ(QDBeginCGContext(port, &second), paramErr);
  EXPECT_EQ(second, nullptr);

  CGContextRef wrong = reinterpret_cast<CGContextRef>(0x1234);
  EXPECT_EQ(QDEndCGContext(port, &wrong), paramErr);
  EXPECT_EQ(wrong, reinterpret_cast<CGContextRef>(0x1234));
  CGContextRef none = nullptr;
  EXPECT_EQ(QDEndCGContext(port, &none), paramErr);
  EXPECT_EQ(QDEndCGContext(port, nullptr), paramErr);

  ASSERT_EQ(QDEndCGContext(port, &context), noErr);
  EXPECT_EQ(context, nullptr);
  EXPECT_EQ(XQVQuartzLiveObjectCount(), before);

  // Closed, the port opens a new one.
  ASSERT_EQ(QDBeginCGContext(port, &context), noErr);
  // A successful end sets context to null, so the old value is kept here to try closing it twice.
  // The port only compares it with its open context, now null, and does not follow it.
  CGContextRef stale = context;
  ASSERT_EQ(QDEndCGContext(port, &context), noErr);
  EXPECT_EQ(QDEndCGContext(port, &stale), paramErr);
  DisposeGWorld(port);
}

TEST_F(QuickDrawPortTest, AContextBelongsToItsOwnPort) {
  GWorldPtr one = makePort(), two = makePort();
  CGContextRef context = nullptr;
  ASSERT_EQ(QDBeginCGContext(one, &context), noErr);
  // The refusal leaves both the variable and the context alone, so the right port can still close
  // it.
  EXPECT_EQ(QDEndCGContext(two, &context), paramErr);
  EXPECT_NE(context, nullptr);
  EXPECT_EQ(QDEndCGContext(one, &context), noErr);
  DisposeGWorld(one);
  DisposeGWorld(two);
}

TEST_F(QuickDrawPortTest, DisposingAPortClosesItsOpenContext) {
  GWorldPtr port = makePort();
  CGContextRef context = nullptr;
  ASSERT_EQ(QDBeginCGContext(port, &context), noErr);
  DisposeGWorld(port);
  // The variable still holds the old pointer, but the port is no longer in the table, so the call
  // is refused before the context is looked at.
  EXPECT_EQ(QDEndCGContext(port, &context), paramErr);
  // The live count at the end of the test shows the context went with the port.
}

TEST_F(QuickDrawPortTest, UnknownPortsAreRefused) {
  GWorldPtr disposed = makePort();
  DisposeGWorld(disposed);
  DisposeGWorld(disposed);  // ignored
  // A null, a made-up value and a handle that was once good all fail the same lookup.
  for (GrafPtr bad : {GrafPtr(nullptr), reinterpret_cast<GrafPtr>(0x1234), disposed}) {
    SCOPED_TRACE(static_cast<const void *>(bad));
    SetPort(bad);  // kept, but no context for it
    CGContextRef context = reinterpret_cast<CGContextRef>(0x1234);
    EXPECT_EQ(QDBeginCGContext(bad, &context), paramErr);
    EXPECT_EQ(context, nullptr);
    CGContextRef some = reinterpret_cast<CGContextRef>(0x1234);
    EXPECT_EQ(QDEndCGContext(bad, &some), paramErr);
    // The value is also the current port here, yet stays so: dispose() returns on an unknown
    // handle before it gets to the current port. TearDown resets it.
    DisposeGWorld(bad);
  }
  GWorldPtr port = makePort();
  // The port is a good one, so the refusal is due to the missing result pointer.
  EXPECT_EQ(QDBeginCGContext(port, nullptr), paramErr);
  DisposeGWorld(port);
}

}  // namespace
