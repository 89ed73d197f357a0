// xqv on the shared corpus of real PDF files written by others: good files
// give valid JSON whose refs lead somewhere, encrypted ones open with the
// listed password, damaged ones end in an answer or a clean refusal, what
// qpdf refuses is refused; every run with nothing left alive.
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Json.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

struct CorpusFile {
  std::string path, category, userPassword, ownerPassword, note;
};

std::string corpusFolder() { return std::string(XQV_SHARED_DIR) + "/corpus"; }

// MANIFEST.tsv and oracle.tsv: a header row, then tab-separated fields with
// no quoting.
std::vector<std::vector<std::string>> rowsOf(const std::string &name) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(corpusFolder() + "/" + name);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    for (std::string field; std::getline(s, field, '\t');) fields.push_back(field);
    rows.push_back(std::move(fields));
  }
  return rows;
}

std::vector<CorpusFile> corpusFiles() {
  std::vector<CorpusFile> files;
  for (const auto &fields : rowsOf("MANIFEST.tsv")) {
    if (fields.size() < 6) continue;
    files.push_back({corpusFolder() + "/" + fields[0], fields[3], fields[4], fields[5],
                     fields.size() > 6 ? fields[6] : ""});
  }
  return files;
}

// The files whose pages qpdf's own tool could not count: it refused them,
// ran out of time or crashed on them.
std::set<std::string> filesQpdfRefuses() {
  std::set<std::string> refused;
  for (const auto &fields : rowsOf("oracle.tsv"))
    if (fields.size() > 3 && (fields[3] == "error" || fields[3] == "timeout"))
      refused.insert(corpusFolder() + "/" + fields[0]);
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
  for (const CorpusFile &f : corpusFiles()) {
    if (f.category != "good") continue;
    SCOPED_TRACE(f.path);
    const RunResult info = run({"info", f.path});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("\nPages: "), std::string::npos);
    const RunResult tree = run({"tree", f.path, "--json"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    expectJson(tree, f.path);
  }
}

TEST_F(XqvCorpus, EncryptedFilesOpenWithTheirPassword) {
  for (const CorpusFile &f : corpusFiles()) {
    if (f.category != "encrypted") continue;
    SCOPED_TRACE(f.path);
    // An empty cell is an empty or unknown password; the owner's opens as well.
    const std::string password = f.userPassword.empty() ? f.ownerPassword : f.userPassword;
    std::vector<std::string> args{"info", f.path};
    if (!password.empty()) args.insert(args.end(), {"--password", password});
    const RunResult r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\nEncrypted: yes\nUnlocked: yes\n"), std::string::npos) << r.out;
  }
}

TEST_F(XqvCorpus, DamagedFilesAreReadOrRefused) {
  for (const CorpusFile &f : corpusFiles()) {
    if (f.category != "damaged") continue;
    SCOPED_TRACE(f.path);
    const RunResult r = run({"tree", f.path, "--json"});
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 4 || r.exitCode == 5) << r.exitCode << ": " << r.err;
    if (r.exitCode == 0)
      expectJson(r, f.path);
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
  for (const CorpusFile &f : corpusFiles()) {
    if (!refused.count(f.path)) continue;
    SCOPED_TRACE(f.path);
    const RunResult r = run({"info", f.path});
    const bool lockedAway = f.note.find("password unknown") != std::string::npos;
    EXPECT_EQ(r.exitCode, lockedAway ? 5 : 4) << r.err;
    EXPECT_EQ(r.errLines().size(), 1u) << r.err;
  }
}

}  // namespace
}  // namespace xqv_test
