// The entry point, the registration sequence and the host binding, seen by a
// recording host.
#include <cstring>

#include "../support/HostTest.h"
#include "pdf/Classes.h"
#include "plugin/HostBinding.h"
#include "plugin/Registration.h"

namespace {

using host::Value;

// Loads the PDF plugin into a host double and compares what it registers, and in what order, with
// lists spelled out here. Recording is switched on before the load, so the log holds every resolve
// and registration as text; one helper filters that log and another builds the list it should
// equal. Faults set on the host beforehand make single entries missing or failing. The rounding
// test bypasses the plugin's entry point and registers one record of its own.
void loadPdfPlugin(host::Host &h) { h.load(reinterpret_cast<host::PluginMain>(&XQVPluginMain)); }

// The order counts: logs are compared element by element, and the plugin has to register its
// classes in this sequence.
const std::vector<std::string> kClassNames = {
    "CGPDFDocumentXQV", "CGPDFPageXQV",           "CGPDFDictionaryXQV", "CGPDFStringXQV",
    "CGPDFObjectXQV",   "CGPDFDictionaryListXQV", "CGPDFArrayXQV",      "CGPDFStreamXQV"};

// Keeps only lines that begin with the prefix, since rfind at position 0 matches nowhere else.
// "RegisterPluginVersion(9)" and "resolve PluginRegisterClass" both drop out.
std::vector<std::string> registrations(const std::vector<std::string> &log) {
  std::vector<std::string> r;
  for (const std::string &e : log)
    if (e.rfind("PluginRegister", 0) == 0) r.push_back(e);
  return r;
}

// Eight classes, two extensions and two global methods make twelve lines. Without the classes four
// remain, the global methods at indexes 2 and 3.
std::vector<std::string> expectedRegistrations(bool withClasses) {
  std::vector<std::string> r;
  if (withClasses)
    for (const std::string &c : kClassNames) r.push_back("PluginRegisterClass(" + c + ")");
  r.push_back("PluginRegisterClassExtension(graphics)");
  r.push_back("PluginRegisterClassExtension(folderitem)");
  r.push_back("PluginRegisterMethod(CGOpenPDFDocumentXQV(file as folderitem) as CGPDFDocumentXQV)");
  r.push_back("PluginRegisterMethod(CGOpenPDFDocumentXQV(dataprovider as CGDataProviderXQV) as CGPDFDocumentXQV)");
  return r;
}

// Sizes go up to the next multiple of 16, so 17 becomes 32, while 0, 16 and 32 stay as they are.
TEST(RegistrationRounding, RoundsUpToSixteen) {
  const struct {
    uint32_t declared, registered;
  } cases[] = {{4, 16}, {8, 16}, {12, 16}, {0, 0}, {16, 16}, {32, 32}, {17, 32}};
  for (const auto &c : cases) {
    xqv::ClassDefinition def{};
    def.version = 9;
    // The record keeps only a pointer to these characters, so the string has to outlive the
    // registration.
    const std::string name = "Sized" + std::to_string(c.declared);
    def.name = name.c_str();
    def.dataSize = c.declared;
    xqv::ClassDefinition *classes[] = {&def};
    host::Host h;
    // Binds to the host without running the plugin's main function, so the record below is the
    // only class the plugin side registers.
    h.load([](host::EntryResolver r) { xqv::hostBinding::start(reinterpret_cast<xqv::Resolver>(r("ResolverPPC"))); });
    xqv::registerRecords({classes, 1, nullptr, 0, nullptr, 0});
    EXPECT_EQ(def.dataSize, c.registered) << c.declared;  // the record holds the rounded value
    EXPECT_EQ(def.dataOffset, 24u);                        // written by the host
    EXPECT_TRUE(h.hasClass(name));
    EXPECT_TRUE(h.errors().empty());
  }
}

TEST(RegistrationRounding, EveryPluginClassIsRegisteredWithSixteen) {
  host::Host h;
  loadPdfPlugin(h);
  // These records are globals that registration writes to. Another load in the same process leaves
  // a size of 16 unchanged, so the check does not depend on which tests ran before.
  for (xqv::ClassDefinition *c : {&xqv::DocumentClass, &xqv::PageClass, &xqv::DictionaryClass, &xqv::StringClass,
                                  &xqv::ObjectClass, &xqv::DictionaryListClass, &xqv::ArrayClass,
                                  &xqv::StreamClass}) {
    EXPECT_EQ(c->dataSize, 16u) << c->name;
    EXPECT_EQ(c->dataOffset, 24u) << c->name;
    EXPECT_EQ(c->flags, 4u) << c->name;
  }
  // The streamed message is evaluated only on failure, so front() is not reached while the list is
  // empty.
  EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

class Registration : public HostTest {};

TEST_F(Registration, ARecordingHostSeesTheWholeSequenceInOrder) {
  host.record(true);
  loadPdfPlugin(host);
  // Each entry is resolved once, just before its first use. The other seven class registrations
  // reuse the address found for the first.
  std::vector<std::string> expected = {"resolve ResolverPPC", "resolve RegisterPluginVersion",
                                       "RegisterPluginVersion(9)", "resolve PluginRegisterClass"};
  for (const std::string &c : kClassNames) expected.push_back("PluginRegisterClass(" + c + ")");
  expected.push_back("resolve PluginRegisterClassExtension");
  expected.push_back("PluginRegisterClassExtension(graphics)");
  expected.push_back("PluginRegisterClassExtension(folderitem)");
  expected.push_back("resolve PluginRegisterMethod");
  // The two extension lines were pushed above with a resolve after them, so only the global
  // methods are taken from this list.
  const auto globals = expectedRegistrations(false);
  expected.push_back(globals[2]);
  expected.push_back(globals[3]);
  EXPECT_EQ(host.log(), expected);
}

TEST_F(Registration, AHostWithoutClassRegistrationStillGetsExtensionsAndGlobals) {
  host.record(true);
  host.makeMissing("PluginRegisterClass");
  loadPdfPlugin(host);
  // A missing entry costs only the registrations that go through it; the later steps still run.
  EXPECT_EQ(registrations(host.log()), expectedRegistrations(false));
  EXPECT_FALSE(host.hasClass("CGPDFDocumentXQV"));
}

// An error result does not stop the sequence: the calls after it are still made, and the host logs
// those it answers with an error too.
TEST_F(Registration, AHostAnsweringEveryRegistrationWithAnErrorStillGetsAllTwelve) {
  host.record(true);
  for (const char *e : {"PluginRegisterClass", "PluginRegisterClassExtension", "PluginRegisterMethod"})
    host.makeFailing(e);
  loadPdfPlugin(host);
  EXPECT_EQ(registrations(host.log()), expectedRegistrations(true));
}

TEST_F(Registration, OpenFromFileServesTheGlobalAndTheFolderItemMethod) {
  EXPECT_EQ(xqv::FolderItemExtension.methods[0].function, xqv::GlobalMethods[0].function);
  EXPECT_EQ(xqv::GraphicsExtension.methods[0].flags, 0u);
  EXPECT_EQ(xqv::FolderItemExtension.methods[0].flags, 4u);
  EXPECT_EQ(xqv::GraphicsExtension.flags, 0u);
  EXPECT_EQ(xqv::GraphicsExtension.dataSize, 0u);
}

TEST_F(Registration, AResolverWithoutAnswersRegistersNothingAndDoesNotCrash) {
  host.record(true);
  host.makeMissing("ResolverPPC");
  loadPdfPlugin(host);
  // Without a resolver the plugin asks for nothing more, not even the version entry.
  EXPECT_EQ(host.log(), std::vector<std::string>{"resolve ResolverPPC"});
  host.clearFaults();
  // The second load is judged by its own lines only, so those of the first must go.
  host.clearLog();
  host.makeMissing("RegisterPluginVersion");
  loadPdfPlugin(host);
  // The version call is optional: with its entry missing, all twelve registrations follow.
  EXPECT_EQ(registrations(host.log()), expectedRegistrations(true));
}

TEST_F(Registration, AMissingEntryAnswersZeroAndIsAskedAgainAFoundOneOnce) {
  // Loaded before recording starts, so the log below holds only what the four NewInstance calls
  // cause.
  loadPdfPlugin(host);
  host.record(true);
  host.makeMissing("PluginNewInstance");
  EXPECT_EQ(xqv::rb::NewInstance("CGPDFArrayXQV"), nullptr);
  EXPECT_EQ(xqv::rb::NewInstance("CGPDFArrayXQV"), nullptr);
  host.clearFaults();
  xqv::REALobject a = xqv::rb::NewInstance("CGPDFArrayXQV");
  xqv::REALobject b = xqv::rb::NewInstance("CGPDFArrayXQV");
  // Two misses and the first hit each resolve, because a miss is not remembered. The fourth call
  // finds the address kept and goes straight to the host.
  EXPECT_EQ(host.log(), (std::vector<std::string>{"resolve PluginNewInstance", "resolve PluginNewInstance",
                                                  "resolve PluginNewInstance", "PluginNewInstance(CGPDFArrayXQV)",
                                                  "PluginNewInstance(CGPDFArrayXQV)"}));
  Value::adoptObject(a);
  Value::adoptObject(b);
}

}  // namespace
