// What the Core Foundation tests share: a fixture that checks every test gives
// back every object it made, a holder that releases, and text helpers.
#ifndef XQV_CF_TEST_SUPPORT_H
#define XQV_CF_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "CoreFoundation.h"

struct CFReleaser {
  void operator()(const void *object) const {
    if (object) CFRelease(object);
  }
};
template <class Ref>
using CFHolder = std::unique_ptr<std::remove_pointer_t<Ref>, CFReleaser>;

class CoreFoundationTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(XQVCFLiveObjectCount(), 0); }
};

inline CFHolder<CFStringRef> makeString(const std::u16string &units) {
  return CFHolder<CFStringRef>(
      CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar *>(units.data()), CFIndex(units.size())));
}

inline CFHolder<CFStringRef> makeUtf8(const std::string &text) {
  return CFHolder<CFStringRef>(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
}

inline std::u16string unitsOf(CFStringRef string) {
  std::u16string units(size_t(CFStringGetLength(string)), u'\0');
  CFStringGetCharacters(string, CFRange{0, CFIndex(units.size())}, reinterpret_cast<UniChar *>(units.data()));
  return units;
}

// URL text is ASCII, so its units are its bytes.
inline std::string urlText(CFURLRef url) {
  std::u16string units = unitsOf(CFURLGetString(url));
  return std::string(units.begin(), units.end());
}

#endif
