// The stand-in's own reading of URI references against a table of answers;
// where uriparser is built too, against uriparser's answers on the same table,
// so the two targets judge every URL alike.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "UriGrammar.h"
#ifdef XQV_WITH_URIPARSER
#include "UriSyntax.h"
#endif

namespace {

// The text is a C string, so a row cannot hold a NUL; that case has a test of its own below.
struct Syntax {
  const char *text;
  bool valid;
};

const Syntax kSyntax[] = {
    {"http://example.com/a%20b?q=1#top", true},
    {"file:///tmp/x.pdf", true},
    {"file://localhost/tmp/x.pdf", true},
    {"relative/path.pdf", true},
    {"?query-only", true},
    {"#frag", true},
    {"", true},
    {"urn:isbn:0451450523", true},
    {"mailto:a@b.c", true},
    {"http://user:pw@host:8080/p", true},
    {"http://host:/p", true},
    {"http://[::1]/", true},
    {"http://[::1]:80/", true},
    {"http://[2001:db8::7]/c=GB", true},
    {"http://[1:2:3:4:5:6:7:8]/", true},
    {"http://[::ffff:192.0.2.1]/", true},
    {"http://[v7.fe80::a+en1]/", true},
    {"http://192.0.2.16/", true},
    {"http://999.1.1.1/", true},
    {"//authority/only", true},
    {"/absolute/path", true},
    {"./a:b", true},
    {"a/b:c", true},
    {"x+y-z.w:rest", true},
    {"a?b?c#d?/", true},
    {"http://h/%41%7e", true},
    {"a b", false},
    {"http://exa mple.com/", false},
    {"file:///tmp/a b.pdf", false},
    {"100%", false},
    {"%zz", false},
    {"%4", false},
    {"http://[::1/", false},
    {"http://[1:2:3:4:5:6:7:8:9]/", false},
    {"http://[1::2::3]/", false},
    {"http://[12345::]/", false},
    {"http://[::1]x/", false},
    {"http://host:8a/", false},
    {"http://a@b@c/", false},
    {"http://example.com/<x>", false},
    {"caf\xC3\xA9", false},
    {"tab\there", false},
    {"a:b#c#d", false},
    {"1abc:x", false},
    {":nothing", false},
    {"back\\slash", false},
    {"quote\"d", false},
    {"{brace}", false},
    {"hat^", false},
    {"http://h/a|b", false},
};

// An empty resolved means that no answer is expected: the reference or the base is malformed, or
// the base has no scheme.
struct Resolution {
  const char *reference;
  const char *base;
  std::optional<std::string> resolved;
};

// The examples of RFC 3986, 5.4, and the cases this stand-in's URLs meet.
const char *const kBase = "http://a/b/c/d;p?q";
// For "../../../g" the base path "/b/c/d;p" first loses "d;p", two of the ".." take "c" and "b",
// and the third finds nothing left to take, which gives "/g". Dots after a "?" are query text and
// stay. For "x" on "urn:a:b" the path "a:b" has no slash, so the whole of it is replaced.
const Resolution kResolutions[] = {
    {"g:h", kBase, "g:h"},
    {"g", kBase, "http://a/b/c/g"},
    {"./g", kBase, "http://a/b/c/g"},
    {"g/", kBase, "http://a/b/c/g/"},
    {"/g", kBase, "http://a/g"},
    {"//g", kBase, "http://g"},
    {"?y", kBase, "http://a/b/c/d;p?y"},
    {"g?y", kBase, "http://a/b/c/g?y"},
    {"#s", kBase, "http://a/b/c/d;p?q#s"},
    {"g#s", kBase, "http://a/b/c/g#s"},
    {";x", kBase, "http://a/b/c/;x"},
    {"", kBase, "http://a/b/c/d;p?q"},
    {".", kBase, "http://a/b/c/"},
    {"./", kBase, "http://a/b/c/"},
    {"..", kBase, "http://a/b/"},
    {"../g", kBase, "http://a/b/g"},
    {"../..", kBase, "http://a/"},
    {"../../g", kBase, "http://a/g"},
    {"../../../g", kBase, "http://a/g"},
    {"/./g", kBase, "http://a/g"},
    {"/../g", kBase, "http://a/g"},
    {"g.", kBase, "http://a/b/c/g."},
    {"..g", kBase, "http://a/b/c/..g"},
    {"./../g", kBase, "http://a/b/g"},
    {"g/./h", kBase, "http://a/b/c/g/h"},
    {"g/../h", kBase, "http://a/b/c/h"},
    {"g;x=1/../y", kBase, "http://a/b/c/y"},
    {"g?y/./x", kBase, "http://a/b/c/g?y/./x"},
    {"http:g", kBase, "http:g"},
    {"sub/a%20b.pdf", "file:///tmp/dir/", "file:///tmp/dir/sub/a%20b.pdf"},
    {"x.pdf", "file:///tmp/dir/page.pdf", "file:///tmp/dir/x.pdf"},
    {"../x.pdf", "file:///tmp/dir/page.pdf", "file:///tmp/x.pdf"},
    {"x", "http://host", "http://host/x"},
    {"x", "urn:a:b", "urn:x"},
    {"x", "dir/", std::nullopt},
    {"a b", kBase, std::nullopt},
    {"g", "http://[::1/", std::nullopt},
};

TEST(UriGrammar, JudgesReferencesByTheirSyntax) {
  for (const Syntax &c : kSyntax) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cf::rfc3986::isUriReference(c.text), c.valid);
#ifdef XQV_WITH_URIPARSER
    // Both readings are held to the same column of the table, so where they part one of the two
    // checks fails; the label tells which.
    EXPECT_EQ(cf::isUriReference(c.text), c.valid) << "uriparser";
#endif
  }
}

TEST(UriGrammar, ResolvesReferencesAgainstTheirBase) {
  for (const Resolution &c : kResolutions) {
    SCOPED_TRACE(std::string(c.reference) + " against " + c.base);
    // The expected value is an optional, which keeps a refusal apart from an empty text.
    EXPECT_EQ(cf::rfc3986::resolveReference(c.reference, c.base), c.resolved);
#ifdef XQV_WITH_URIPARSER
    EXPECT_EQ(cf::resolveReference(c.reference, c.base), c.resolved) << "uriparser";
#endif
  }
}

TEST(UriGrammar, TextWithNulIsNoReference) {
  // The length of 3 keeps the NUL and the "b". Without it the string would end at "a", a valid
  // relative reference, and the test would ask about the wrong text.
  const std::string text("a\0b", 3);
  EXPECT_FALSE(cf::rfc3986::isUriReference(text));
#ifdef XQV_WITH_URIPARSER
  EXPECT_FALSE(cf::isUriReference(text));
#endif
}

}  // namespace
