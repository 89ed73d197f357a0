// The host's entry points and the platform's functions in the one order in
// which the plugin calls them: who owns what at each step shows only there
// (the URL outlives the document's factory, the page's lock follows its
// instance, a list locks its document once the entries are in).
#include <functional>
#include <string>
#include <vector>

#include "DocumentFake.h"

namespace docfake {
namespace {

using host::Value;
using host::Var;

class DocumentFakeCallOrder : public DocumentFake {};

TEST_F(DocumentFakeCallOrder, HostAndPlatformCallsComeInTheirOneOrder) {
  Value file = servedFile("order.pdf", documentWithObjects(1));
  Value doc = host.call("CGOpenPDFDocumentXQV", {file});
  ASSERT_FALSE(doc.isNil());
  const std::string docLabel = labelOf(doc);
  Value info = doc.call("GetInfo");
  Value list;
  Var title("CGPDFStringXQV");
  ASSERT_TRUE(info.call("StringValue", {"Title", title}).toBool());
  const std::vector<std::string> opening = {
      "host REALFSRefFromFolderItem(null)",  "platform FSPathMakeRef",
      "platform CFURLCreateFromFSRef",       "platform CGPDFDocumentCreateWithURL",
      "host PluginNewInstance(CGPDFDocumentXQV)", "platform CFRelease",
  };
  const struct {
    const char *what;
    std::function<Value()> act;
    std::vector<std::string> lines;
  } cases[] = {
      {"opening from a file: the URL goes once the document object is made",
       [&] { return host.call("CGOpenPDFDocumentXQV", {file}); }, opening},
      {"the FolderItem method, the same way", [&] { return file.call("OpenAsCGPDFDocumentXQV"); }, opening},
      {"Page: retained, then the instance, then its lock on the document", [&] { return doc.call("Page", {1}); },
       {"platform CGPDFDocumentGetPage", "platform CGPDFPageRetain", "host PluginNewInstance(CGPDFPageXQV)",
        "host REALLockObject(CGPDFDocumentXQV)"}},
      {"List: each entry's value, then its key; the list locks the document after the last entry",
       [&] { return list = info.call("List"); },
       {"platform CGPDFDictionaryApplyFunction",
        // the first entry: the key made, the value made (it locks the document), each taken into its list
        "host REALBuildString(5)", "host REALSetStringEncoding(0x600)", "host PluginNewInstance(CGPDFObjectXQV)",
        "host REALLockObject(CGPDFDocumentXQV)", "host REALLockObject(CGPDFObjectXQV)",
        "host REALUnlockObject(CGPDFObjectXQV)", "host REALLockString", "host REALUnlockString",
        // the second
        "host REALBuildString(5)", "host REALSetStringEncoding(0x600)", "host PluginNewInstance(CGPDFObjectXQV)",
        "host REALLockObject(CGPDFDocumentXQV)", "host REALLockObject(CGPDFObjectXQV)",
        "host REALUnlockObject(CGPDFObjectXQV)", "host REALLockString", "host REALUnlockString",
        "host PluginNewInstance(CGPDFDictionaryListXQV)", "host REALLockObject(CGPDFDocumentXQV)"}},
      {"Close: the values, the keys, then the document", [&] { return list.call("Close"); },
       {"host REALUnlockObject(CGPDFObjectXQV)", "host destroy CGPDFObjectXQV", "host REALUnlockObject(CGPDFDocumentXQV)",
        "host REALUnlockObject(CGPDFObjectXQV)", "host destroy CGPDFObjectXQV", "host REALUnlockObject(CGPDFDocumentXQV)",
        "host REALUnlockString", "host REALUnlockString", "host REALUnlockObject(CGPDFDocumentXQV)"}},
      {"a byref getter lets the old value go before Quartz is asked",
       [&] { return info.call("StringValue", {"Title", title}); },
       {"host REALUnlockObject(CGPDFStringXQV)", "host destroy CGPDFStringXQV",
        "host REALUnlockObject(CGPDFDocumentXQV)", "platform CGPDFDictionaryGetString",
        "host PluginNewInstance(CGPDFStringXQV)", "host REALLockObject(CGPDFDocumentXQV)"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    InterleavedLog log(host);
    const Value result = c.act();  // kept until the log is read, so its end is not in it
    EXPECT_EQ(log.lines(), c.lines);
  }
}

}  // namespace
}  // namespace docfake
