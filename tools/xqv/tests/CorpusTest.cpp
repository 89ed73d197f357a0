// xqv on the shared corpus of real PDF files written by others: good files
// give valid JSON whose refs lead somewhere, encrypted ones open with the
// listed password, damaged ones end in an answer or a clean refusal, what
// qpdf refuses is refused; the text of the good files agrees with
// pdftotext's; every run with nothing left alive.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CorpusTables.h"
#include "Json.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

std::string corpusFolder() { return std::string(XQV_SHARED_DIR) + "/corpus"; }

// The manifest's rows, each file by its full path.
std::vector<real::ManifestRow> corpusFiles() {
  std::vector<real::ManifestRow> files = real::readManifest(corpusFolder() + "/MANIFEST.tsv");
  for (real::ManifestRow &f : files) f.file = corpusFolder() + "/" + f.file;
  return files;
}

// The files whose pages qpdf's own tool could not count: it refused them or
// ran out of time on them.
std::set<std::string> filesQpdfRefuses() {
  std::set<std::string> refused;
  for (const real::OracleRow &row : real::readOracle(corpusFolder() + "/oracle.tsv"))
    if (row.qpdfPages < 0) refused.insert(corpusFolder() + "/" + row.file);
  return refused;
}

bool corpusPresent() {
  struct stat st;
  return ::stat((corpusFolder() + "/MANIFEST.tsv").c_str(), &st) == 0;
}

class XqvCorpus : public XqvTest {
 protected:
  void SetUp() override {
    if (!corpusPresent()) GTEST_SKIP() << "no corpus at " << corpusFolder();
  }

  // Parses the output of a run that succeeded; a failure names the file.
  void expectJson(const RunResult &r, const std::string &file) {
    try {
      const Json doc = Json::parse(r.out);
      EXPECT_TRUE(doc.has("Catalog") && doc.has("Info") && doc.has("ID")) << file;
    } catch (const JsonError &e) {
      ADD_FAILURE() << file << ": " << e.what();
    }
  }
};

TEST_F(XqvCorpus, GoodFilesGiveInfoAndValidJson) {
  for (const real::ManifestRow &f : corpusFiles()) {
    if (f.category != "good") continue;
    SCOPED_TRACE(f.file);
    const RunResult info = run({"info", f.file});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("\nPages: "), std::string::npos);
    const RunResult tree = run({"tree", f.file, "--json"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    expectJson(tree, f.file);
  }
}

TEST_F(XqvCorpus, EncryptedFilesOpenWithTheirPassword) {
  for (const real::ManifestRow &f : corpusFiles()) {
    if (f.category != "encrypted") continue;
    SCOPED_TRACE(f.file);
    // An empty cell is an empty or unknown password; the owner's opens as well.
    const std::string &password = f.password();
    std::vector<std::string> args{"info", f.file};
    if (!password.empty()) args.insert(args.end(), {"--password", password});
    const RunResult r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\nEncrypted: yes\nUnlocked: yes\n"), std::string::npos) << r.out;
  }
}

TEST_F(XqvCorpus, DamagedFilesAreReadOrRefused) {
  for (const real::ManifestRow &f : corpusFiles()) {
    if (f.category != "damaged") continue;
    SCOPED_TRACE(f.file);
    const RunResult r = run({"tree", f.file, "--json"});
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 4 || r.exitCode == 5) << r.exitCode << ": " << r.err;
    if (r.exitCode == 0)
      expectJson(r, f.file);
    else
      EXPECT_EQ(r.errLines().size(), 1u) << r.err;
  }
}

// What qpdf cannot read is no PDF here either, and says so in one line; an
// encrypted one whose password nobody knows asks for it instead. Files that
// keep qpdf's repair busy for minutes are among them: opening gives up early.
TEST_F(XqvCorpus, FilesQpdfRefusesAreNoPdf) {
  const std::set<std::string> refused = filesQpdfRefuses();
  ASSERT_FALSE(refused.empty());
  for (const real::ManifestRow &f : corpusFiles()) {
    if (!refused.count(f.file)) continue;
    SCOPED_TRACE(f.file);
    const RunResult r = run({"info", f.file});
    const bool lockedAway = f.note.find("password unknown") != std::string::npos;
    EXPECT_EQ(r.exitCode, lockedAway ? 5 : 4) << r.err;
    EXPECT_EQ(r.errLines().size(), 1u) << r.err;
  }
}

// Each page's words (runs of non-space) of text whose pages end in form feeds.
std::vector<std::vector<std::string>> pagesOfWords(const std::string &text) {
  std::vector<std::vector<std::string>> pages(1);
  for (size_t at = 0; at < text.size();) {
    if (text[at] == '\f') {
      pages.emplace_back();
      ++at;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && text[end] != '\f' && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    pages.back().push_back(text.substr(at, end - at));
    at = end;
  }
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

size_t commonWords(const std::vector<std::string> &a, const std::vector<std::string> &b) {
  std::map<std::string, long> counts;
  for (const std::string &w : a) ++counts[w];
  size_t common = 0;
  for (const std::string &w : b)
    if (counts[w]-- > 0) ++common;
  return common;
}

size_t commonSubsequence(const std::vector<std::string> &a, const std::vector<std::string> &b) {
  std::vector<size_t> row(b.size() + 1, 0), next(b.size() + 1, 0);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j)
      next[j + 1] = a[i] == b[j] ? row[j] + 1 : std::max(row[j + 1], next[j]);
    std::swap(row, next);
  }
  return row[b.size()];
}

// Word for word with pdftotext on every page of the good files: the words
// both give, as multisets, and in the same order, against the longer side.
TEST_F(XqvCorpus, TextAgreesWithPdftotext) {
  if (!onPath("pdftotext")) GTEST_SKIP() << "no pdftotext";
  size_t longest = 0, same = 0, ordered = 0;
  for (const real::ManifestRow &f : corpusFiles()) {
    if (f.category != "good" || !f.password().empty()) continue;
    const RunResult theirs = runProgram({"pdftotext", "-q", f.file, "-"}, scratch);
    if (theirs.exitCode != 0) continue;
    const RunResult ours = run({"text", f.file});
    EXPECT_EQ(ours.exitCode, 0) << f.file << ": " << ours.err;
    const auto theirPages = pagesOfWords(theirs.out), ourPages = pagesOfWords(ours.out);
    for (size_t n = 0; n < theirPages.size(); ++n) {
      const std::vector<std::string> none, &our = n < ourPages.size() ? ourPages[n] : none;
      longest += std::max(theirPages[n].size(), our.size());
      same += commonWords(theirPages[n], our);
      ordered += commonSubsequence(theirPages[n], our);
    }
  }
  ASSERT_GT(longest, 10000u);
  EXPECT_GE(100.0 * static_cast<double>(same) / static_cast<double>(longest), 98.0);
  EXPECT_GE(100.0 * static_cast<double>(ordered) / static_cast<double>(longest), 95.0);
}

}  // namespace
}  // namespace xqv_test
