// URLs: which text is a URL, file URLs of paths and back, appending
// components, and base URLs.
#include <unistd.h>

#include <cstring>
#include <string>

#include "CFTestSupport.h"

namespace {

using CFURLTest = CoreFoundationTest;

// The holder of the string gives up its reference on return, so the URL must not depend on the
// caller's string. The result may be null, which callers test for.
CFHolder<CFURLRef> urlFrom(const std::string &text, CFURLRef base = nullptr) {
  CFHolder<CFStringRef> string = makeUtf8(text);
  return CFHolder<CFURLRef>(CFURLCreateWithString(nullptr, string.get(), base));
}

// The path goes over by pointer and byte count, so bytes outside ASCII count one each and the
// length leaves out the terminator.
CFHolder<CFURLRef> fileUrl(const std::string &path, bool isDirectory) {
  return CFHolder<CFURLRef>(CFURLCreateFromFileSystemRepresentation(
      nullptr, reinterpret_cast<const uint8_t *>(path.data()), CFIndex(path.size()), isDirectory));
}

// The URL's path, or "<none>".
std::string pathOf(CFURLRef url, bool resolve = true) {
  uint8_t buffer[1024];
  if (!CFURLGetFileSystemRepresentation(url, resolve, buffer, sizeof buffer)) return "<none>";
  return reinterpret_cast<const char *>(buffer);
}

TEST_F(CFURLTest, CreateWithStringAcceptsOnlyUriReferences) {
  struct Case {
    const char *text;
    bool valid;
  };
  const Case cases[] = {
      {"http://example.com/a%20b?q=1#top", true},
      {"file:///tmp/x.pdf", true},
      {"file://localhost/tmp/x.pdf", true},
      {"relative/path.pdf", true},
      {"?query-only", true},
      {"urn:isbn:0451450523", true},
      {"a b", false},
      {"http://exa mple.com/", false},
      {"file:///tmp/a b.pdf", false},
      {"100%", false},
      {"%zz", false},
      {"http://[::1/", false},
      {"http://example.com/<x>", false},
      {"caf\xC3\xA9", false},
      {"tab\there", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    CFHolder<CFURLRef> url = urlFrom(c.text);
    // Whether a URL was made is compared with the expected answer, and a mismatch ends the test at
    // once. An accepted text must then come back byte for byte, with no escape or letter
    // rewritten.
    ASSERT_EQ(url != nullptr, c.valid);
    if (url) {
      EXPECT_EQ(urlText(url.get()), c.text);
    }
  }
}

TEST_F(CFURLTest, TextWithNulIsNoUrl) {
  CFHolder<CFStringRef> string = makeString(std::u16string(u"file:///a\0b", 11));
  EXPECT_EQ(CFURLCreateWithString(nullptr, string.get(), nullptr), nullptr);
}

TEST_F(CFURLTest, PathsBecomePercentEncodedFileUrlsAndComeBack) {
  struct Case {
    const char *path;
    bool isDirectory;
    const char *url;
    // It differs from path only for "/tmp/dir", which gains the slash that marks a directory.
    const char *pathBack;
  };
  // A literal "%" becomes "%25", so decoding gives back the same name. The byte FF is no UTF-8,
  // yet it is encoded as it stands, because a path is bytes rather than text. A directory's path
  // ends in exactly one slash whether or not the caller wrote it, and "/" gains no second one.
  const Case cases[] = {
      {"/tmp/a b.pdf", false, "file:///tmp/a%20b.pdf", "/tmp/a b.pdf"},
      {"/tmp/caf\xC3\xA9", false, "file:///tmp/caf%C3%A9", "/tmp/caf\xC3\xA9"},
      {"/tmp/100%", false, "file:///tmp/100%25", "/tmp/100%"},
      {"/tmp/q?#[]", false, "file:///tmp/q%3F%23%5B%5D", "/tmp/q?#[]"},
      {"/x/-._~!$&'()*+,;=:@", false, "file:///x/-._~!$&'()*+,;=:@", "/x/-._~!$&'()*+,;=:@"},
      {"/tmp/dir", true, "file:///tmp/dir/", "/tmp/dir/"},
      {"/tmp/dir/", true, "file:///tmp/dir/", "/tmp/dir/"},
      {"/", true, "file:///", "/"},
      {"/\x01\x7F\xFF", false, "file:///%01%7F%FF", "/\x01\x7F\xFF"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    CFHolder<CFURLRef> url = fileUrl(c.path, c.isDirectory);
    ASSERT_TRUE(url);
    EXPECT_EQ(urlText(url.get()), c.url);
    EXPECT_EQ(pathOf(url.get()), c.pathBack);
  }
}

TEST_F(CFURLTest, RelativePathsAreTakenFromTheWorkingDirectory) {
  char cwd[1024];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  CFHolder<CFURLRef> url = fileUrl("doc.pdf", false);
  ASSERT_TRUE(url);
  // The root directory already ends in a slash, so the separator is left out there: "/" gives
  // "/doc.pdf", "/home" gives "/home/doc.pdf".
  std::string expected = std::string(cwd) + (std::strcmp(cwd, "/") == 0 ? "" : "/") + "doc.pdf";
  EXPECT_EQ(pathOf(url.get()), expected);
}

TEST_F(CFURLTest, APathEndsAtItsNulOrItsLength) {
  // The array holds 14 bytes: eight of path, a NUL, "junk" and the closing NUL. The first call
  // passes all 14 and must stop at the inner NUL; the second passes 6 and must stop at "/tmp/a",
  // where no NUL stands.
  const char path[] = "/tmp/abc\0junk";
  CFHolder<CFURLRef> whole(
      CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t *>(path), sizeof path, false));
  CFHolder<CFURLRef> part(
      CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t *>(path), 6, false));
  ASSERT_TRUE(whole && part);
  EXPECT_EQ(urlText(whole.get()), "file:///tmp/abc");
  EXPECT_EQ(urlText(part.get()), "file:///tmp/a");
  // An empty path, by a length of zero or by a NUL in first place, makes no URL; it does not stand
  // for the working directory.
  EXPECT_EQ(CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t *>(path), 0, false),
            nullptr);
  EXPECT_EQ(CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t *>(""), 1, false),
            nullptr);
}

TEST_F(CFURLTest, AppendingPercentEncodesTheComponent) {
  struct Case {
    const char *base;
    std::u16string component;
    bool isDirectory;
    const char *expected;
  };
  // A component is one name, so the slash in "x/y" becomes "%2F" and adds no level. A base without
  // a closing slash gets one instead of losing its last segment, and the new name goes into the
  // path, ahead of any query and fragment.
  const Case cases[] = {
      {"file:///tmp/", u"a b.pdf", false, "file:///tmp/a%20b.pdf"},
      {"file:///tmp/", u"100%", false, "file:///tmp/100%25"},
      {"file:///tmp/", u"x/y", false, "file:///tmp/x%2Fy"},
      {"file:///tmp/", u"caf\u00E9", false, "file:///tmp/caf%C3%A9"},
      {"file:///tmp/", u"sub", true, "file:///tmp/sub/"},
      {"file:///tmp", u"x", false, "file:///tmp/x"},
      {"http://host", u"x", false, "http://host/x"},
      {"http://host/p?q=1#f", u"c", false, "http://host/p/c?q=1#f"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expected);
    CFHolder<CFURLRef> base = urlFrom(c.base);
    CFHolder<CFStringRef> component = makeString(c.component);
    CFHolder<CFURLRef> url(CFURLCreateCopyAppendingPathComponent(nullptr, base.get(), component.get(), c.isDirectory));
    ASSERT_TRUE(url);
    EXPECT_EQ(urlText(url.get()), c.expected);
  }
}

// The directory is already encoded when the component is added. Encoding the whole again would
// turn its "%20" into "%2520", and the path would not come back as written.
TEST_F(CFURLTest, AppendedPathComesBackDecoded) {
  CFHolder<CFURLRef> directory = fileUrl("/tmp/my docs", true);
  CFHolder<CFStringRef> component = makeUtf8("r\xC3\xA9sum\xC3\xA9 100%.pdf");
  CFHolder<CFURLRef> url(CFURLCreateCopyAppendingPathComponent(nullptr, directory.get(), component.get(), false));
  EXPECT_EQ(pathOf(url.get()), "/tmp/my docs/r\xC3\xA9sum\xC3\xA9 100%.pdf");
}

TEST_F(CFURLTest, AppendingNeedsAComponentWithUtf8) {
  CFHolder<CFURLRef> base = urlFrom("file:///tmp/");
  // The second text ends in half a surrogate pair, which has no UTF-8 form to encode.
  for (const std::u16string &bad : {std::u16string(), std::u16string(u"a\xD800")}) {
    CFHolder<CFStringRef> component = makeString(bad);
    EXPECT_EQ(CFURLCreateCopyAppendingPathComponent(nullptr, base.get(), component.get(), false), nullptr);
  }
}

TEST_F(CFURLTest, FileSystemRepresentationOnlyForFileUrls) {
  struct Case {
    const char *url;
    const char *path;
  };
  const Case cases[] = {
      {"file:///a%20b", "/a b"},
      {"file://localhost/x", "/x"},
      {"FILE://LocalHost/x", "/x"},
      {"file:/x", "/x"},
      {"file:///x?query#fragment", "/x"},
      {"http://host/x", "<none>"},
      {"file://otherhost/x", "<none>"},
      {"file://localhost", "<none>"},
      {"file:relative", "<none>"},
      {"file:///a%00b", "<none>"},
      {"file:///a%2Fb", "<none>"},
      {"file:///a%2f..%2F..%2Fetc", "<none>"},
      {"relative/x", "<none>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.url);
    CFHolder<CFURLRef> url = urlFrom(c.url);
    ASSERT_TRUE(url);
    EXPECT_EQ(pathOf(url.get()), c.path);
  }
}

TEST_F(CFURLTest, FileSystemRepresentationNeedsRoomForItsNul) {
  CFHolder<CFURLRef> url = urlFrom("file:///abc");
  uint8_t buffer[8];
  // "/abc" is four bytes and its NUL the fifth, so 4 is just too small and 5 just enough.
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(url.get(), true, buffer, 4));
  EXPECT_TRUE(CFURLGetFileSystemRepresentation(url.get(), true, buffer, 5));
  EXPECT_STREQ(reinterpret_cast<const char *>(buffer), "/abc");
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(url.get(), true, buffer, 0));
}

TEST_F(CFURLTest, RelativeUrlsResolveAgainstTheirBaseWhenAsked) {
  CFHolder<CFURLRef> base = urlFrom("file:///tmp/dir/");
  CFHolder<CFURLRef> url = urlFrom("sub/a%20b.pdf", base.get());
  ASSERT_TRUE(url);
  EXPECT_EQ(urlText(url.get()), "sub/a%20b.pdf");
  EXPECT_EQ(pathOf(url.get(), true), "/tmp/dir/sub/a b.pdf");
  // Unresolved, the text has no file scheme of its own, so there is no path to give.
  EXPECT_EQ(pathOf(url.get(), false), "<none>");

  CFHolder<CFStringRef> component = makeUtf8("c");
  CFHolder<CFURLRef> appended(CFURLCreateCopyAppendingPathComponent(nullptr, url.get(), component.get(), false));
  // Appending goes below "a b.pdf", where resolving "c" as a reference would have replaced that
  // segment.
  EXPECT_EQ(pathOf(appended.get(), true), "/tmp/dir/sub/a b.pdf/c");

  // The URL keeps its base alive.
  CFURLRef baseRef = base.get();
  // Only the test's own reference goes here; baseRef stays usable because the URLs made from the
  // base hold theirs.
  base.reset();
  EXPECT_EQ(pathOf(url.get(), true), "/tmp/dir/sub/a b.pdf");
  // Two holders are expected now, url and the URL appended to it, so appended must still be alive
  // at this point.
  EXPECT_EQ(CFGetRetainCount(baseRef), 2);

  // A base without a scheme cannot make the reference absolute, so even a resolved path is
  // refused.
  CFHolder<CFURLRef> relativeBase = urlFrom("dir/");
  CFHolder<CFURLRef> onRelative = urlFrom("x", relativeBase.get());
  EXPECT_EQ(pathOf(onRelative.get(), true), "<none>");
}

TEST_F(CFURLTest, TheStringIsLentByTheUrl) {
  // Counted before the first object is made, so that the last line can show that every one was
  // freed.
  CFIndex before = XQVCFLiveObjectCount();
  // Taken out of its holder so that the test chooses the moment the URL dies.
  CFURLRef url = fileUrl("/tmp/x", false).release();
  CFStringRef text = CFURLGetString(url);
  ASSERT_NE(text, nullptr);
  // The same string comes back each time and its count stays at one: the getter passes no
  // reference on, and the caller has none to release.
  EXPECT_EQ(CFURLGetString(url), text);
  EXPECT_EQ(CFGetRetainCount(text), 1);
  // A caller that wants the text longer retains it.
  CFRetain(text);
  // From here the text lives by the test's retain alone.
  CFRelease(url);
  EXPECT_EQ(CFStringGetLength(text), CFIndex(std::strlen("file:///tmp/x")));
  CFRelease(text);
  EXPECT_EQ(XQVCFLiveObjectCount(), before);
}

}  // namespace
