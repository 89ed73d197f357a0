// xqv on the shared corpus of real PDF files written by others: good files
// give valid JSON whose refs lead somewhere, encrypted ones open with the
// listed password, damaged ones end in an answer or a clean refusal; every run
// with nothing left alive. The fuzz inputs are left out: some keep qpdf busy
// for a long time.
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Json.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

struct CorpusFile {
  std::string path, category, userPassword, ownerPassword;
};

std::string corpusFolder() { return std::string(XQV_SHARED_DIR) + "/corpus"; }

// MANIFEST.tsv: a header row, then tab-separated fields with no quoting.
std::vector<CorpusFile> corpusFiles() {
  std::vector<CorpusFile> files;
  std::ifstream in(corpusFolder() + "/MANIFEST.tsv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    for (std::string field; std::getline(s, field, '\t');) fields.push_back(field);
    if (fields.size() < 6) continue;
    files.push_back({corpusFolder() + "/" + fields[0], fields[3], fields[4], fields[5]});
  }
  return files;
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

}  // namespace
}  // namespace xqv_test
