// xqv text on small PDFs made here, each showing one way text is written:
// every route from a font's codes to characters, the spacing that makes or
// does not make a word break, accents over letters, lines by baseline,
// columns and tables, text in forms and appearances, the layout kept, the
// words as JSON, where the text goes, and what a code of no character, a
// bad option, a page of millions of characters or many files give.
#include <string>
#include <vector>

#include "Json.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

// The dictionary entries may be empty. /Length counts the data alone: the newline put before
// endstream is outside it, so data "abc" gives /Length 3. Data may hold binary bytes, since its
// size comes from the string and not from a terminator.
std::string streamObject(const std::string &dictionary, const std::string &data) {
  return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// One page of 300 x 200 with its content, the font F1 (object 4), and the
// objects after them (numbered from 6).
std::string onePage(const std::string &font, const std::string &content, const std::vector<std::string> &more = {},
                    const std::string &pageExtra = "", const std::string &resourcesExtra = "") {
  // An object's number is its place in this list counted from 1, and the references in the strings
  // are written by hand to match. The page is object 3 and its content object 5. Putting anything
  // in front of these five shifts the numbers and breaks the references here and in the tests.
  // pageExtra goes into the page's dictionary, resourcesExtra into its /Resources.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 4 0 R >> " + resourcesExtra +
          " >> /Contents 5 0 R " + pageExtra + " >>",
      font,
      streamObject("", content),
  };
  // Appended last, so more[0] is object 6, more[1] is object 7, and so on; the callers' fonts and
  // forms refer to them by those numbers.
  objects.insert(objects.end(), more.begin(), more.end());
  return fixtures::plain::plainPdfOf(objects);
}

// One of the standard 14 fonts, given without /Widths or an embedded program, so positions rest on
// Helvetica's known metrics. The spacing cases and the box in WordsAsJson depend on them.
const char kHelvetica[] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// Text at size 10 with its baseline starting at (20, 100). The operators passed in run inside the
// text object, so a Td among them counts from that point: "40 0 Td" goes to x = 60.
std::string shown(const std::string &strings) { return "BT /F1 10 Tf 20 100 Td " + strings + " ET"; }

// Runs xqv text on a PDF given as a string and hands back its output without the page ending, so
// that the tables below can hold just the text they expect. Exit code 0 is checked on the way;
// tests that expect a failure call run themselves.
class XqvText : public XqvTest {
 protected:
  // The text of the page, without the form feed and blank line that end it.
  std::string textOf(const std::string &pdf, std::vector<std::string> options = {}) {
    // The name is the same for each call, so a later PDF replaces an earlier one in the same test.
    // CodesOfNoCharacterAreReplacementsCountedOnce expects this name in the message.
    const std::string file = write("t.pdf", pdf);
    std::vector<std::string> args = {"text", file};
    args.insert(args.end(), options.begin(), options.end());
    const RunResult r = run(args);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a string cannot do. The output is still compared by the caller after a failure here.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Kept so that a test can look at standard error after it has compared the text.
    last = r;
    std::string out = r.out;
    // The form feed has to go first, as it stands after the newlines: "one\n\n\f" becomes
    // "one\n\n" and then "one". Only one is taken, so an extra form feed would still show in the
    // comparison.
    if (!out.empty() && out.back() == '\f') out.pop_back();
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // The result of the latest textOf call; direct calls of run do not change it.
  RunResult last;
};

// A ToUnicode CMap's stream object of these mappings.
std::string toUnicode(const std::string &codespace, const std::string &mappings) {
  // The codespace is written as one range with a fixed count of 1, while the mappings bring their
  // own operators and counts. A font with codes of two lengths therefore puts a second
  // begincodespacerange section at the start of its mappings.
  return streamObject("", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n1 begincodespacerange " +
                              codespace + " endcodespacerange\n" + mappings + "\nendcmap end end");
}

// Each case draws a few codes in one font and compares the UTF-8 that comes out. Where two sources
// apply, the case shows which wins: with WinAnsi and a ToUnicode that maps only 0x41 to U+007A,
// "AB" reads as "zB", because B has no entry and falls back to the encoding.
TEST_F(XqvText, EveryRouteFromCodesToCharacters) {
  // A Type 1 program whose clear text gives code 65 the name bullet and 66 the name Omega. The
  // three bytes after eexec are its binary portion: the case below declares them as /Length2 3 and
  // takes them off the size for /Length1.
  const std::string type1Program =
      "%!PS-AdobeFont-1.0: Test\n/FontName /Test def\n/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
      "dup 65 /bullet put\ndup 66 /Omega put\nreadonly def\ncurrentdict end\ncurrentfile eexec\n\x80\x81\x82";
  // Some expected strings are split in two, as in "\x82" "b". A hex escape in C++ runs on over
  // every hex digit that follows, so an unsplit b would become part of the byte.
  const struct {
    const char *what;
    std::string font, strings, expected;
    // The first one is object 6, since the content stream takes 5. Cases that need no further
    // objects leave this out.
    std::vector<std::string> more = {};  // the objects after the font
  } cases[] = {
      {"WinAnsi", kHelvetica, "(caf\\351 \\200) Tj", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"MacRoman", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /MacRomanEncoding >>",
       "(\\216t\\216) Tj", "\xC3\xA9t\xC3\xA9"},
      {"the standard encoding, built in", "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>",
       "(it\\047s \\252x\\272) Tj", "it\xE2\x80\x99s \xE2\x80\x9Cx\xE2\x80\x9D"},
      {"Symbol's own", "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>", "(abg) Tj",
       "\xCE\xB1\xCE\xB2\xCE\xB3"},
      {"ZapfDingbats' own", "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>", "(\\064) Tj",
       "\xE2\x9C\x94"},
      {"Differences: listed names, uniXXXX, uXXXXX, a ligature's parts, a suffix",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /BaseEncoding /WinAnsiEncoding "
       "/Differences [65 /Euro /uni263A /u1F600 /f_f_i /A.sc] >> >>",
       "(ABCDE) Tj", "\xE2\x82\xAC\xE2\x98\xBA\xF0\x9F\x98\x80" "ffiA"},
      {"a code of a name not listed is the character of its number, as pdftotext reads it",
       "<< /Type /Font /Subtype /Type1 /BaseFont /CMSY10 /Encoding << /Differences [104 /angbracketleft] >> >>",
       "(h) Tj", "h"},
      {"a glyph name's ligature as letters",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences [1 /fi /fl] >> >>",
       "(\\001rst \\002ow) Tj", "first flow"},
      {"ToUnicode bfchar, a character's ligature kept",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 6 0 R >>", "(\\001\\002) Tj",
       "Hi\xEF\xAC\x81", {toUnicode("<00> <FF>", "2 beginbfchar <01> <00480069> <02> <FB01> endbfchar")}},
      {"ToUnicode bfrange from a start, and with an array",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 6 0 R >>", "(ABC\\001\\002) Tj",
       "abcX\xF0\x9F\x98\x80",
       {toUnicode("<00> <FF>", "2 beginbfrange <41> <43> <0061> <01> <02> [<0058> <D83DDE00>] endbfrange")}},
      {"ToUnicode over the encoding, for the codes it gives",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding /ToUnicode 6 0 R >>",
       "(AB) Tj", "zB", {toUnicode("<00> <FF>", "1 beginbfchar <41> <007A> endbfchar")}},
      {"a Type 1 program's own encoding",
       "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Test /FontDescriptor 6 0 R >>", "(AB) Tj",
       "\xE2\x80\xA2\xE2\x84\xA6",  // the glyph list's Omega is the ohm sign
       {"<< /Type /FontDescriptor /FontName /ABCDEF+Test /Flags 4 /FontFile 7 0 R >>",
        streamObject("/Length1 " + std::to_string(type1Program.size() - 3) + " /Length2 3 /Length3 0", type1Program)}},
      {"Identity-H with ToUnicode, two-byte codes",
       "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [6 0 R] /ToUnicode 7 0 R >>",
       "<00010002> Tj", "\xD0\x96\xD0\xB4",
       {"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry (Adobe) /Ordering "
        "(Identity) /Supplement 0 >> /W [1 [500 500]] >>",
        toUnicode("<0000> <FFFF>", "2 beginbfchar <0001> <0416> <0002> <0434> endbfchar")}},
      {"an embedded CMap of one- and two-byte codes",
       "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding 7 0 R /DescendantFonts [6 0 R] /ToUnicode 8 0 R >>",
       "<41 8140 42> Tj", "a\xE3\x81\x82" "b",
       {"<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X /CIDSystemInfo << /Registry (Adobe) /Ordering "
        "(Identity) /Supplement 0 >> /DW 1000 >>",
        streamObject("/Type /CMap", "begincmap 2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange "
                                    "1 begincidrange <00> <80> 0 endcidrange 1 begincidchar <8140> 500 endcidchar endcmap"),
        toUnicode("<00> <80>",
                  "1 begincodespacerange <8140> <9FFC> endcodespacerange 2 beginbfchar <41> <0061> <42> <0062> "
                  "endbfchar 1 beginbfchar <8140> <3042> endbfchar")}},
      {"string escapes", kHelvetica, "(a\\(b\\)c\\\\d\\101\\\nB) Tj", "a(b)c\\dAB"},
  };
  // A mismatch does not end the loop, so one run reports each failing route by its name.
  for (const auto &c : cases) EXPECT_EQ(textOf(onePage(c.font, shown(c.strings), c.more)), c.expected) << c.what;
}

// The font has no ToUnicode, so its text has to come from the CMap named in /Encoding together
// with the Japan1 collection named in the descendant font.
TEST_F(XqvText, APredefinedCMapThroughItsCharacterCollection) {
  // The test depends on a file of the machine it runs on. The path is fixed, so CMaps installed in
  // another folder skip the test as well.
  if (fileBytes("/usr/share/poppler/cMap/Adobe-Japan1/90ms-RKSJ-H").empty())
    GTEST_SKIP() << "poppler-data's CMaps are not installed";
  // Five bytes that must split into three codes, 82A0, 82A2 and 41: the spaces in a hex string
  // mean nothing, so the lengths come from the CMap alone.
  const std::string pdf = onePage(
      "<< /Type /Font /Subtype /Type0 /BaseFont /MS-Mincho /Encoding /90ms-RKSJ-H /DescendantFonts [6 0 R] >>",
      shown("<82A0 82A2 41> Tj"),
      {"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /MS-Mincho /CIDSystemInfo << /Registry (Adobe) /Ordering "
       "(Japan1) /Supplement 2 >> >>"});
  // 0x82A0 and 0x82A2 are hiragana a and i in Shift-JIS; 0x41 is a one-byte A.
  EXPECT_EQ(textOf(pdf), "\xE3\x81\x82\xE3\x81\x84" "A");
}

// Codes 1 and 2 get glyph names that stand for no character. Unlike the unlisted name at code 104
// above, which reads as "h", these numbers are control codes and give no letter to fall back on.
TEST_F(XqvText, CodesOfNoCharacterAreReplacementsCountedOnce) {
  const std::string pdf = onePage(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences [1 /g17 /g18] >> >>",
      shown("(\\001A\\002) Tj (\\001) Tj"));
  // Each code of no character leaves one U+FFFD in its place, so the text keeps its length: 1, A,
  // 2 and then 1 again.
  EXPECT_EQ(textOf(pdf), "\xEF\xBF\xBD" "A\xEF\xBF\xBD\xEF\xBF\xBD");
  // One line for the whole file, counting uses and not distinct codes: code 1 is shown twice and
  // code 2 once, which makes 3. It reads the run made by textOf above, so it has to come after it.
  EXPECT_EQ(last.errLines(), (std::vector<std::string>{
                                 "xqv: " + scratch.file("t.pdf") + ": 3 codes map to no character (given as U+FFFD)"}));
}

// A number in a TJ array is subtracted in thousandths of the font size. At size 10, -20 opens a
// gap of 0.2 points and the word stays whole, while -300 opens 3 points, more than Helvetica's
// space of 2.78, and parts the words. In "[(u) 450 (\\250)]" the u is 5.56 wide and the pen goes
// back 4.5, so the 3.33 wide dieresis runs from 1.06 to 4.39, over the u.
TEST_F(XqvText, SpacingMakesWordBreaksOrNot) {
  const struct {
    const char *what;
    std::string strings, expected;
  } cases[] = {
      {"a kern inside a word", "[(Hel) -20 (lo)] TJ", "Hello"},
      {"a wide adjustment parts words", "[(Hello) -300 (world)] TJ", "Hello world"},
      {"a space character", "(a b) Tj", "a b"},
      {"word spacing widens the space", "20 Tw (a b) Tj", "a b"},
      {"character spacing spreads letters apart", "4 Tc (abc) Tj", "a b c"},
      {"strings shown one after the other", "(foo) Tj (bar) Tj", "foobar"},
      {"a move along the line", "(foo) Tj 40 0 Td (bar) Tj", "foo bar"},
      {"a move back over the word", "60 0 Td (foo) Tj -50 0 Td (bar) Tj", "bar foo"},
      {"horizontal scaling moves the next string", "50 Tz (foo) Tj 100 Tz (bar) Tj", "foobar"},
      {"text drawn twice to look bold is read once", "(Bold) Tj 0.2 0 Td (Bold) Tj", "Bold"},
      {"an accent drawn over the letter after it", "[(f\\250) 400 (ur)] TJ", "f\xC3\xBCr"},
      {"an accent drawn back over the letter before it", "[(u) 450 (\\250)] TJ", "\xC3\xBC"},
      {"a letter of no composed form keeps the combining mark", "[(q) 450 (\\250)] TJ", "q\xCC\x88"},
      {"a caret beside a letter stays", "(a^b) Tj", "a^b"},
  };
  for (const auto &c : cases) EXPECT_EQ(textOf(onePage(kHelvetica, shown(c.strings))), c.expected) << c.what;
}

TEST_F(XqvText, LinesByBaselineColumnsAndTables) {
  const struct {
    // The content here is the whole stream, without shown, because the cases choose their own
    // starting points. In the last one the second word lands at x = 420 on a page 300 wide.
    const char *what;
    std::string content, expected;
  } cases[] = {
      {"lines shown bottom first read top down",
       "BT /F1 10 Tf 20 50 Td (second) Tj 0 12 Td (first) Tj ET", "first\nsecond"},
      {"T* and ' move to the next line by the leading",
       "BT /F1 10 Tf 12 TL 20 150 Td (one) Tj T* (two) Tj (three) ' ET", "one\ntwo\nthree"},
      {"a superscript stays on its line", "BT /F1 10 Tf 20 100 Td (x) Tj 3 Ts (2) Tj 0 Ts ( y) Tj ET", "x2 y"},
      {"two columns, shown row by row, read column by column",
       "BT /F1 10 Tf 12 TL 10 150 Td (left column line one) Tj 150 0 Td (right column line one) Tj -150 -12 Td "
       "(left column line two) Tj 150 0 Td (right column line two) Tj ET",
       "left column line one\nleft column line two\n\nright column line one\nright column line two"},
      {"a table of narrow columns, read row by row",
       "BT /F1 10 Tf 10 150 Td (a1) Tj 60 0 Td (b1) Tj 60 0 Td (c1) Tj -120 -12 Td (a2) Tj 60 0 Td (b2) Tj 60 0 Td "
       "(c2) Tj ET",
       "a1 b1 c1\na2 b2 c2"},
      {"a paragraph apart from the one above",
       "BT /F1 10 Tf 20 150 Td (one) Tj 0 -12 Td (two) Tj 0 -30 Td (three) Tj ET", "one\ntwo\n\nthree"},
      {"a word hyphenated at the line's end joined",
       "BT /F1 10 Tf 20 150 Td (a docu-) Tj 0 -12 Td (ment here) Tj ET", "a document\nhere"},
      {"a hyphen after no letter stays", "BT /F1 10 Tf 20 150 Td (a 1-) Tj 0 -12 Td (2 b) Tj ET", "a 1-\n2 b"},
      {"text off the page is not read", "BT /F1 10 Tf 20 100 Td (in) Tj 400 0 Td (out) Tj ET", "in"},
  };
  for (const auto &c : cases) EXPECT_EQ(textOf(onePage(kHelvetica, c.content)), c.expected) << c.what;
}

// The Tm matrices turn the text a quarter left, a quarter right and by half, then mirror it, and
// end with plain text.
TEST_F(XqvText, RotatedAndMirroredTextIsReadWithoutFailing) {
  const std::string content =
      "BT /F1 10 Tf 0 1 -1 0 100 20 Tm (upwards) Tj 0 -1 1 0 150 180 Tm (downwards) Tj -1 0 0 -1 250 50 Tm "
      "(upside) Tj -1 0 0 1 250 150 Tm (mirror) Tj 1 0 0 1 20 100 Tm (upright) Tj ET";
  const std::string text = textOf(onePage(kHelvetica, content));
  // Found at offset 0, so the upright text comes first although it is drawn last.
  EXPECT_EQ(text.find("upright"), 0u) << text;
  // The turned words must come out whole, in whatever order. The mirrored word is not looked for;
  // for it the test asks only that the run succeeds, which textOf checks.
  for (const char *word : {"upwards", "downwards", "upside"}) EXPECT_NE(text.find(word), std::string::npos) << word;
}

// Objects 6 to 9 are the form, the annotation, the form's own font and the annotation's
// appearance. The form draws itself again through /Me, so reading has to stop the recursion, and
// its text is expected once.
TEST_F(XqvText, FormsAndAppearancesAreReadWithThePage) {
  const std::string pdf = onePage(
      kHelvetica, "q 1 0 0 1 0 -20 cm /Fm Do Q BT /F1 10 Tf 20 150 Td (page) Tj ET",
      {streamObject("/Type /XObject /Subtype /Form /BBox [0 0 300 200] /Resources << /Font << /F2 8 0 R >> "
                    "/XObject << /Me 6 0 R >> >>",
                    "BT /F2 10 Tf 20 150 Td (form) Tj ET /Me Do"),
       "<< /Type /Annot /Subtype /FreeText /Rect [20 40 120 60] /AP << /N 9 0 R >> >>",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
       streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources << /Font << /F1 4 0 R >> >>",
                    "BT /F1 10 Tf 2 5 Td (note) Tj ET")},
      "/Annots [7 0 R]", "/XObject << /Fm 6 0 R >>");
  // Top down by position: the form is drawn first but moved 20 down, to a baseline of 130 under
  // the page's 150. The appearance's text starts 5 above the bottom of its /Rect, at 45.
  EXPECT_EQ(textOf(pdf), "page\n\nform\n\nnote");
}

TEST_F(XqvText, TheLayoutKept) {
  const std::string content =
      "BT /F1 10 Tf 20 150 Td (left) Tj 150 0 Td (right) Tj -150 -12 Td (below) Tj 0 -60 Td (far) Tj ET";
  // Columns count from the leftmost text, so the margin of 20 points gives no spaces; "left" and
  // 21 spaces bring "right" to column 25. The drop of 60 points before "far" is five line steps
  // but gives a single blank line.
  const std::string text = textOf(onePage("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>", content), {"--layout"});
  // Courier's letters are 6 points apart: 150 points are 25 columns.
  EXPECT_EQ(text, "left                     right\nbelow\n\nfar");
}

// One file gives one JSON document, whose words carry their page, font, size and box. The box is
// left, top, right, bottom in points, with y counted downwards.
TEST_F(XqvText, WordsAsJson) {
  const std::string pdf = onePage(kHelvetica, "BT /F1 10 Tf 20 100 Td (Hi there) Tj ET", {}, "/Rotate 0");
  const std::string file = write("t.pdf", pdf);
  const RunResult r = run({"text", file, "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json doc = Json::parse(r.out);
  EXPECT_EQ(doc["file"].string(), file);
  // Fatal, because the checks below index into the two words.
  ASSERT_EQ(doc["words"].items().size(), 2u);
  const Json &hi = doc["words"][0];
  EXPECT_EQ(hi["page"].number(), 1);
  EXPECT_EQ(hi["text"].string(), "Hi");
  EXPECT_EQ(hi["font"].string(), "Helvetica");
  EXPECT_EQ(hi["size"].number(), 10);
  // From the top left: the baseline at 200 - 100, the box from the font's ascent and descent.
  EXPECT_EQ(hi["box"][0].number(), 20);
  // The baseline is at 100 from the top. The box reaches 9.5 above it, 0.95 of the size, and 3.5
  // below it to 103.5.
  EXPECT_EQ(hi["box"][1].number(), 90.5);
  EXPECT_EQ(hi["box"][3].number(), 103.5);
  // 20 + 10 * 0.944 = 29.44. The widths are decimal fractions that a double does not hold exactly,
  // hence the tolerance.
  EXPECT_NEAR(hi["box"][2].number(), 20 + 10 * (0.722 + 0.222), 0.01);  // Helvetica's H and i
  EXPECT_EQ(doc["words"][1]["text"].string(), "there");
}

// Pages 1 and 3 take their font and page size from the page tree. Page 2 has no content at all,
// and page 3 is rotated.
TEST_F(XqvText, PagesFormFeedsAndWhereTheTextGoes) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] /Resources << /Font << /F1 6 0 R >> >> >>",
      "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>",
      "<< /Type /Page /Parent 2 0 R >>",
      "<< /Type /Page /Parent 2 0 R /Contents 8 0 R /Rotate 90 >>",
      kHelvetica,
      streamObject("", "BT /F1 10 Tf 20 100 Td (one) Tj ET"),
      streamObject("", "BT /F1 10 Tf 20 100 Td (three) Tj ET"),
  };
  const std::string file = write("pages.pdf", fixtures::plain::plainPdfOf(objects));
  const RunResult all = run({"text", file});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  // Each page ends in a form feed, the empty one too, so the nth form feed still closes page n.
  EXPECT_EQ(all.out, "one\n\n\f\fthree\n\n\f");
  // Pages come in the order asked for, not in the order of the file.
  EXPECT_EQ(run({"text", file, "--pages", "3,1", "-o", "-"}).out, "three\n\n\fone\n\n\f");
  const std::string out = scratch.file("out.txt");
  // With -f alone the range runs from page 2 to the last page. The text goes to the file and
  // standard output stays empty.
  const RunResult toFile = run({"text", file, "-f", "2", "-o", out});
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(fileBytes(out), "\fthree\n\n\f");
  const RunResult past = run({"text", file, "--pages", "4"});
  EXPECT_NE(past.exitCode, 0);
  EXPECT_EQ(past.errLines().size(), 1u) << past.err;
}

// The page shows 1,200,000 letters, above the limit of 1,048,576 (2 to the 20th). The limit is met
// inside the first string, so "more" is never reached. Going over it gives a message and not a
// failure: the exit code stays 0.
TEST_F(XqvText, APageOfMillionsOfCharactersIsBounded) {
  const std::string content = "BT /F1 1 Tf 0 100 Td (" + std::string(1200000, 'a') + ") Tj (more) Tj ET";
  const std::string file = write("many.pdf", onePage(kHelvetica, content));
  const RunResult r = run({"text", file}, 60);
  // Checked apart from the exit code, so that a run that takes too long is told from one that ends
  // with an error.
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.errLines(),
            (std::vector<std::string>{"xqv: " + file + ": page 1: shows more than 1,048,576 characters; the rest are not read"}));
  // What lies on the page of the first million is read.
  EXPECT_EQ(r.out.find("aaaa"), 0u);
}

// A file that is missing does not stop the others: both are read, and the exit code 3 and one line
// on standard error tell of the gap.
TEST_F(XqvText, ManyFilesAndBadOptions) {
  const std::string one = write("one.pdf", onePage(kHelvetica, shown("(one) Tj")));
  const std::string two = write("two.pdf", onePage(kHelvetica, shown("(two) Tj")));
  const std::string missing = scratch.file("gone.pdf");
  const RunResult both = run({"text", one, missing, two});
  EXPECT_EQ(both.exitCode, 3);
  EXPECT_EQ(both.err, "xqv: " + missing + ": no such file\n");
  // With several files each text is headed by its path, with an empty line before the second
  // heading. The missing file gets no heading.
  EXPECT_EQ(both.out, "File: " + one + "\none\n\n\f\nFile: " + two + "\ntwo\n\n\f");
  const RunResult json = run({"text", "--json", one, two});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // Several files give one JSON document per line, so the first newline separates the two. This
  // holds only while a document has no line break inside it.
  const size_t end = json.out.find('\n');
  // Without a newline, end + 1 would wrap round to 0 and the second parse would get the whole
  // output again.
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(Json::parse(json.out.substr(0, end))["words"][0]["text"].string(), "one");
  EXPECT_EQ(Json::parse(json.out.substr(end + 1))["words"][0]["text"].string(), "two");

  // Command lines refused with exit code 2, although the files they name are there and readable.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"text", one, two, "-o", scratch.file("x.txt")}, "xqv: xqv text -o reads one file, not 2 (see xqv --help)"},
      {{"text", one, "--layout", "--json"}, "xqv: give only one of --layout and --json (see xqv --help)"},
      {{"text", one, "--pages", "0"},
       "xqv: --pages wants pages such as 1-3,7 or all, counted from 1, not '0' (see xqv --help)"},
  };
  for (const auto &c : cases) {
    const RunResult r = run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.error;
    // Only the first line is compared; what may follow it is left open.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.error);
  }
}

}  // namespace
}  // namespace xqv_test
