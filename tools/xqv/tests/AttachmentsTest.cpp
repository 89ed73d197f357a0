// xqv attachments: the files of the name tree (in the order of their keys,
// through /Kids) and of file attachment annotations, listed as pdfdetach
// lists them, and saved byte for byte inside the folder whatever their
// names say, never over a file that is there without --force.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Json.h"
#include "PlainPdf.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

using fixtures::plain::streamObject;

class XqvAttachments : public XqvTest {};

struct Attached {
  std::string entries;  // the file dictionary's entries but /EF
  std::string data;  // "" : no /EF
  std::string saved;  // the name it is saved under ("" : not saved)
};

// The name tree's files under these keys (given unsorted, split over two
// kids), then one annotation's on page 1.
const std::vector<std::pair<std::string, Attached>> &treeFiles() {
  // The tests number the files by sorted key: a is 1, b is 2, and da falls between d and e as 5.
  // That is where attachment-7 and attachment-8 come from, the names for f and g, whose own names
  // leave nothing to save under. Each backslash is escaped for C++ and again for the PDF string,
  // so d's name holds single backslashes. The data of e is given with its length because it
  // contains a NUL.
  static const std::vector<std::pair<std::string, Attached>> files = {
      {"b", {"/UF <FEFF00E9002E007400780074> /F (e.txt) /Desc (accented)", "hello", "\xC3\xA9.txt"}},
      {"a", {"/F (../../escape.txt)", "up and out", "escape.txt"}},
      {"c", {"/F (/etc/passwd)", "absolute", "passwd"}},
      {"d", {"/F (dir\\\\sub\\\\win.txt)", "backslashes", "win.txt"}},
      {"da", {"/F (tab\\there)", "a tab", "tab_here"}},
      {"e", {"/F (nul\\000and\\nnewline)", std::string("\x00\x01\xFF", 3), "nul"}},  // the text ends at NUL
      {"f", {"/F (..)", "dots", "attachment-7"}},
      {"g", {"/F ()", "empty", "attachment-8"}},
      {"h", {"/F (same.txt)", "first same", "same.txt"}},
      {"i", {"/F (same.txt)", "second same", "same-2.txt"}},
  };
  return files;
}

std::string attachmentsPdf(bool withMissing) {
  // Object n is o[n - 1]. The catalog and the page are left blank here and filled in at the end,
  // when the numbers of the objects they refer to are known.
  std::vector<std::string> o = {"", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", streamObject("", "")};
  // Gives the reference to the object just appended; the first one added is 5 0 R, after the four
  // above.
  auto add = [&](const std::string &body) {
    o.push_back(body);
    return std::to_string(o.size()) + " 0 R";
  };
  auto fileDictionary = [&](const Attached &a) {
    // /Size is the length of the decoded data, not of the stream: "hello" is stored as 68656c6c6f>
    // but its size is 5. Hex keeps NUL and high bytes out of the PDF's text. A file without data
    // gets no /EF at all.
    const std::string ef = a.data.empty() ? "" : " /EF << /F " + add(streamObject("/Type /EmbeddedFile /Filter /ASCIIHexDecode /Params << /Size " + std::to_string(a.data.size()) + " /ModDate (D:20240102) >>", [&] {
      static const char digits[] = "0123456789abcdef";
      std::string hex;
      // The cast matters for the high digit, because a negative char would shift to a negative
      // index; masking with 15 is enough for the low one.
      for (const char c : a.data) hex += {digits[static_cast<unsigned char>(c) >> 4], digits[c & 15]};
      return hex + ">";
    }())) + " >>";
    return add("<< /Type /Filespec " + a.entries + ef + " >>");
  };
  std::string first, second;
  const auto &files = treeFiles();
  // The first four files (b, a, c, d) go to one kid and the rest to the other, so the listing is
  // right only if the keys are sorted and both kids are read.
  for (size_t i = 0; i < files.size(); ++i)
    (i < 4 ? first : second) += " (" + files[i].first + ") " + fileDictionary(files[i].second);
  // The two inner add calls may run in either order. Each returns its own object's number, so the
  // references hold either way.
  const std::string tree = add("<< /Kids [" + add("<< /Names [" + first + "] >>") + " " + add("<< /Names [" + second + "] >>") + "] >>");
  o[0] = "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles " + tree + " >> >>";
  std::string annots = "<< /Subtype /FileAttachment /Rect [0 0 1 1] /FS " + fileDictionary({"/F (annot.bin)", "annotation's", ""}) + " >>";
  // Here /FS is a bare string, with no file dictionary and so no data. It is listed as number 12,
  // while the test that saves everything and expects exit code 0 does without it.
  if (withMissing) annots += " << /Subtype /FileAttachment /Rect [0 0 1 1] /FS (nodata.txt) >>";
  o[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] /Contents 4 0 R /Annots [" + annots + "] >>";
  return fixtures::plain::plainPdfOf(o);
}

std::vector<std::string> folderNames(const std::string &folder) {
  // With -A hidden files are named too, so a stray one would show up in the comparison.
  const RunResult ls = runProgram({"ls", "-A", folder}, ScratchFolder());
  std::vector<std::string> names;
  size_t at = 0;
  while (at < ls.out.size()) {
    const size_t end = ls.out.find('\n', at);
    names.push_back(ls.out.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

TEST_F(XqvAttachments, ListedAsPdfdetachListsThem) {
  const std::string file = write("files.pdf", attachmentsPdf(true));
  const RunResult r = run({"attachments", file});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The listing escapes what would break or blur a line: a backslash is doubled and a tab is
  // written as \t. Number 8 has an empty name and still takes its line.
  EXPECT_EQ(r.out, "12 embedded files\n1: ../../escape.txt\n2: \xC3\xA9.txt\n3: /etc/passwd\n4: dir\\\\sub\\\\win.txt\n"
                   "5: tab\\there\n6: nul\n7: ..\n8: \n9: same.txt\n10: same.txt\n11: annot.bin\n12: nodata.txt\n");
  EXPECT_EQ(run({"attachments", file, "--list"}).out, r.out);

  const RunResult json = run({"attachments", file, "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const Json doc = Json::parse(json.out);
  // The JSON array counts from 0, so entry 1 is the listing's number 2, key b. Its name is the one
  // from /UF, not the e.txt of /F.
  const Json &accented = doc["attachments"][1];
  EXPECT_EQ(accented["name"].string(), "\xC3\xA9.txt");
  EXPECT_EQ(accented["description"].string(), "accented");
  EXPECT_EQ(accented["size"].number(), 5);
  EXPECT_EQ(accented["length"].number(), 5);
  EXPECT_EQ(accented["modified"].string(), "D:20240102");
  EXPECT_EQ(accented["key"].string(), "b");
  // A file from the name tree belongs to no page; the annotation's entry below gives its page and
  // the path to its /FS.
  EXPECT_TRUE(accented["page"].isNull());
  const Json &annot = doc["attachments"][10];
  EXPECT_EQ(annot["page"].number(), 1);
  EXPECT_EQ(annot["path"].string(), "/Catalog/Pages/Kids/0/Annots/0/FS");
  EXPECT_TRUE(doc["attachments"][11]["length"].isNull());

  if (!onPath("pdfdetach")) return;
  // The first 40 bytes are the heading (18), the whole first line (20) and the "2:" of the next.
  // The comparison thus ends before the accented name and the names that xqv escapes.
  const RunResult peer = runProgram({"pdfdetach", "-list", file}, scratch);
  // Its names as they are; xqv's on one line each.
  EXPECT_EQ(peer.out.substr(0, 40), r.out.substr(0, 40));
}

TEST_F(XqvAttachments, SavedInsideTheFolderByteForByte) {
  const std::string file = write("files.pdf", attachmentsPdf(false));
  ScratchFolder out;
  const RunResult r = run({"attachments", file, "-o", out.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> expected;
  for (const auto &f : treeFiles()) {
    SCOPED_TRACE(f.second.saved);
    EXPECT_EQ(fileBytes(out.file(f.second.saved)), f.second.data);
    expected.push_back(f.second.saved);
  }
  EXPECT_EQ(fileBytes(out.file("annot.bin")), "annotation's");
  expected.push_back("annot.bin");
  // Both lists are sorted because expected follows the order of treeFiles, not that of the folder.
  // Comparing them whole also catches a file that should not be there.
  std::vector<std::string> names = folderNames(out.path());
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  // Nothing outside it.
  EXPECT_NE(::access((scratch.path() + "/escape.txt").c_str(), F_OK), 0);

  // A second time, every file is there: nothing is written without --force.
  ASSERT_EQ(::truncate(out.file("annot.bin").c_str(), 0), 0);
  // escape.txt is number 1 and the first to collide. annot.bin, emptied just before, must stay
  // empty, which shows that the later files weren't written either.
  const RunResult again = run({"attachments", file, "-o", out.path()});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(again.err, "xqv: cannot write " + out.file("escape.txt") + ": the file exists (--force replaces it)\n");
  EXPECT_EQ(fileBytes(out.file("annot.bin")), "");
  const RunResult forced = run({"attachments", file, "-o", out.path(), "--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(fileBytes(out.file("annot.bin")), "annotation's");

  // A symbolic link where a file goes is never written through, forced or not.
  const std::string victim = scratch.file("victim.txt");
  write("victim.txt", "keep");
  // The saved file has to go first, as symlink fails where the name is already taken.
  ASSERT_EQ(::unlink(out.file("passwd").c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), out.file("passwd").c_str()), 0);
  // Number 3 is /etc/passwd, saved under its last part, where the link now stands. Even --force,
  // which replaces plain files, must fail here and leave the link's target unchanged.
  for (const bool force : {false, true}) {
    std::vector<std::string> args = {"attachments", file, "--save", "3", "-o", out.path()};
    if (force) args.push_back("--force");
    const RunResult link = run(args);
    EXPECT_EQ(link.exitCode, 1);
    EXPECT_EQ(fileBytes(victim), "keep");
  }
}

TEST_F(XqvAttachments, OneSavedByNumberAndTheErrors) {
  const std::string file = write("files.pdf", attachmentsPdf(true));
  ScratchFolder out;
  const RunResult one = run({"attachments", file, "--save", "2", "-o", out.path()});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  // The folder was empty before, so this also shows that no other attachment was written.
  EXPECT_EQ(folderNames(out.path()), std::vector<std::string>{"\xC3\xA9.txt"});

  // Each case's arguments follow "attachments" and the file, so the last case, which begins with a
  // file, passes two. Exit code 2 goes with wrong usage, 7 with a number the document doesn't
  // have, and 1 with a file that can't be saved.
  const struct {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {{"--save", "13", "-o", out.path()}, 7, "xqv: " + file + ": no attachment 13 (it has 12)\n"},
      {{"--save", "12", "-o", out.path()}, 1, "xqv: " + file + ": attachment 12: no data in the document, not saved\n"},
      {{"--save", "0"}, 2, "xqv: --save wants an integer from 1 to 2147483647, not '0' (see xqv --help)\n"},
      {{"--list", "-o", out.path()}, 2, "xqv: give only one of --list, --json and -o FOLDER or --save N (see xqv --help)\n"},
      {{"--force"}, 2, "xqv: --force is for saving: give -o FOLDER or --save N (see xqv --help)\n"},
      {{"-o", scratch.file("none")}, 1, "xqv: cannot write " + scratch.file("none") + "/attachment: no such folder " + scratch.file("none") + "\n"},
      {{file, "-o", out.path()}, 2, "xqv: xqv attachments saves from one file, not 2 (--list and --json read several) (see xqv --help)\n"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = {"attachments", file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = run(args);
    EXPECT_EQ(r.exitCode, c.code) << r.err;
    EXPECT_EQ(r.err, c.err);
  }

  // Several files listed, each under its name.
  const std::string none = write("none.pdf", fixtures::plain::plainPdfOf({"<< /Type /Catalog /Pages 2 0 R >>",
                                                                          "<< /Type /Pages /Kids [] /Count 0 >>"}));
  // Each file gets its own object on its own line, in the order given, and one without attachments
  // still shows an empty list. Finding the text at 0 means that the output begins with it.
  const RunResult many = run({"attachments", none, file, "--json"});
  ASSERT_EQ(many.exitCode, 0) << many.err;
  EXPECT_EQ(many.out.find("{\"file\": \"" + none + "\",\"attachments\": []}\n{\"file\": "), 0u) << many.out;
  EXPECT_EQ(run({"attachments", none}).out, "0 embedded files\n");
}

}  // namespace
}  // namespace xqv_test
