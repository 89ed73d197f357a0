// Host code reads what the plugins declared, as the registry parsed it: a
// class's methods with their parameters, its properties and constants, and
// the global methods.
#include <string>
#include <vector>

#include "../support/HostTest.h"
#include "HostState.h"
#include "ProbePlugin.h"

using host::Kind;

namespace {

// Loads the probe plugin and reads back what the host parsed from its declarations: methods,
// properties, constants and globals, for plugin and host classes alike. The text helpers turn a
// parsed method into one line in a fixed form, so most tests compare strings instead of fields.
// The last test adds a method behind the host's back to see when a record is rebuilt.
class Declarations : public HostTest {
 protected:
  void SetUp() override {
    // The event list lives outside the host and outlasts a test, so it is emptied before the
    // plugin loads again.
    probe::events().clear();
    host.load(&probe::Main);
  }
};

// One parameter as text: "byref name As Type", "assigns name As Type".
std::string shown(const host::ParameterDeclaration &p) {
  // The first piece is made a std::string because two character pointers cannot be added. A plain
  // parameter gets no prefix.
  return std::string(p.byRef ? "byref " : "") + (p.assigns ? "assigns " : "") + p.name + " As " + p.type.name();
}
// Puts a comma before each parameter but the first, and marks methods that no plugin supplied with
// "[host]". A method without a result reads "As nothing".
std::string shown(const host::MethodDeclaration &m) {
  std::string s = m.name + "(";
  for (size_t i = 0; i < m.params.size(); ++i) s += (i ? ", " : "") + shown(m.params[i]);
  return s + ") As " + m.result.name() + (m.fromPlugin ? "" : " [host]");
}

TEST_F(Declarations, AClassReadsBackAsRegistered) {
  // Lookup ignores case, while the record keeps the name as declared.
  const host::ClassDeclarations &probe = host.declarations("PROBE");
  EXPECT_EQ(probe.name, "Probe");
  EXPECT_FALSE(probe.hostClass);

  const struct {
    const char *method;
    std::vector<std::string> overloads;
  } methods[] = {
      {"sum", {"Sum(a As Integer, b As Integer) As Integer"}},
      {"Itself", {"Itself() As Probe"}},
      {"Keep", {"Keep(other As Probe) As nothing"}},
      {"Fill",
       {"Fill(byref b As Boolean, byref i As Integer, byref d As Double, byref s As String, byref o As Probe) As "
        "nothing"}},
      {"Nope", {}},
  };
  for (const auto &c : methods) {
    std::vector<std::string> got;
    for (const host::MethodDeclaration *m : probe.overloads(c.method)) got.push_back(shown(*m));
    EXPECT_EQ(got, c.overloads) << c.method;
  }
  // at(0) throws if the overload is missing, so the test fails there instead of reading past the
  // end.
  const host::MethodDeclaration &fill = *probe.overloads("Fill").at(0);
  // The text keeps the declaration's own spelling, "ByRef" and "boolean" included, whereas the
  // parsed form above shows "byref" and "Boolean".
  EXPECT_EQ(fill.text,
            "Fill(byref b as boolean, byref i as integer, ByRef d as Double, byref s as string, byref o as Probe)");
  EXPECT_EQ(fill.params[4].type.kind, Kind::Object);
  EXPECT_EQ(fill.params[4].type.className, "Probe");

  const host::PropertyDeclaration *other = probe.property("other");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->type.className, "Probe");
  EXPECT_TRUE(other->readable);
  EXPECT_FALSE(other->writable);
  ASSERT_NE(probe.property("Computed"), nullptr);
  EXPECT_EQ(probe.property("Computed")->type.kind, Kind::Integer);
  // Sum exists as a method, and a property lookup must not find it.
  EXPECT_EQ(probe.property("Sum"), nullptr);

  // Asserted because the next line dereferences the result of the same lookup.
  ASSERT_NE(probe.constant("KMINUSTWO"), nullptr);
  EXPECT_EQ(probe.constant("kMinusTwo")->value, -2);
  EXPECT_EQ(probe.constant("kOne")->value, 1);
  EXPECT_EQ(probe.constant("kThree"), nullptr);
}

TEST_F(Declarations, HostClassesShowTheirExtensionsAndAssignsParameters) {
  const host::ClassDeclarations &folder = host.declarations("FolderItem");
  EXPECT_TRUE(folder.hostClass);
  std::vector<std::string> byref;
  // An extension's methods are listed with the host class they extend; the absent "[host]" mark
  // shows that a plugin supplied this one.
  for (const host::MethodDeclaration *m : folder.overloads("FolderName")) byref.push_back(shown(*m));
  EXPECT_EQ(byref, std::vector<std::string>{"FolderName(byref name As String) As Boolean"}) << "the plugin's extension";

  const host::ClassDeclarations &block = host.declarations("MemoryBlock");
  std::vector<std::string> size;
  // Reading and assigning are two overloads of one name, told apart by the assigns parameter.
  for (const host::MethodDeclaration *m : block.overloads("Size")) size.push_back(shown(*m));
  EXPECT_EQ(size, (std::vector<std::string>{"Size() As Integer [host]", "Size(assigns bytes As Integer) As nothing [host]"}));
}

TEST_F(Declarations, GlobalMethodsAndUnknownClasses) {
  std::vector<std::string> globals;
  for (const host::MethodDeclaration &m : host.globalDeclarations().methods) globals.push_back(shown(m));
  EXPECT_EQ(globals, std::vector<std::string>{"MakeProbe(n As Integer) As Probe"});
  EXPECT_EQ(host.globalDeclarations().name, "");
  // Caught by hand because the message is checked too; the line after the call fails the test if
  // nothing is thrown.
  try {
    host.declarations("NoSuchClass");
    ADD_FAILURE() << "no error";
  } catch (const host::Error &e) {
    EXPECT_STREQ(e.what(), "no class NoSuchClass");
  }
}

TEST_F(Declarations, AskingAgainAnswersTheSameRecordUntilTheClassGains) {
  const host::ClassDeclarations &first = host.declarations("Probe");
  // Compares addresses: the same record is handed out again, even for another spelling of the
  // name.
  EXPECT_EQ(&host.declarations("probe"), &first);
  const size_t methods = first.methods.size();

  host::Method added;
  added.decl = host::parseDeclaration("Later(n as integer)");
  added.native = [](const host::Value &, const std::vector<host::Value> &) { return host::Value(); };
  // Goes straight into the host's state, past the registration entry points, so the next request
  // has to notice the change by itself.
  host::stateOf(host).findClass("Probe")->methods.push_back(std::move(added));

  const host::ClassDeclarations &now = host.declarations("Probe");
  // Both references are still in use, so a differing address shows that the old record was not
  // rebuilt in place.
  EXPECT_NE(&now, &first);
  EXPECT_EQ(now.overloads("Later").size(), 1u);
  EXPECT_EQ(first.methods.size(), methods) << "the record handed out before stays as it was";
  EXPECT_TRUE(first.overloads("Later").empty());
}

}  // namespace
