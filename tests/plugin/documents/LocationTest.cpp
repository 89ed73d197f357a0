// Host files and host strings as Core Foundation URLs and strings: the three
// routes from a FolderItem to a URL with the host calls each makes, and the
// text encodings a host string is read in.
#include <functional>

#include "DocumentFake.h"
#include "convert/Location.h"

namespace docfake {
namespace {

using host::Value;

// Borrows the object behind a Value for a direct call into the plugin. No reference is added, so
// the Value has to outlive the use.
xqv::REALobject objectOf(const Value &v) { return static_cast<xqv::REALobject>(v.ref()); }
xqv::REALstring stringOf(const Value &v) { return static_cast<xqv::REALstring>(v.ref()); }

// One way a FolderItem may go: the fault injected, the host's FolderItem
// calls and the plugin's platform calls it makes, and the URL it ends in.
struct Route {
  const char *what;
  std::string path;
  // Takes the host because some faults are set on it; those of the platform go to the fake's own
  // functions and leave the argument unused.
  std::function<void(host::Host &)> fault;
  std::vector<std::string> hostCalls;
  std::vector<std::string> platformCalls;
  std::string url;  // "" for none
};

const std::string kExists = pathIn("exists.pdf"), kFresh = pathIn("new.pdf");
// As the host logs them: with null the plugin asks for the item's own reference, with name it asks
// for the folder's reference and the name in it.
const std::string kOwn = "REALFSRefFromFolderItem(null)", kNamed = "REALFSRefFromFolderItem(name)",
                  kFSSpec = "REALFSSpecFromFolderItem";
void noFault(host::Host &) {}

class DocumentFakeLocation : public DocumentFake {
 protected:
  // The URL text of what URLFromFolderItem answers, "" for null; the URL is released.
  static std::string urlTextOf(CFURLRef url) {
    if (!url) return "";
    // The text is copied out before the release, after which the URL may no longer exist.
    std::string text = fake::urlText(url);
    CFRelease(url);
    return text;
  }

  // Each route starts from a fresh fake in which only kExists exists; nothing
  // may be left alive before the fake is dropped.
  void runRoutes(const std::vector<Route> &routes) {
    host.record(true);
    for (const Route &r : routes) {
      SCOPED_TRACE(r.what);
      // The fake is emptied and the host's faults cleared before the route's own fault is set, so
      // that one route's fault does not reach the next.
      fake::reset();
      fake::addPath(kExists);
      host.clearFaults();
      r.fault(host);
      Value file = host.folderItem(r.path);
      // Cleared only now because making the FolderItem can log platform calls that are no part of
      // the route.
      fake::clearCalls();
      host.clearLog();
      EXPECT_EQ(urlTextOf(xqv::URLFromFolderItem(objectOf(file))), r.url);
      EXPECT_EQ(hostLogStarting("REALFS"), r.hostCalls);
      std::vector<std::string> platform = pluginCallNames();
      if (!r.url.empty()) platform.pop_back();  // this test's own release of the URL
      EXPECT_EQ(platform, r.platformCalls);
      EXPECT_EQ(fake::liveObjects(), 0u);
      for (const std::string &m : fake::misuses()) ADD_FAILURE() << "platform misuse: " << m;
    }
    host.clearFaults();
  }
};

// The order tried is the item's own reference, then folder and name, then the FSSpec. Each row
// stops or fails at a different point, and its call lists show how far the plugin went.
TEST_F(DocumentFakeLocation, EachRouteFromAFolderItemToAURL) {
  // Of the three releases, the first drops the name as it came, once its normalized copy stands;
  // the last two drop the folder's URL and that copy after the append.
  const std::vector<std::string> folderAndName = {"CFURLCreateFromFSRef",
                                                  "CFStringCreateWithCharacters",
                                                  "CFStringCreateMutableCopy",
                                                  "CFStringNormalize",
                                                  "CFRelease",
                                                  "CFURLCreateCopyAppendingPathComponent",
                                                  "CFRelease",
                                                  "CFRelease"};
  // The letter C3 A9 splits in form D into e and CC 81, hence cafe%CC%81; without a mutable copy
  // it stays %C3%A9. A failing append ends the search with no URL, whereas an empty name or a name
  // string that is not made still leads on to the FSSpec. When no reference yields a URL,
  // CFURLCreateFromFSRef is asked three times, once for each route.
  runRoutes({
      {"an existing file, by its own FSRef", kExists, noFault, {kOwn}, {"CFURLCreateFromFSRef"}, fileURL(kExists)},
      {"a file that does not exist yet, by its folder and name", kFresh, noFault, {kOwn, kNamed}, folderAndName,
       fileURL(kFresh)},
      {"a new name with a precomposed letter, appended in form D", pathIn("caf\xC3\xA9.pdf"), noFault, {kOwn, kNamed},
       folderAndName, fileURL(pathIn("cafe%CC%81.pdf"))},
      {"a name no mutable copy is made of, appended as it came", pathIn("caf\xC3\xA9.pdf"),
       [](host::Host &) { fake::failCall("CFStringCreateMutableCopy"); }, {kOwn, kNamed},
       {"CFURLCreateFromFSRef", "CFStringCreateWithCharacters", "CFStringCreateMutableCopy",
        "CFURLCreateCopyAppendingPathComponent", "CFRelease", "CFRelease"},
       fileURL(pathIn("caf%C3%A9.pdf"))},
      {"an append that fails, ending there", kFresh,
       [](host::Host &) { fake::failCall("CFURLCreateCopyAppendingPathComponent"); }, {kOwn, kNamed}, folderAndName,
       ""},
      {"an empty name, on to the FSSpec of a file that is not there", kFresh,
       [](host::Host &h) { h.giveEmptyNames(true); }, {kOwn, kNamed, kFSSpec},
       {"CFURLCreateFromFSRef", "CFRelease", "FSpMakeFSRef"}, ""},
      {"a name string Core Foundation does not make, on to the FSSpec", kFresh,
       [](host::Host &) { fake::failCall("CFStringCreateWithCharacters"); }, {kOwn, kNamed, kFSSpec},
       {"CFURLCreateFromFSRef", "CFStringCreateWithCharacters", "CFRelease", "FSpMakeFSRef"}, ""},
      {"a host failing REALFSRefFromFolderItem, by the FSSpec", kExists,
       [](host::Host &h) { h.makeFailing("REALFSRefFromFolderItem"); }, {kOwn, kNamed, kFSSpec},
       {"FSpMakeFSRef", "CFURLCreateFromFSRef"}, fileURL(kExists)},
      {"FSRefs Core Foundation makes no URL of", kExists, [](host::Host &) { fake::failCall("CFURLCreateFromFSRef"); },
       {kOwn, kNamed, kFSSpec},
       {"CFURLCreateFromFSRef", "CFURLCreateFromFSRef", "FSpMakeFSRef", "CFURLCreateFromFSRef"}, ""},
      {"a folder the file system does not have", "/no/such/folder/x.pdf", noFault, {kOwn, kNamed, kFSSpec}, {}, ""},
  });
}

// An entry point the plugin has once found stays bound, so these cases run
// before anything else asks for REALFSRefFromFolderItem.
TEST_F(DocumentFakeLocation, AHostWithoutTheFSRefEntryGoesByTheFSSpec) {
  // Given to each route as its fault, because runRoutes clears the host's faults before each one.
  const auto missing = [](host::Host &h) { h.makeMissing("REALFSRefFromFolderItem"); };
  // Without the entry the first two routes are skipped, and a file that does not exist yet gets no
  // URL: its FSSpec cannot be turned into an FSRef.
  runRoutes({
      {"an existing file", kExists, missing, {kFSSpec}, {"FSpMakeFSRef", "CFURLCreateFromFSRef"}, fileURL(kExists)},
      {"an FSSpec that makes no FSRef", kExists,
       [&](host::Host &h) {
         missing(h);
         fake::failCall("FSpMakeFSRef");
       },
       {kFSSpec}, {"FSpMakeFSRef"}, ""},
      {"a file that does not exist yet", kFresh, missing, {kFSSpec}, {"FSpMakeFSRef"}, ""},
  });
}

// Follows the arguments of the folder-and-name route, where the route table compares only the
// names of the calls.
TEST_F(DocumentFakeLocation, TheNameIsAppendedAsALastComponentThatIsNoFolder) {
  // Adding this file makes the folder known, while the item asked for below remains a file that
  // does not exist.
  fake::addPath(pathIn("exists.pdf"));
  Value file = host.folderItem(pathIn("\xC3\xA9t\xC3\xA9.pdf"));  // "été.pdf", precomposed
  fake::clearCalls();
  CFURLRef url = xqv::URLFromFolderItem(objectOf(file));
  ASSERT_NE(url, nullptr);
  // CF references take numbers in the order they are made: the folder's URL,
  // the name as the host gave it, its mutable copy, the result.
  EXPECT_EQ(pluginCallNames().size(), 8u);
  // References the host makes for the FolderItem are filtered out, since their number is not what
  // is tested here.
  std::vector<std::string> lines;
  for (const std::string &l : callLines())
    if (l.rfind("FSPathMakeRef", 0) != 0) lines.push_back(l);
  // The name has 9 bytes in UTF-8 but 7 UTF-16 units, and the units are what is counted. The 0
  // selects form D, and the final false says that the component is no directory, so no slash is
  // added to the URL.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "CFURLCreateFromFSRef(null, &)",
                       "CFStringCreateWithCharacters(null, &, 7)",
                       "CFStringCreateMutableCopy(null, 0, cfstring2)",
                       "CFStringNormalize(cfstring3, 0)",
                       "CFRelease(cfstring2)",
                       "CFURLCreateCopyAppendingPathComponent(null, url1, cfstring3, false)",
                       "CFRelease(url1)",
                       "CFRelease(cfstring3)",
                   }));
  EXPECT_EQ(fake::urlText(url), fileURL(pathIn("e%CC%81te%CC%81.pdf")));
  // The caller owns the URL that URLFromFolderItem returns, so the test has to release it before
  // TearDown looks for leftovers.
  CFRelease(url);
}

TEST_F(DocumentFakeLocation, NilArgumentsGiveNullWithoutAnyCall) {
  // Recording is on before the calls, so that an empty host log means the nil arguments were
  // turned away before the host was asked for anything.
  host.record(true);
  fake::clearCalls();
  EXPECT_EQ(xqv::URLFromFolderItem(nullptr), nullptr);
  EXPECT_EQ(xqv::URLFromString(nullptr), nullptr);
  EXPECT_EQ(xqv::CFStringFromString(nullptr), nullptr);
  EXPECT_EQ(hostEvents(), std::vector<std::string>{});
  EXPECT_EQ(callLines(), std::vector<std::string>{});
}

std::string bytesOf(const std::u16string &units) {
  // Two bytes for each unit, copied by length, so a NUL unit inside the text is kept.
  std::string b(units.size() * 2, '\0');
  std::memcpy(&b[0], units.data(), b.size());  // the processor's byte order
  return b;
}

// Strings in UTF-16 go through the call that takes a count of units; those in other encodings go
// through the one that reads up to a NUL.
TEST_F(DocumentFakeLocation, AHostStringIsReadInItsOwnEncoding) {
  const struct {
    const char *what;
    std::string bytes;
    uint32_t encoding;
    // The last argument of the C string call is the encoding in decimal: 0x0500 appears as 1280,
    // and a string of unknown encoding gets the same 0 as Mac Roman. The byte E9 tells the
    // difference, being È in Mac Roman but é in Latin-1.
    const char *call;  // as logged
    bool made;
    // The UTF-16 count is the byte length halved and rounded down: 5 bytes give 2 units, 6 give 3,
    // and a single byte gives 0, which still makes an empty string.
    std::u16string text;
  } cases[] = {
      {"raw bytes, read as Mac Roman", "caf\x8E", host::kEncodingUnknown,
       "CFStringCreateWithCString(null, \"caf\x8E\", 0)", true, u"caf\u00E9"},
      {"raw 0xE9, read as Mac Roman", "\xE9", host::kEncodingUnknown, "CFStringCreateWithCString(null, \"\xE9\", 0)",
       true, u"\u00C8"},
      {"Mac Roman", "caf\x8E", host::kEncodingMacRoman, "CFStringCreateWithCString(null, \"caf\x8E\", 0)", true,
       u"caf\u00E9"},
      {"UTF-8", "caf\xC3\xA9", host::kEncodingUTF8, "CFStringCreateWithCString(null, \"caf\xC3\xA9\", 134217984)",
       true, u"caf\u00E9"},
      {"UTF-8, up to its first NUL", std::string("ab\0cd", 5), host::kEncodingUTF8,
       "CFStringCreateWithCString(null, \"ab\", 134217984)", true, u"ab"},
      {"ASCII, up to its first NUL", std::string("x\0y", 3), host::kEncodingASCII,
       "CFStringCreateWithCString(null, \"x\", 1536)", true, u"x"},
      {"Windows Latin-1, handed on unchanged", "\x80", 0x0500, "CFStringCreateWithCString(null, \"\x80\", 1280)", true,
       u"\u20AC"},
      {"bytes that are no UTF-8", "\xFF", host::kEncodingUTF8, "CFStringCreateWithCString(null, \"\xFF\", 134217984)",
       false, u""},
      {"the empty string", "", host::kEncodingUTF8, "CFStringCreateWithCString(null, \"\", 134217984)", true, u""},
      {"UTF-16, its odd last byte lost", bytesOf(u"ab") + "\x01", host::kEncodingUTF16,
       "CFStringCreateWithCharacters(null, &, 2)", true, u"ab"},
      {"UTF-16 with a NUL unit inside", bytesOf(std::u16string(u"a\0b", 3)), host::kEncodingUTF16,
       "CFStringCreateWithCharacters(null, &, 3)", true, std::u16string(u"a\0b", 3)},
      {"UTF-16 of one byte", "A", host::kEncodingUTF16, "CFStringCreateWithCharacters(null, &, 0)", true, u""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Value s = host.string(c.bytes, c.encoding);
    fake::clearCalls();
    CFStringRef made = xqv::CFStringFromString(stringOf(s));
    // One call only: a failed conversion is not tried again in another encoding.
    EXPECT_EQ(callLines(), std::vector<std::string>{c.call});
    ASSERT_EQ(made != nullptr, c.made);
    // Bytes that are no UTF-8 give null, so there is no text to compare and nothing to release.
    if (!made) continue;
    EXPECT_EQ(fake::text(made), c.text);
    CFRelease(made);
    EXPECT_EQ(s.bytes(), c.bytes) << "the host string is only read";
  }
}

}  // namespace
}  // namespace docfake
