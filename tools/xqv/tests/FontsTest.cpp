// xqv fonts: each kind of font as pdffonts names it (the font file's own
// bytes deciding over the dictionaries), the encodings, subsets and
// ToUnicode maps, the order the pages' resources, forms, patterns and
// annotations give, and the fonts a reader cannot use left out.
#include <string>
#include <vector>

#include "Json.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

using fixtures::plain::streamObject;

// The tests share no state: each builds its PDF from a list of object bodies, writes it to a file,
// runs xqv fonts on it and compares the rows printed with what the objects should give.
class XqvFonts : public XqvTest {};

// A bare CFF with one name and one top DICT of `top` (no more: no reader
// takes a built-in encoding from it).
std::string cff(const std::string &top) {
  // Must stay under 255 bytes, because its length plus one is stored in a single byte below.
  const std::string &dict = top;
  // The lengths are given because the bytes contain zeros, where a plain literal would end. "A"
  // stands in a literal of its own, or the compiler would read it as a further digit of \x02. The
  // last byte before the dictionary is its end offset; CFF counts these from 1, so a dictionary of
  // 5 bytes gets 6.
  return std::string("\x01\x00\x04\x01", 4) + std::string("\x00\x01\x01\x01\x02" "A", 6) +
         std::string("\x00\x01\x01\x01", 4) + static_cast<char>(1 + dict.size()) + dict;
}

// The rows that embed this expect "Builtin", although the program names StandardEncoding: what
// counts is that the encoding comes from the font program and not from the PDF's dictionary.
const std::string kPfa = "%!PS-AdobeFont-1.0: Foo\n/Encoding StandardEncoding def\n";
// The first byte is a zero, so without the length 4 the string would be empty. The 60 zeros only
// make the data 64 bytes long; there are no tables behind the signature.
const std::string kTrueType = std::string("\x00\x01\x00\x00", 4) + std::string(60, '\0');
const std::string kOtto = "OTTO" + std::string(60, '\0');
// This and the next constant have dictionaries of equal length and differ in the operator at the
// end, which is what separates a plain CFF font from a CID-keyed one.
const std::string kCff = cff(std::string("\x8b\x8b\x8b\x8b\x05", 5));    // FontBBox first
const std::string kCidCff = cff(std::string("\x8b\x8b\x8b\x0c\x1e", 5)); // ROS first

// One font of the table: its dictionary, with FILE where the descriptor
// holding a font program goes.
struct FontCase {
  // Written without the outer << >> and without /Type /Font, which fontsPdf adds. Besides FILE it
  // may hold 999 0 R, which fontsPdf points at a stream made for it.
  std::string dictionary;
  // An empty fileKey means no descriptor at all, and the other two are then not used. An empty
  // fileSubtype leaves /Subtype out of the program's stream.
  std::string fileKey, fileSubtype, fileData;  // the descriptor's program, if any
  // What the columns must show, without padding. An empty name marks a font that must not be
  // listed; a listed font that has no name is expected as "[none]", so the two cannot be confused.
  std::string name, type, encoding, emb, sub, uni;
};

// The collection a descendant font must name. The row /NoCollection leaves it out and is otherwise
// built like the others, so its absence alone keeps that font off the list.
const std::string kCid =
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";

// The position in this table is the identity of a font: it gives the resource name, F000 for the
// first, and the place of its row in the output. A row can be added anywhere, since both sides
// count from the same table.
std::vector<FontCase> fontCases() {
  // The names with a plus sign pin down what a subset is: six letters, a plus and something after
  // it. ABCDEF+Embedded is one; ABCDE+Five with five letters, ABCDEFG+Seven with seven and ABCDEF+
  // with nothing behind the plus are not.
  return {
      {"/Subtype /Type1 /BaseFont /Helvetica", "", "", "", "Helvetica", "Type 1", "Standard", "no", "no", "no"},
      {"/Subtype /Type1 /BaseFont /Symbol", "", "", "", "Symbol", "Type 1", "Symbol", "no", "no", "no"},
      {"/Subtype /Type1 /BaseFont /ZapfDingbats", "", "", "", "ZapfDingbats", "Type 1", "ZapfDingbats", "no", "no", "no"},
      {"/Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding", "", "", "", "Times-Roman", "Type 1",
       "WinAnsi", "no", "no", "no"},
      {"/Subtype /Type1 /BaseFont /Foo /Encoding << /BaseEncoding /MacRomanEncoding >>", "", "", "", "Foo", "Type 1",
       "MacRoman", "no", "no", "no"},
      {"/Subtype /Type1 /BaseFont /Foo2 /Encoding /MacExpertEncoding", "", "", "", "Foo2", "Type 1", "MacExpert", "no",
       "no", "no"},
      {"/Subtype /Type1 /BaseFont /Diff /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [1 /a] >>", "", "",
       "", "Diff", "Type 1", "Custom", "no", "no", "no"},
      {"/Subtype /Type1 /BaseFont /Bogus /Encoding /NoSuchEncoding", "", "", "", "Bogus", "Type 1", "Standard", "no",
       "no", "no"},
      // A standard font by another name: its own encoding, unembedded; any other TrueType font's is WinAnsi.
      {"/Subtype /TrueType /BaseFont /Arial,Bold", "", "", "", "Arial,Bold", "TrueType", "Standard", "no", "no", "no"},
      {"/Subtype /TrueType /BaseFont /Times#20New#20Roman", "", "", "", "Times New Roman", "TrueType", "Standard",
       "no", "no", "no"},
      {"/Subtype /TrueType /BaseFont /SymbolMT", "", "", "", "SymbolMT", "TrueType", "Symbol", "no", "no", "no"},
      {"/Subtype /TrueType /BaseFont /Verdana", "", "", "", "Verdana", "TrueType", "WinAnsi", "no", "no", "no"},
      {"/Subtype /Type1 /BaseFont /ABCDEF+Embedded", "FontFile", "", kPfa, "ABCDEF+Embedded", "Type 1", "Builtin",
       "yes", "yes", "no"},
      {"/Subtype /Type1 /BaseFont /ABCDE+Five", "FontFile", "", kPfa, "ABCDE+Five", "Type 1", "Builtin", "yes", "no",
       "no"},
      {"/Subtype /Type1 /BaseFont /ABCDEFG+Seven", "", "", "", "ABCDEFG+Seven", "Type 1", "Standard", "no", "no", "no"},
      {"/Subtype /Type1 /BaseFont /ABCDEF+", "", "", "", "ABCDEF+", "Type 1", "Standard", "no", "no", "no"},
      {"/Subtype /Type1 /BaseFont /CFF", "FontFile3", "Type1C", kCff, "CFF", "Type 1C", "Standard", "yes", "no", "no"},
      {"/Subtype /Type1 /BaseFont /CFFWin /Encoding /WinAnsiEncoding", "FontFile3", "Type1C", kCff, "CFFWin",
       "Type 1C", "WinAnsi", "yes", "no", "no"},
      {"/Subtype /Type1 /BaseFont /OTF", "FontFile3", "OpenType", kOtto, "OTF", "Type 1C (OT)", "Standard", "yes",
       "no", "no"},
      {"/Subtype /TrueType /BaseFont /TT", "FontFile2", "", kTrueType, "TT", "TrueType", "WinAnsi", "yes", "no", "no"},
      // The program's bytes decide: TrueType data under /FontFile3 /OpenType is TrueType.
      {"/Subtype /TrueType /BaseFont /TTData", "FontFile3", "OpenType", kTrueType, "TTData", "TrueType", "WinAnsi",
       "yes", "no", "no"},
      {"/Subtype /TrueType /BaseFont /TTOT", "FontFile3", "OpenType", "junk", "TTOT", "TrueType (OT)", "Standard",
       "yes", "no", "no"},
      {"/Subtype /Type1 /BaseFont /T1withTT", "FontFile", "", kTrueType, "T1withTT", "TrueType", "WinAnsi", "yes",
       "no", "no"},
      {"/Subtype /TrueType /BaseFont /TTwithCFF", "FontFile2", "", kCff, "TTwithCFF", "Type 1C", "Standard", "yes",
       "no", "no"},
      {"/Subtype /Type3 /FontMatrix [1 0 0 1 0 0] /CharProcs << >> /Encoding << /Differences [] >>", "", "", "",
       "[none]", "Type 3", "Custom", "yes", "no", "no"},
      {"/Subtype /Type1 /BaseFont /Uni /ToUnicode 999 0 R", "", "", "", "Uni", "Type 1", "Standard", "no", "no", "yes"},
      {"/Subtype /Type1 /BaseFont /UniName /ToUnicode /Identity-H", "", "", "", "UniName", "Type 1", "Standard", "no",
       "no", "no"},
      {"/Subtype /Bogus /BaseFont /Odd", "", "", "", "Odd", "unknown", "Standard", "no", "no", "no"},
      {"/Subtype /Type0 /BaseFont /C0 /Encoding /Identity-H /DescendantFonts [<< /Subtype /CIDFontType0 " + kCid +
           " >>]",
       "", "", "", "C0", "CID Type 0", "Identity-H", "no", "no", "no"},
      {"/Subtype /Type0 /BaseFont /C0C /Encoding /Identity-V /DescendantFonts [<< /Subtype /CIDFontType0 " + kCid +
           " FILE >>]",
       "FontFile3", "CIDFontType0C", kCidCff, "C0C", "CID Type 0C", "Identity-V", "yes", "no", "no"},
      {"/Subtype /Type0 /BaseFont /C0COT /Encoding /Identity-H /DescendantFonts [<< /Subtype /CIDFontType0 " + kCid +
           " FILE >>]",
       "FontFile3", "OpenType", kOtto, "C0COT", "CID Type 0C (OT)", "Identity-H", "yes", "no", "no"},
      {"/Subtype /Type0 /BaseFont /ABCDEF+C2 /Encoding /Identity-H /DescendantFonts [<< /Subtype /CIDFontType2 " +
           kCid + " FILE >>]",
       "FontFile2", "", kTrueType, "ABCDEF+C2", "CID TrueType", "Identity-H", "yes", "yes", "no"},
      {"/Subtype /Type0 /BaseFont /C2OT /Encoding /Identity-H /DescendantFonts [<< /Subtype /CIDFontType2 " + kCid +
           " FILE >>]",
       "FontFile3", "OpenType", "junk", "C2OT", "CID TrueType (OT)", "Identity-H", "yes", "no", "no"},
      {"/Subtype /Type0 /BaseFont /CMapStream /Encoding 999 0 R /DescendantFonts [<< /Subtype /CIDFontType2 " + kCid +
           " >>]",
       "", "", "", "CMapStream", "CID TrueType", "Custom", "no", "no", "no"},
      // A composite font without its collection or its CMap is none a reader can use: not listed.
      {"/Subtype /Type0 /BaseFont /NoCollection /Encoding /Identity-H /DescendantFonts [<< /Subtype /CIDFontType2 >>]",
       "", "", "", "", "", "", "", "", ""},
      {"/Subtype /Type0 /BaseFont /NoCMap /DescendantFonts [<< /Subtype /CIDFontType2 " + kCid + " >>]", "", "", "",
       "", "", "", "", "", ""},
      {"/Subtype /Type0 /BaseFont /UnknownCMap /Encoding /No-Such-H /DescendantFonts [<< /Subtype /CIDFontType2 " +
           kCid + " >>]",
       "", "", "", "", "", "", "", "", ""},
  };
}

// A one-page document whose /Font dictionary holds the cases' fonts as F000, F001, ...
std::string fontsPdf(const std::vector<FontCase> &cases) {
  // The object number is the index plus one: catalog 1, page tree 2, page 3, contents 4. The page
  // stays empty until the fonts are known, but must hold its place, as the tree already refers to
  // 3 0 R.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                      "", streamObject("", "")};
  std::string fonts;
  for (size_t i = 0; i < cases.size(); ++i) {
    const FontCase &c = cases[i];
    // A copy, since the markers in it are replaced while the table stays as the test will compare
    // it.
    std::string dictionary = c.dictionary;
    // 999 0 R: a stream, for /ToUnicode and /Encoding.
    for (size_t at; (at = dictionary.find("999 0 R")) != std::string::npos;) {
      // Added first, so that size() on the next line is the number of this stream.
      objects.push_back(streamObject("", "junk"));
      // Replaces only the three digits and leaves " 0 R" standing. The search then no longer finds
      // the marker here, which is what ends the loop; this holds as long as the document has fewer
      // than 999 objects.
      dictionary.replace(at, 3, std::to_string(objects.size()));
    }
    std::string descriptor;
    if (!c.fileKey.empty()) {
      // Three objects in a fixed order, program, descriptor, font, each naming the one before by
      // the size of the list. The twelve rows before /ABCDEF+Embedded add one object each, 5 to
      // 16, so its program is 17, its descriptor 18, and the font itself 19 0 R.
      objects.push_back(streamObject(c.fileSubtype.empty() ? "" : "/Subtype /" + c.fileSubtype, c.fileData));
      objects.push_back("<< /Type /FontDescriptor /Flags 32 /" + c.fileKey + " " + std::to_string(objects.size()) +
                        " 0 R >>");
      descriptor = "/FontDescriptor " + std::to_string(objects.size()) + " 0 R";
    }
    // In a composite font the descriptor belongs to the descendant inside the array, so the row
    // marks the place. Without the marker it goes at the end of the font's own dictionary. With no
    // program the descriptor is empty and adds nothing but a space.
    const size_t file = dictionary.find("FILE");
    if (file != std::string::npos)
      dictionary.replace(file, 4, descriptor);
    else
      dictionary += " " + descriptor;
    objects.push_back("<< /Type /Font " + dictionary + " >>");
    char key[16];
    // Three digits with leading zeros keep the order of the names the same as the order of the
    // table: without them F10 would sort before F2.
    std::snprintf(key, sizeof key, "F%03zu", i);
    fonts += std::string(" /") + key + " " + std::to_string(objects.size()) + " 0 R";
  }
  // Only now are all the references in `fonts` known, so the page takes the place kept for it as
  // object 3.
  objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 4 0 R /Resources << /Font <<" + fonts +
               " >> >> >>";
  return fixtures::plain::plainPdfOf(objects);
}

// Undoes the padding of a column: "no " becomes "no", and a column of spaces only becomes empty.
// Spaces in front stay, so a value that is shifted to the right still fails the comparison.
std::string trimmed(const std::string &s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// The rows of a listing without their line ends. It counts on a heading of two lines and on a
// newline after each line, the last one too, so it suits the output for a single file and not
// --json.
std::vector<std::string> rowsOf(const std::string &out) {
  std::vector<std::string> rows;
  size_t at = 0;
  for (int header = 0; header < 2 && at != std::string::npos; ++header) at = out.find('\n', at) + 1;
  while (at < out.size()) {
    const size_t end = out.find('\n', at);
    rows.push_back(out.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

TEST_F(XqvFonts, EachKindAsPdffontsNamesIt) {
  const std::vector<FontCase> cases = fontCases();
  const std::string file = write("fonts.pdf", fontsPdf(cases));
  const RunResult r = run({"fonts", file});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The dashes show where the columns lie: widths 36, 17, 16, 3, 3, 3 and 9 with a space between,
  // so they start at 0, 37, 55, 72, 76, 80 and 84. The substr() calls below use these numbers and
  // must change together with the heading.
  const std::string header =
      "name                                 type              encoding         emb sub uni object ID\n"
      "------------------------------------ ----------------- ---------------- --- --- --- ---------\n";
  EXPECT_EQ(r.out.substr(0, header.size()), header);
  const std::vector<std::string> rows = rowsOf(r.out);
  // Counts the rows printed, while i counts the cases. They part at a font that is not listed,
  // which uses up an i but no row.
  size_t row = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const FontCase &c = cases[i];
    SCOPED_TRACE(c.dictionary);
    if (c.name.empty()) continue;  // not listed
    ASSERT_LT(row, rows.size());
    const std::string &line = rows[row++];
    // substr() throws when its start lies behind the end of the line, so a line too short for the
    // columns must stop the test here.
    ASSERT_GE(line.size(), 89u) << line;
    EXPECT_EQ(trimmed(line.substr(0, 36)), c.name);
    EXPECT_EQ(trimmed(line.substr(37, 17)), c.type);
    EXPECT_EQ(trimmed(line.substr(55, 16)), c.encoding);
    EXPECT_EQ(trimmed(line.substr(72, 3)), c.emb);
    EXPECT_EQ(trimmed(line.substr(76, 3)), c.sub);
    EXPECT_EQ(trimmed(line.substr(80, 3)), c.uni);
    char resource[16];
    // Built as fontsPdf builds the name, then set to the right in nine characters: for i = 7 it is
    // five spaces and F007. The object column shows the resource name, not an object number.
    std::snprintf(resource, sizeof resource, "     F%03zu", i);
    EXPECT_EQ(line.substr(83), std::string(" ") + resource);
  }
  // Finds rows that no case accounts for. The fonts that must not be listed are the last of the
  // table, so this is the check that notices when one of them is printed.
  EXPECT_EQ(row, rows.size()) << r.out;

  // pdffonts, where it is installed, gives the same rows but for the object column.
  if (!onPath("pdffonts")) return;
  const RunResult peer = runProgram({"pdffonts", file}, scratch);
  ASSERT_EQ(peer.exitCode, 0);
  const std::vector<std::string> peerRows = rowsOf(peer.out);
  // Makes the index in the next loop valid for both lists.
  ASSERT_EQ(peerRows.size(), rows.size()) << peer.out;
  // 83 is the end of the uni column, 80 + 3, so the comparison stops before the object column,
  // where the two programs print different things.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(peerRows[i].substr(0, 83), rows[i].substr(0, 83));
}

// The contents of the page and the forms are empty, so no font is ever used to draw text: what is
// listed must come from the resources alone.
TEST_F(XqvFonts, PagesFormsPatternsAndAnnotationsInOrder) {
  // Fonts A..H; X1 a form naming form X2; P1 a tiling pattern; T3 a Type 3
  // font whose own resources (font E) are not read; three annotations: one
  // shown (G), one hidden (H, listed all the same), one of two states (/AS
  // /Off: K). Page 2 inherits resources naming A again and I.
  std::vector<std::string> o = {"<< /Type /Catalog /Pages 2 0 R >>", "", streamObject("", "")};
  // Returns the reference to the object just added, so whatever is referred to must be added
  // first. That is why the document is built from the fonts upwards to the pages. Three objects
  // are there already, which makes font A 4 0 R.
  auto add = [&](const std::string &body) {
    o.push_back(body);
    return std::to_string(o.size()) + " 0 R";
  };
  auto font = [&](const std::string &name) { return add("<< /Type /Font /Subtype /Type1 /BaseFont /" + name + " >>"); };
  auto form = [&](const std::string &resources) {
    return add(streamObject("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << " + resources + " >>", ""));
  };
  const std::string a = font("A"), b = font("B"), c = font("C"), d = font("D"), e = font("E"), g = font("G"),
                    h = font("H"), i = font("I"), j = font("J"), k = font("K");
  // X2 comes before X1, whose resources need its reference. C can be reached only through both
  // forms, so finding it proves that forms are followed into forms.
  const std::string x2 = form("/Font << /F3 " + c + " >>");
  const std::string x1 = form("/Font << /F2 " + b + " >> /XObject << /X2 " + x2 + " >>");
  const std::string p1 = add(streamObject("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 "
                                    "/Resources << /Font << /F4 " + d + " >> >>", ""));
  // Without a /BaseFont, so the table shows it as "[none]" and the JSON has null for its name.
  const std::string t3 = add("<< /Type /Font /Subtype /Type3 /FontMatrix [1 0 0 1 0 0] /CharProcs << >> "
                             "/Resources << /Font << /F5 " + e + " >> >> >>");
  // form() is called several times within one expression, and C++ does not fix the order in which
  // the operands of + are evaluated. The object numbers of these forms may therefore differ
  // between compilers; the references still fit, and no check below depends on the numbers.
  const std::string annots = "[<< /Subtype /Square /Rect [0 0 1 1] /AP << /N " + form("/Font << /F6 " + g + " >>") +
                             " >> >> << /Subtype /Square /F 2 /Rect [0 0 1 1] /AP << /N " +
                             form("/Font << /F6 " + h + " >>") + " >> >> << /Subtype /Widget /Rect [0 0 1 1] /AS /Off "
                             "/AP << /N << /On " + form("/Font << /F6 " + j + " >>") + " /Off " +
                             form("/Font << /F6 " + k + " >>") + " >> >> >>]";
  const std::string page1 = add("<< /Type /Page /Parent 2 0 R /Contents 3 0 R /Resources << /XObject << /X1 " + x1 +
                                " >> /Pattern << /P1 " + p1 + " >> /Font << /F1 " + a + " /T3 " + t3 +
                                " >> >> /Annots " + annots + " >>");
  const std::string page2 = add("<< /Type /Page /Parent 2 0 R /Contents 3 0 R >>");
  // Filled in last, because /Kids needs both pages. The catalog and the pages already refer to it
  // as 2 0 R.
  o[1] = "<< /Type /Pages /Kids [" + page1 + " " + page2 + "] /Count 2 /MediaBox [0 0 10 10] /Resources << /Font << "
         "/F1 " + a + " /F7 " + i + " >> >> >>";
  const std::string file = write("order.pdf", fixtures::plain::plainPdfOf(o));

  // The order on a page is its own fonts, then those of forms, patterns and annotations. E and J
  // must be missing: E is only in the resources of the Type 3 font, J belongs to the state /On.
  // Page 2 names A again, which adds no second row; asked for alone, page 2 does list A. "-f 2"
  // gives the same, as page 2 is the last.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> names;
  } cases[] = {
      {{}, {"A", "[none]", "B", "C", "D", "G", "H", "K", "I"}},
      {{"--pages", "2"}, {"A", "I"}},
      {{"-f", "2"}, {"A", "I"}},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = {"fonts", file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    for (const std::string &row : rowsOf(r.out)) names.push_back(trimmed(row.substr(0, 36)));
    EXPECT_EQ(names, c.names) << r.out;
  }

  const RunResult json = run({"fonts", file, "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const Json doc = Json::parse(json.out);
  const Json &first = doc["fonts"][0];
  EXPECT_EQ(first["name"].string(), "A");
  EXPECT_EQ(first["resource"].string(), "F1");
  EXPECT_EQ(first["path"].string(), "/Catalog/Pages/Kids/0/Resources/Font/F1");
  EXPECT_EQ(first["page"].number(), 1);
  EXPECT_EQ(first["object"].number(), 1);
  EXPECT_TRUE(doc["fonts"][1]["name"].isNull());
  // The path goes through the form that holds the font, and not only to the page that leads there.
  // The indexes follow the order of the names above: 2 is B, 5 is G, 7 is K and 8 is I.
  EXPECT_EQ(doc["fonts"][2]["path"].string(), "/Catalog/Pages/Kids/0/Resources/XObject/X1/Resources/Font/F2");
  EXPECT_EQ(doc["fonts"][5]["path"].string(), "/Catalog/Pages/Kids/0/Annots/0/AP/N/Resources/Font/F6");
  // An appearance with states has one more step in its path, the name of the state chosen by /AS.
  EXPECT_EQ(doc["fonts"][7]["path"].string(), "/Catalog/Pages/Kids/0/Annots/2/AP/N/Off/Resources/Font/F6");
  // An inherited font has the path of the node that holds the resources, the page tree, while
  // "page" still tells the page on which it was met.
  EXPECT_EQ(doc["fonts"][8]["path"].string(), "/Catalog/Pages/Resources/Font/F7");
  EXPECT_EQ(doc["fonts"][8]["page"].number(), 2);
}

TEST_F(XqvFonts, FormsThatNameThemselvesEndAndManyFilesGoOn) {
  // A form whose resources name the form itself, and one that names the other.
  const std::string pdf = fixtures::plain::plainPdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] /Contents 4 0 R /Resources << /XObject << /X 5 0 R >> >> >>",
      streamObject("", ""),
      streamObject("/Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /X 5 0 R /Y 6 0 R >> /Font << /F 7 0 R >> >>", ""),
      streamObject("/Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /X 5 0 R >> >>", ""),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
  });
  const std::string file = write("self.pdf", pdf);
  // The missing file stands between two good ones, so the test sees both that the run goes on
  // after it and that its exit code outlasts the success that follows.
  const RunResult r = run({"fonts", file, scratch.file("gone.pdf"), file}, 60);
  // Checked first, because a walk that went round the two forms without end would show here, and
  // the checks after it would then say little.
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.err, "xqv: " + scratch.file("gone.pdf") + ": no such file\n");
  // The whole listing of one file. Courier stands in it once, although the form with the font is
  // reached from the page, from itself and from the other form.
  const std::string one = "File: " + file + "\n" +
                          "name                                 type              encoding         emb sub uni object ID\n"
                          "------------------------------------ ----------------- ---------------- --- --- --- ---------\n"
                          "Courier                              Type 1            Standard         no  no  no          F\n";
  // The missing file leaves no trace on standard output, neither a heading nor a second empty
  // line: the two listings follow each other with one empty line between.
  EXPECT_EQ(r.out, one + "\n" + one);
}

}  // namespace
}  // namespace xqv_test
