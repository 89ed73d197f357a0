// The shared corpus's two tables: MANIFEST.tsv, what each file is and its
// passwords, and oracle.tsv, what qpdf's own tools said of each file.
#pragma once

#include <string>
#include <vector>

namespace real {

struct ManifestRow {
  std::string file;      // relative to the corpus folder, e.g. "good/x.pdf"
  std::string category;  // good, damaged, encrypted or fuzz
  std::string userPassword, ownerPassword;  // empty when none or unknown
  std::string note;
  // The password that opens the file: the user's, or the owner's when that
  // is the one known.
  const std::string &password() const { return userPassword.empty() ? ownerPassword : userPassword; }
};

struct OracleRow {
  std::string file;       // relative to the corpus folder, e.g. "good/x.pdf"
  std::string qpdfCheck;  // ok, warnings, error, timeout or crash(signal N)
  int qpdfPages = -1;     // qpdf --show-npages (the page tree's /Count); -1 when it gave no number
  int pdfinfoPages = -1;  // pdfinfo's Pages:; -1 when it gave no number
  // Files that hung or crashed qpdf's tool are never run here.
  bool runnable() const { return qpdfCheck != "timeout" && qpdfCheck.rfind("crash", 0) != 0; }
};

// Every row of the file at path; empty when it cannot be read.
std::vector<ManifestRow> readManifest(const std::string &path);
std::vector<OracleRow> readOracle(const std::string &path);

}  // namespace real
