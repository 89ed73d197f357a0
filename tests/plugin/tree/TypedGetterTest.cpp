// The typed getters of dictionaries, arrays and objects: what their byref
// variable holds after a zero Handle, after a lookup that finds nothing, after
// a found value, and when the host cannot make the value; and that found
// values arrive exactly as Quartz gave them.
#include <string>
#include <vector>

#include "TreeFake.h"

namespace tree {
namespace {

using host::Value;
using host::Var;

constexpr int32_t kEarlierInteger = 99;
constexpr double kEarlierDouble = 2.5;

struct GetterCase {
  Holder holder;
  GetterKind kind;
};

std::vector<GetterCase> casesWhere(bool (*keep)(const GetterKind &)) {
  std::vector<GetterCase> cases;
  for (Holder h : {Holder::Dictionary, Holder::Array, Holder::Object})
    for (const GetterKind &k : getterKinds())
      if (hasGetter(h, k) && keep(k)) cases.push_back({h, k});
  return cases;
}

void PrintTo(const GetterCase &c, std::ostream *os) { *os << holderName(c.holder) << " " << c.kind.method; }

std::string caseName(const testing::TestParamInfo<GetterCase> &info) {
  return std::string(holderName(info.param.holder)) + "_" + info.param.kind.method;
}

class TreeFakeGetters : public TreeFake, public testing::WithParamInterface<GetterCase> {
 protected:
  // Gives the variable a value the getter must give up or keep: a scalar that
  // no getter delivers, or an earlier string or wrapper of the variable's type.
  void prefill(Var &variable, const Value &catalog) {
    const GetterKind &k = GetParam().kind;
    const std::string type = k.varType;
    if (type == "boolean") variable.set(Value::boolean(true));
    else if (type == "integer") variable.set(Value::integer(kEarlierInteger));
    else if (type == "double") variable.set(Value::number(kEarlierDouble));
    else if (type == "string") variable.set(host.string("earlier"));
    else ASSERT_TRUE(catalog.call(k.method, {k.key, variable}).toBool());
  }

  // A scalar variable keeps its value when nothing is found, except the
  // Boolean and Integer variables of the object class, which read false and 0.
  void expectScalarAfterFailure(const Var &variable) {
    const Holder h = GetParam().holder;
    const std::string type = GetParam().kind.varType;
    if (type == "boolean") {
      EXPECT_EQ(variable.byte(), h == Holder::Object ? 0 : 1);
    }
    if (type == "integer") {
      EXPECT_EQ(variable.value().toInt(), h == Holder::Object ? 0 : kEarlierInteger);
    }
    if (type == "double") {
      EXPECT_EQ(variable.value().toDouble(), kEarlierDouble);
    }
  }

  // The one host call a failing getter makes: giving up the variable's old value.
  std::vector<std::string> releaseOfOldValue() const {
    const GetterKind &k = GetParam().kind;
    if (!k.isReference()) return {};
    if (!k.isWrapper()) return {"REALUnlockString"};
    return {std::string("REALUnlockObject(") + k.varType + ")"};
  }

  // Runs a getter that must fail and checks the byref rule on its variable.
  void expectFailure(const Value &holder, bool found, bool asksQuartz) {
    const Holder h = GetParam().holder;
    const GetterKind &k = GetParam().kind;
    Value document = holder.get("Document");
    Var variable(k.varType);
    prefill(variable, catalogOf(document));
    Value earlier = variable.value();
    const int32_t earlierCount = earlier.refCount();

    fake::clearCalls();
    host.clearLog();
    host.record(true);
    EXPECT_FALSE(callGetter(holder, h, k, found, variable));
    host.record(false);

    EXPECT_EQ(hostCalls(), releaseOfOldValue());
    if (asksQuartz)
      EXPECT_EQ(fake::callNames(), std::vector<std::string>{quartzFunction(h, k)});
    else
      EXPECT_TRUE(fake::calls().empty());
    if (k.isReference()) {
      EXPECT_TRUE(variable.value().isNil());
      EXPECT_EQ(earlier.refCount(), earlierCount - 1);
    } else {
      expectScalarAfterFailure(variable);
    }
  }
};

TEST_P(TreeFakeGetters, AZeroHandleAsksNothingAndReleasesTheOldValueFirst) {
  Tree t;
  Value document = openTree(t);
  Value holder = holderFor(document, GetParam().holder, GetParam().kind, true);
  holder.set("Handle", 0);
  expectFailure(holder, true, false);
}

TEST_P(TreeFakeGetters, AnEntryOfAnotherKindAnswersFalse) {
  Tree t;
  Value document = openTree(t);
  expectFailure(holderFor(document, GetParam().holder, GetParam().kind, false), false, true);
}

TEST_P(TreeFakeGetters, AFoundValueArrivesAsQuartzGaveIt) {
  const Holder h = GetParam().holder;
  const GetterKind &k = GetParam().kind;
  Tree t;
  Value document = openTree(t);
  Value holder = holderFor(document, h, k, true);
  Var variable(k.varType);
  prefill(variable, catalogOf(document));
  Value earlier = variable.value();
  const int32_t earlierCount = earlier.refCount();
  const int32_t documentLocks = document.refCount();

  EXPECT_TRUE(callGetter(holder, h, k, true, variable));

  const std::string type = k.varType;
  if (type == "boolean") {
    EXPECT_EQ(variable.byte(), kBooleanByte);  // not mapped to 1
  }
  if (type == "integer") {
    EXPECT_EQ(variable.value().toInt(), kInteger);
  }
  if (type == "double") {
    // Widened from the single-precision real, not the double nearest to 0.1.
    EXPECT_EQ(variable.value().toDouble(), 0.10000000149011612);
    EXPECT_NE(variable.value().toDouble(), 0.1);
  }
  if (!k.isReference()) return;

  EXPECT_EQ(earlier.refCount(), earlierCount - 1);
  Value found = variable.value();
  EXPECT_EQ(found.refCount(), 2);  // the variable's reference and this Value's
  if (k.isWrapper()) {
    EXPECT_EQ(found.className(), k.varType);
    EXPECT_EQ(found.get("Handle").toInt(), t.handleFor(k));
    EXPECT_EQ(found.get("Document").ref(), document.ref());
    EXPECT_EQ(document.refCount(), documentLocks + 1);  // the new wrapper's own lock
  } else {
    EXPECT_EQ(found.bytes(), nameBytes());
    EXPECT_EQ(found.encoding(), host::kEncodingUnknown);
    EXPECT_EQ(document.refCount(), documentLocks);
  }
}

INSTANTIATE_TEST_SUITE_P(Each, TreeFakeGetters,
                         testing::ValuesIn(casesWhere([](const GetterKind &) { return true; })), caseName);

// A getter whose value the host cannot make still found one: true, with nil.
class TreeFakeUnmadeValues : public TreeFakeGetters {};

TEST_P(TreeFakeUnmadeValues, AnswerTrueWithNil) {
  const Holder h = GetParam().holder;
  const GetterKind &k = GetParam().kind;
  Tree t;
  Value document = openTree(t);
  Value holder = holderFor(document, h, k, true);
  Var variable(k.varType);
  prefill(variable, catalogOf(document));
  Value earlier = variable.value();
  const int32_t earlierCount = earlier.refCount();
  const int32_t documentLocks = document.refCount();
  const int64_t liveObjects = host.liveObjects(), liveStrings = host.liveStrings();

  if (k.isWrapper())
    host.failNewInstance(k.varType);
  else
    host.makeFailing("REALBuildString");
  EXPECT_TRUE(callGetter(holder, h, k, true, variable));
  host.clearFaults();

  EXPECT_TRUE(variable.value().isNil());
  EXPECT_EQ(earlier.refCount(), earlierCount - 1);
  EXPECT_EQ(document.refCount(), documentLocks);
  EXPECT_EQ(host.liveObjects(), liveObjects);
  EXPECT_EQ(host.liveStrings(), liveStrings);
}

INSTANTIATE_TEST_SUITE_P(Each, TreeFakeUnmadeValues,
                         testing::ValuesIn(casesWhere([](const GetterKind &k) { return k.isReference(); })),
                         caseName);

// The empty name is found, but zero bytes make no host string.
class TreeFakeEmptyName : public TreeFake, public testing::WithParamInterface<Holder> {};

TEST_P(TreeFakeEmptyName, AnswersTrueWithNil) {
  CGPDFObjectRef empty = fake::name("");
  fake::Document answers;
  answers.catalog = fake::dictionary({{"Empty", empty}, {"Items", fake::array({empty})}});
  Value document = openDocument(answers);
  Value catalog = catalogOf(document);
  Var variable("string", host.string("earlier"));
  bool found = false;
  switch (GetParam()) {
    case Holder::Dictionary: found = catalog.call("NameValue", {"Empty", variable}).toBool(); break;
    case Holder::Array: {
      Var items("CGPDFArrayXQV");
      ASSERT_TRUE(catalog.call("ArrayValue", {"Items", items}).toBool());
      found = items.value().call("NameValue", {0, variable}).toBool();
      break;
    }
    case Holder::Object: {
      Var object("CGPDFObjectXQV");
      ASSERT_TRUE(catalog.call("ObjectValue", {"Empty", object}).toBool());
      EXPECT_EQ(object.value().call("Type").toInt(), 5);
      found = object.value().call("NameValue", {variable}).toBool();
      break;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(variable.value().isNil());
}

INSTANTIATE_TEST_SUITE_P(Each, TreeFakeEmptyName, testing::Values(Holder::Dictionary, Holder::Array, Holder::Object),
                         [](const testing::TestParamInfo<Holder> &info) { return holderName(info.param); });

}  // namespace
}  // namespace tree
