// What the Quartz tests share: a fixture that checks every test gives back
// every object it made, holders that release, the fixture files, small PDFs
// made on the spot with qpdf, and text helpers.
#ifndef XQV_QUARTZ_TEST_SUPPORT_H
#define XQV_QUARTZ_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include "CoreGraphics.h"
#include "FixtureValues.h"

namespace quartz_test {

// Every test ends with nothing of Quartz or Core Foundation left alive: the
// holders below have gone out of scope by TearDown.
class QuartzTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(XQVQuartzLiveObjectCount(), 0u);
    EXPECT_EQ(XQVCFLiveObjectCount(), 0);
  }
};

template <class Param>
class QuartzParamTest : public QuartzTest, public ::testing::WithParamInterface<Param> {};

template <class Ref, void (*Release)(Ref)>
struct Releaser {
  void operator()(std::remove_pointer_t<Ref> *ref) const {
    if (ref) Release(ref);
  }
};
template <class Ref, void (*Release)(Ref)>
using Holder = std::unique_ptr<std::remove_pointer_t<Ref>, Releaser<Ref, Release>>;

using DocumentHolder = Holder<CGPDFDocumentRef, CGPDFDocumentRelease>;
using ProviderHolder = Holder<CGDataProviderRef, CGDataProviderRelease>;
using ContextHolder = Holder<CGContextRef, CGContextRelease>;

inline void releaseCF(CFTypeRef object) { CFRelease(object); }
template <class Ref>
using CFHolder = std::unique_ptr<std::remove_pointer_t<Ref>, Releaser<CFTypeRef, releaseCF>>;

inline std::string fixturePath(std::string_view name) { return std::string(XQV_FIXTURE_DIR "/") + std::string(name); }

inline bool fileExists(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The fixtures are made at build time; a test without them is not run.
#define REQUIRE_FIXTURES()                                                          \
  do {                                                                              \
    if (!quartz_test::fileExists(quartz_test::fixturePath(fixtures::kBasic)))        \
      GTEST_SKIP() << "fixture PDFs missing in " XQV_FIXTURE_DIR;                    \
  } while (0)

inline CFHolder<CFURLRef> fileURL(const std::string &path) {
  return CFHolder<CFURLRef>(CFURLCreateFromFileSystemRepresentation(
      nullptr, reinterpret_cast<const uint8_t *>(path.data()), static_cast<CFIndex>(path.size()), false));
}

inline CFHolder<CFURLRef> urlFromText(const char *text) {
  CFHolder<CFStringRef> string(CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8));
  return CFHolder<CFURLRef>(CFURLCreateWithString(nullptr, string.get(), nullptr));
}

// Through a provider that reads the file: the way that needs no URL.
inline DocumentHolder openFile(const std::string &path) {
  ProviderHolder provider(CGDataProviderCreateWithFilename(path.c_str()));
  return DocumentHolder(CGPDFDocumentCreateWithProvider(provider.get()));
}

inline DocumentHolder openFixture(std::string_view name) { return openFile(fixturePath(name)); }

// The document copies the bytes: the provider over them may go at once.
inline DocumentHolder openBytes(const std::string &bytes) {
  ProviderHolder provider(CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr));
  return DocumentHolder(CGPDFDocumentCreateWithProvider(provider.get()));
}

// A one-page PDF written by qpdf after build() has filled its catalog (the
// page is given too); deterministic bytes.
inline std::string makePdf(const std::function<void(QPDF &, QPDFObjectHandle catalog, QPDFObjectHandle page)> &build,
                           const std::function<void(QPDFWriter &)> &configure = nullptr) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 100 100] >>"));
  pdf.addPage(page, false);
  build(pdf, pdf.getRoot(), page);
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setStaticID(true);
  writer.setStreamDataMode(qpdf_s_preserve);
  if (configure) configure(writer);
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char *>(buffer->getBuffer()), buffer->getSize());
}

// data compressed with Flate, by qpdf.
inline std::string flate(const std::string &data) {
  Pl_Buffer buffer("flate");
  Pl_Flate deflate("flate", &buffer, Pl_Flate::a_deflate);
  deflate.write(reinterpret_cast<const unsigned char *>(data.data()), data.size());
  deflate.finish();
  auto bytes = buffer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char *>(bytes->getBuffer()), bytes->getSize());
}

inline std::u16string unitsOf(CFStringRef string) {
  std::u16string units(static_cast<size_t>(CFStringGetLength(string)), u'\0');
  if (!units.empty())
    CFStringGetCharacters(string, CFRange{0, static_cast<CFIndex>(units.size())}, reinterpret_cast<UniChar *>(&units[0]));
  return units;
}

// UTF-8 to UTF-16 by qpdf, which shares no code with the reader under test.
inline std::u16string utf16Of(std::string_view utf8) {
  std::string big = QUtil::utf8_to_utf16(std::string(utf8));  // FE FF, then big-endian units
  std::u16string units;
  for (size_t i = 2; i + 1 < big.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(big[i]) << 8 | static_cast<unsigned char>(big[i + 1])));
  return units;
}

inline std::string bytesOf(CFDataRef data) {
  return std::string(reinterpret_cast<const char *>(CFDataGetBytePtr(data)), static_cast<size_t>(CFDataGetLength(data)));
}

inline std::string bytesOf(CGPDFStringRef string) {
  return std::string(reinterpret_cast<const char *>(CGPDFStringGetBytePtr(string)), CGPDFStringGetLength(string));
}

// The catalog's /XQVTest dictionary of basic.pdf, borrowed from document.
inline CGPDFDictionaryRef testDictionary(CGPDFDocumentRef document) {
  CGPDFDictionaryRef dictionary = nullptr;
  CGPDFDictionaryGetDictionary(CGPDFDocumentGetCatalog(document), std::string(fixtures::kXQVTestKey).c_str(),
                               &dictionary);
  return dictionary;
}

}  // namespace quartz_test

#endif
