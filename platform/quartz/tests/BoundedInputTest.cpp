// Opening reads a document's bytes under a budget: a repair scan whose cost
// grows with the square of the file's size gives up, where sound and
// repairable files open as before and are read on demand without a bound.
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BoundedInput.h"
#include "QuartzTestSupport.h"

namespace quartz_test {
namespace {

using quartz::BoundedInput;

std::string repeated(const std::string &line, int times) {
  std::string bytes;
  for (int i = 0; i < times; ++i) bytes += line;
  return bytes;
}

// Lines that each start what looks like a header and then a hex string: the
// repair scan tokenizes from every line start to the end of the file.
const std::string kQuadraticRepair = repeated("%PDF-<\r", 20000);

std::string fileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const unsigned char *data(const std::string &bytes) { return reinterpret_cast<const unsigned char *>(bytes.data()); }

using BoundedInputTest = QuartzTest;

TEST_F(BoundedInputTest, RepairScanThatRereadsTheFileRunsOutOfBudget) {
  auto input = std::make_shared<BoundedInput>(data(kQuadraticRepair), kQuadraticRepair.size(),
                                              BoundedInput::budgetFor(kQuadraticRepair.size()));
  QPDF qpdf;
  qpdf.setSuppressWarnings(true);
  try {
    qpdf.processInputSource(input);
  } catch (const std::exception &) {
  }
  EXPECT_TRUE(input->exhausted());
  // Through the C interface, the same bytes are no document.
  EXPECT_EQ(openBytes(kQuadraticRepair), nullptr);
}

TEST_F(BoundedInputTest, SoundAndRepairedFilesOpenWithinBudget) {
  REQUIRE_FIXTURES();
  std::vector<fixtures::PdfFile> files(std::begin(fixtures::kPdfFiles), std::end(fixtures::kPdfFiles));
  files.push_back({fixtures::kRepairable, 0, 0, 0, false});
  for (const fixtures::PdfFile &file : files) {
    SCOPED_TRACE(file.name);
    const std::string bytes = fileBytes(fixturePath(file.name));
    ASSERT_FALSE(bytes.empty());
    auto input = std::make_shared<BoundedInput>(data(bytes), bytes.size(), BoundedInput::budgetFor(bytes.size()));
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    try {
      qpdf.processInputSource(input, file.encrypted ? std::string(fixtures::kUserPassword).c_str() : "");
      qpdf.getAllPages();
    } catch (const std::exception &) {
    }
    EXPECT_FALSE(input->exhausted());
  }
}

TEST_F(BoundedInputTest, BudgetHoldsUntilLifted) {
  const std::string bytes = repeated("0123456789", 100);
  struct Case {
    bool lifted;
    bool refused;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.lifted ? "lifted" : "bounded");
    BoundedInput input(data(bytes), bytes.size(), 2 * bytes.size());
    if (c.lifted) input.lift();
    std::vector<char> buffer(bytes.size());
    bool refused = false;
    try {
      for (int pass = 0; pass < 5; ++pass) {
        input.seek(0, SEEK_SET);
        ASSERT_EQ(input.read(buffer.data(), buffer.size()), bytes.size());
        EXPECT_EQ(input.getLastOffset(), 0);
      }
    } catch (const std::runtime_error &) {
      refused = true;
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(input.exhausted(), c.refused);
  }
}

TEST_F(BoundedInputTest, BudgetGrowsWithTheFileAndNeverOverflows) {
  EXPECT_LT(BoundedInput::budgetFor(0), BoundedInput::budgetFor(1000));
  EXPECT_LT(BoundedInput::budgetFor(1000), BoundedInput::budgetFor(1000000));
  EXPECT_GE(BoundedInput::budgetFor(1000000), 8u * 1000000u);
  // Wider than what a size can count: no bound rather than a wrapped one.
  const std::size_t huge = static_cast<std::size_t>(-1) / 4;
  EXPECT_GE(BoundedInput::budgetFor(huge), huge);
}

}  // namespace
}  // namespace quartz_test
