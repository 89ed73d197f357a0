// Dictionary keys reach Quartz as the host string's own bytes: no recoding,
// and nil read as the empty key.
#include <string>
#include <vector>

#include "TreeFake.h"

namespace tree {
namespace {

using host::Value;
using host::Var;

class TreeFakeKeyText : public TreeFake {
 protected:
  // A catalog with the empty key and keys of bytes above 127.
  Value openKeys() {
    fake::Document answers;
    answers.catalog = fake::dictionary({{"", fake::integer(1)},
                                        {"\xC3\xA9t\xC3\xA9", fake::integer(2)},
                                        {"\x8E", fake::integer(3)}});
    return openDocument(answers);
  }

  // The key argument of the only Quartz call made since the log was cleared.
  static std::string keyQuartzGot() {
    const std::vector<fake::Call> &calls = fake::calls();
    if (calls.size() != 1 || calls[0].args.size() != 3) return "<not one lookup>";
    return calls[0].args[1];
  }
};

TEST_F(TreeFakeKeyText, KeysArriveAsTheirBytesWhateverTheirEncoding) {
  Value catalog = openKeys().call("Catalog");
  const struct {
    const char *label;
    Value key;
    std::string logged;
    int32_t found;
  } cases[] = {
      {"nil", Value(), "\"\"", 1},
      {"no characters", host.string(""), "\"\"", 1},
      {"UTF-8", host.string("\xC3\xA9t\xC3\xA9", host::kEncodingUTF8), "\"\xC3\xA9t\xC3\xA9\"", 2},
      {"Mac Roman, not recoded", host.string("\x8E", host::kEncodingMacRoman), "\"\x8E\"", 3},
      {"raw bytes", host.string("\x8E", host::kEncodingUnknown), "\"\x8E\"", 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Var value("integer");
    fake::clearCalls();
    EXPECT_TRUE(catalog.call("IntegerValue", {c.key, value}).toBool());
    EXPECT_EQ(value.value().toInt(), c.found);
    EXPECT_EQ(keyQuartzGot(), c.logged);
  }
}

// Every getter kind hands the key the same way.
TEST_F(TreeFakeKeyText, ANilKeyIsTheEmptyKeyForEveryGetter) {
  Value catalog = openKeys().call("Catalog");
  for (const GetterKind &k : getterKinds()) {
    SCOPED_TRACE(k.method);
    Var value(k.varType);
    fake::clearCalls();
    catalog.call(k.method, {nullptr, value});
    EXPECT_EQ(fake::callNames(), std::vector<std::string>{quartzFunction(Holder::Dictionary, k)});
    EXPECT_EQ(keyQuartzGot(), "\"\"");
  }
}

}  // namespace
}  // namespace tree
