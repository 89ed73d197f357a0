// xqv tree --json on the fixtures, parsed and held against what the files hold:
// every kind of object in /XQVTest, the information dictionary, the ID, and
// shared objects (the /Cycle pair, each page's /Parent) ending in refs.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "FixtureValues.h"
#include "Json.h"
#include "XqvRun.h"

namespace xqv_test {
namespace {

using fixtures::ObjectType;

std::string hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

std::string unbase64(const std::string &text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    const size_t v = kAlphabet.find(c);
    if (v == std::string::npos) throw JsonError("not base64: " + text);
    bits = bits << 6 | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// A key as xqv writes it: bytes that are not UTF-8 stand for Latin-1
// characters. (Every high byte in the fixtures' keys stands alone.)
std::string jsonKey(std::string_view raw) {
  std::string out;
  for (const char c : raw) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

const char *typeName(ObjectType t) {
  static const char *const names[] = {"", "null", "boolean", "integer", "real", "name",
                                      "string", "array", "dictionary", "stream"};
  return names[static_cast<int>(t)];
}

// The components of a path as xqv writes them (keys with "~1" for '/' and
// "~0" for '~', and array indexes), after its leading '/'.
std::vector<std::string> pathParts(const std::string &path) {
  std::vector<std::string> parts;
  for (size_t start = 1; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part;
    for (size_t i = start; i < end; ++i) {
      if (path[i] == '~' && i + 1 < end) {
        part += path[i + 1] == '1' ? '/' : '~';
        ++i;
      } else {
        part += path[i];
      }
    }
    parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

// The node `parts` lead to from `node`; null when there is none.
const Json *nodeBelow(const Json *node, const std::vector<std::string> &parts, size_t first) {
  for (size_t i = first; i < parts.size(); ++i) {
    if (!node->has("value")) return nullptr;
    const std::string type = (*node)["type"].string();
    const Json &value = (*node)["value"];
    if (type == "dictionary" && value.has(parts[i])) {
      node = &value[parts[i]];
    } else if (type == "stream" && value["dictionary"].has(parts[i])) {
      node = &value["dictionary"][parts[i]];
    } else if (type == "array" && !parts[i].empty() && parts[i].find_first_not_of("0123456789") == std::string::npos &&
               std::to_string(std::stoul(parts[i])) == parts[i] && std::stoul(parts[i]) < value.items().size()) {
      node = &value[std::stoul(parts[i])];
    } else {
      return nullptr;
    }
  }
  return node;
}

// The node at a path of the whole document's JSON (its root's name first).
const Json *nodeAt(const Json &document, const std::string &path) {
  const std::vector<std::string> parts = pathParts(path);
  if (parts.empty() || !document.has(parts[0])) return nullptr;
  return nodeBelow(&document[parts[0]], parts, 1);
}

// The node at a path of a tree written from `rootPath` (--path, --page).
const Json *nodeAt(const Json &root, const std::string &rootPath, const std::string &path) {
  if (path.compare(0, rootPath.size(), rootPath) != 0) return nullptr;
  if (path.size() == rootPath.size()) return &root;
  if (path[rootPath.size()] != '/') return nullptr;
  return nodeBelow(&root, pathParts(path.substr(rootPath.size())), 0);
}

using Visit = std::function<void(const Json &, const std::string &)>;

// Calls visit for every node of the tree below and at `root`, with its path;
// depth first with a stack of its own, as the trees of deep files are deep.
void eachNode(const Json &root, const std::string &rootPath, const Visit &visit) {
  auto component = [](const std::string &key) {
    std::string out;
    for (const char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
  };
  std::vector<std::pair<const Json *, std::string>> pending{{&root, rootPath}};
  while (!pending.empty()) {
    const Json &node = *pending.back().first;
    const std::string path = std::move(pending.back().second);
    pending.pop_back();
    visit(node, path);
    if (!node.has("value")) continue;
    const std::string type = node["type"].string();
    const Json &value = node["value"];
    if (type == "dictionary" || type == "stream") {
      const auto &members = (type == "stream" ? value["dictionary"] : value).members();
      for (auto m = members.rbegin(); m != members.rend(); ++m)
        pending.emplace_back(&m->second, path + "/" + component(m->first));
    }
    if (type == "array")
      for (size_t i = value.items().size(); i-- > 0;) pending.emplace_back(&value[i], path + "/" + std::to_string(i));
  }
}

void eachNode(const Json &document, const Visit &visit) {
  for (const auto &root : document.members()) eachNode(root.second, "/" + root.first, visit);
}

// The number of components of a path.
size_t depthOf(const std::string &path) { return static_cast<size_t>(std::count(path.begin(), path.end(), '/')); }

class XqvTree : public XqvTest {
 protected:
  Json tree(const std::string &file, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"tree", file, "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    try {
      return Json::parse(r.out);
    } catch (const JsonError &e) {
      ADD_FAILURE() << "xqv tree " << file << ": " << e.what();
      return Json();
    }
  }
  const Json &xqvTest() {
    if (!basic_.has("Catalog")) basic_ = tree(fixture(std::string(fixtures::kBasic)), {"--data"});
    return basic_["Catalog"]["value"][std::string(fixtures::kXQVTestKey)]["value"];
  }

  // Every ref names a path where a dictionary, array or stream is shown in
  // full, no deeper than the ref itself: the shortest path to it.
  void expectRefsResolve(const Json &document, const std::string &what) {
    eachNode(document, [&](const Json &node, const std::string &path) {
      if (node["type"].string() == "ref") expectTarget(nodeAt(document, node["path"].string()), node, path, what);
    });
  }
  // Every ref of a tree written from rootPath names a path shown in full in
  // the whole document.
  void expectRefsResolveIn(const Json &document, const Json &root, const std::string &rootPath,
                           const std::string &what) {
    eachNode(root, rootPath, [&](const Json &node, const std::string &path) {
      if (node["type"].string() == "ref") expectTarget(nodeAt(document, node["path"].string()), node, path, what);
    });
  }
  // The same for a tree written from rootPath.
  void expectRefsResolve(const Json &root, const std::string &rootPath, const std::string &what) {
    eachNode(root, rootPath, [&](const Json &node, const std::string &path) {
      if (node["type"].string() == "ref") expectTarget(nodeAt(root, rootPath, node["path"].string()), node, path, what);
    });
  }


 private:
  static void expectTarget(const Json *target, const Json &ref, const std::string &path, const std::string &what) {
    const std::string named = ref["path"].string();
    ASSERT_NE(target, nullptr) << what << ": " << path << " names " << named;
    const std::string type = (*target)["type"].string();
    EXPECT_TRUE(type == "dictionary" || type == "array" || type == "stream") << what << ": " << path;
    EXPECT_TRUE(target->has("value")) << what << ": " << path << " names a truncated node";
    EXPECT_LE(depthOf(named), depthOf(path)) << what << ": " << path << " names the deeper " << named;
  }

  Json basic_;
};

TEST_F(XqvTree, EveryKindOfObjectHasItsType) {
  const Json &t = xqvTest();
  for (const auto &k : fixtures::kXQVTestKeys) {
    const std::string key = jsonKey(k.key);
    // A null-valued entry is, by the PDF rules, the same as no entry; the
    // platform's list may leave it out.
    if (k.type == ObjectType::Null && !t.has(key)) continue;
    ASSERT_TRUE(t.has(key)) << key;
    EXPECT_EQ(t[key]["type"].string(), typeName(k.type)) << key;
  }
}

TEST_F(XqvTree, NumbersBooleansAndNames) {
  const Json &t = xqvTest();
  for (const auto &e : fixtures::kIntegerEntries) {
    const std::string key = jsonKey(e.key);
    EXPECT_EQ(t[key]["type"].string(), "integer") << key;
    EXPECT_EQ(t[key]["value"].number(), static_cast<double>(e.value)) << key;
  }
  for (const auto &e : fixtures::kRealEntries) {
    // Quartz reals are single precision; xqv writes the shortest form of the float.
    EXPECT_EQ(t[std::string(e.key)]["value"].number(), e.value) << e.key;
  }
  for (const auto &e : fixtures::kBooleanEntries) EXPECT_EQ(t[std::string(e.key)]["value"].boolean(), e.value);
  const struct {
    std::string_view key;
    const char *utf8;
  } names[] = {{"Name", "Hello"}, {"EscName", "A B"}, {"HighName", "caf\xc3\xa9"}, {"EmptyName", ""}};
  for (const auto &n : names) {
    EXPECT_EQ(t[std::string(n.key)]["type"].string(), "name");
    EXPECT_EQ(t[std::string(n.key)]["value"].string(), n.utf8) << n.key;
  }
}

TEST_F(XqvTree, StringsAsTextAndHex) {
  const Json &t = xqvTest();
  for (const auto &e : fixtures::kStringEntries) {
    SCOPED_TRACE(std::string(e.key));
    const Json &value = t[std::string(e.key)]["value"];
    EXPECT_EQ(value["hex"].string(), hex(e.raw));
    // The plugin's text is a C string: it ends at the first U+0000, and a text
    // that begins with one is none at all.
    const std::string_view expected = e.text.substr(0, e.text.find('\0'));
    if (expected.empty() && !e.raw.empty())
      EXPECT_TRUE(value["text"].isNull());
    else
      EXPECT_EQ(value["text"].string(), expected);
  }
}

TEST_F(XqvTree, StreamsWithLengthFormatAndData) {
  const Json &t = xqvTest();
  const std::string jpeg = unbase64(t["JPEG"]["value"]["data"].string());
  for (const auto &e : fixtures::kStreamEntries) {
    SCOPED_TRACE(std::string(e.key));
    const Json &node = t[std::string(e.key)];
    ASSERT_EQ(node["type"].string(), "stream");
    const Json &s = node["value"];
    const std::string data = unbase64(s["data"].string());
    EXPECT_EQ(s["length"].number(), static_cast<double>(data.size()));
    static const char *const kFormats[] = {"raw", "jpeg", "jpeg2000"};
    EXPECT_EQ(s["format"].string(), kFormats[static_cast<int>(e.format)]);
    switch (e.data) {
      case fixtures::StreamData::Bytes: EXPECT_EQ(data, e.bytes); break;
      case fixtures::StreamData::JPEG:
        EXPECT_EQ(data, jpeg);
        EXPECT_EQ(data.substr(0, 2), fixtures::kJpeg.start);
        EXPECT_EQ(data.substr(data.size() - 2), fixtures::kJpeg.end);
        break;
      case fixtures::StreamData::Undecodable: EXPECT_EQ(data, ""); break;
    }
    // The stream's own dictionary is there, with its /Length.
    EXPECT_EQ(s["dictionary"]["Length"]["type"].string(), "integer");
  }
}

TEST_F(XqvTree, StreamDataOnlyWhenAsked) {
  const Json doc = tree(fixture(std::string(fixtures::kBasic)));
  const Json &flate = doc["Catalog"]["value"]["XQVTest"]["value"]["Flate"]["value"];
  // Nothing is decoded: no data and no decoded length, but the dictionary's
  // /Length and the format its filters give.
  EXPECT_FALSE(flate.has("data"));
  EXPECT_FALSE(flate.has("length"));
  EXPECT_EQ(flate["format"].string(), "raw");
  EXPECT_EQ(flate["dictionary"]["Length"]["type"].string(), "integer");
  const Json &jpeg = doc["Catalog"]["value"]["XQVTest"]["value"]["JPEG"]["value"];
  EXPECT_EQ(jpeg["format"].string(), "jpeg");
}

TEST_F(XqvTree, ArraysAndDictionaries) {
  const Json &t = xqvTest();
  const Json &array = t[std::string(fixtures::kArrayKey)]["value"];
  ASSERT_EQ(array.items().size(), std::size(fixtures::kArrayTypes));
  for (size_t i = 0; i < array.items().size(); ++i)
    EXPECT_EQ(array[i]["type"].string(), typeName(fixtures::kArrayTypes[i])) << i;
  EXPECT_EQ(array[0]["value"].number(), fixtures::kArrayInteger);
  EXPECT_EQ(array[1]["value"].number(), fixtures::kArrayReal);
  EXPECT_EQ(array[2]["value"].string(), fixtures::kArrayName);
  EXPECT_EQ(array[3]["value"]["text"].string(), fixtures::kArrayString);
  EXPECT_TRUE(array[4]["value"].isNull());
  EXPECT_TRUE(array[5]["value"][0]["value"].boolean());
  EXPECT_EQ(array[6]["value"][std::string(fixtures::kArrayDictKey)]["value"].number(), fixtures::kArrayDictValue);

  EXPECT_EQ(t[std::string(fixtures::kDictKey)]["value"][std::string(fixtures::kDictEntryKey)]["value"].string(),
            fixtures::kDictEntryName);
  EXPECT_TRUE(t[std::string(fixtures::kEmptyDictKey)]["value"].members().empty());
}

TEST_F(XqvTree, SharedObjectsEndInRefs) {
  const Json doc = tree(fixture(std::string(fixtures::kBasic)));
  const Json &catalog = doc["Catalog"]["value"];
  // /Cycle: A's /Next is B, whose /Next is A again, shown at /Catalog/Cycle.
  const Json &b = catalog[std::string(fixtures::kCycleKey)]["value"]["Next"];
  EXPECT_EQ(b["type"].string(), "dictionary");
  const Json &again = b["value"]["Next"];
  EXPECT_EQ(again["type"].string(), "ref");
  EXPECT_EQ(again["path"].string(), "/Catalog/Cycle");
  EXPECT_EQ(again.members().size(), 2u);  // type and path, nothing else

  const Json &kids = catalog["Pages"]["value"]["Kids"]["value"];
  ASSERT_EQ(kids.items().size(), 3u);
  for (const Json &kid : kids.items()) {
    EXPECT_EQ(kid["value"]["Parent"]["type"].string(), "ref");
    EXPECT_EQ(kid["value"]["Parent"]["path"].string(), "/Catalog/Pages");
  }
  expectRefsResolve(doc, "basic.pdf");
}

TEST_F(XqvTree, InformationDictionaryAndID) {
  const Json doc = tree(fixture(std::string(fixtures::kBasic)));
  const Json &info = doc["Info"]["value"];
  EXPECT_EQ(info.members().size(), std::size(fixtures::kBasicInfo));
  for (const auto &e : fixtures::kBasicInfo) {
    SCOPED_TRACE(std::string(e.key));
    const Json &s = info[std::string(e.key)];
    EXPECT_EQ(s["type"].string(), "string");
    EXPECT_EQ(s["value"]["hex"].string(), hex(e.raw));
    EXPECT_EQ(s["value"]["text"].string(), e.text);
  }
  const Json &id = doc["ID"]["value"];
  ASSERT_EQ(id.items().size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(id[i]["value"]["hex"].string(), hex(fixtures::kBasicID[i]));
}

// --depth N shows N levels of entries below the roots.
TEST_F(XqvTree, DepthLimit) {
  const struct {
    int depth;
    const char *path;
    bool shown;  // false: {"type": ..., "truncated": true}
  } cases[] = {
      {0, "/Catalog", false},           {0, "/Info", false},
      {0, "/ID", false},                {1, "/Catalog", true},
      {1, "/Catalog/Pages", false},     {1, "/ID", true},
      {2, "/Catalog/Pages", true},      {2, "/Catalog/Pages/Kids", false},
      {3, "/Catalog/Pages/Kids", true}, {3, "/Catalog/Pages/Kids/0", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.path) + " at --depth " + std::to_string(c.depth));
    const Json doc = tree(fixture(std::string(fixtures::kBasic)), {"--depth", std::to_string(c.depth)});
    const Json *node = nodeAt(doc, c.path);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->has("value"), c.shown);
    EXPECT_EQ(node->has("truncated"), !c.shown);
    if (!c.shown) {
      EXPECT_TRUE((*node)["truncated"].boolean());
    }
    // A ref never names a truncated container.
    expectRefsResolve(doc, "basic.pdf");
  }
}

TEST_F(XqvTree, TextForm) {
  const RunResult r = run({"tree", fixture(std::string(fixtures::kBasic))});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char *line : {"Catalog: dictionary (4 entries)\n", "  Type: name /Catalog\n",
                           "      Next: ref to dictionary /Catalog/Cycle\n", "    Int: integer 42\n",
                           "    Real: real 0.1\n", "    EscName: name /A B\n", "    Text: string \"plain text\"\n",
                           "    ZeroByte: string <00410042>\n", "    Raw: stream (raw)\n",
                           "  Title: string \"Basic fixture\"\n", "ID: array (2 items)\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  // With --data the size and the data.
  const RunResult withData = run({"tree", fixture(std::string(fixtures::kBasic)), "--data"});
  ASSERT_EQ(withData.exitCode, 0) << withData.err;
  EXPECT_NE(withData.out.find("    Raw: stream (9 bytes, raw)\n"), std::string::npos);
  EXPECT_NE(withData.out.find("      (data): "), std::string::npos);
}

// The JSON of every fixture parses strictly, and its refs lead somewhere.
TEST_F(XqvTree, EveryFixtureGivesValidJson) {
  for (const auto &f : fixtures::kPdfFiles) {
    SCOPED_TRACE(std::string(f.name));
    std::vector<std::string> extra = {"--data"};
    if (f.encrypted) extra = {"--data", "--password", std::string(fixtures::kOwnerPassword)};
    const Json doc = tree(fixture(std::string(f.name)), extra);
    ASSERT_TRUE(doc.has("Catalog"));
    EXPECT_EQ(doc["Catalog"]["type"].string(), "dictionary");
    expectRefsResolve(doc, std::string(f.name));
  }
}

// names-first.pdf lists /Names before /Pages and reaches both pages from its
// name tree; each page is still shown in full where a reader looks for it.
TEST_F(XqvTree, EachObjectInFullAtItsShortestPath) {
  const std::string file = fixture(std::string(fixtures::kNamesFirst));
  const Json doc = tree(file);
  ASSERT_EQ(doc["Catalog"]["value"].members()[0].first, "Names");
  for (const char *at : {"/Catalog/Pages/Kids/0", "/Catalog/Pages/Kids/1"}) {
    const Json *page = nodeAt(doc, at);
    ASSERT_NE(page, nullptr) << at;
    EXPECT_EQ((*page)["type"].string(), "dictionary") << at;
    EXPECT_EQ((*page)["value"]["Type"]["value"].string(), "Page") << at;
    EXPECT_EQ((*page)["value"]["MediaBox"]["type"].string(), "array") << at;
  }
  const struct {
    const char *at, *names;
  } refs[] = {
      {"/Catalog/Names/Dests/Kids/0/Names/1/0", "/Catalog/Pages/Kids/0"},
      {"/Catalog/Names/Dests/Kids/0/Names/3/0", "/Catalog/Pages/Kids/1"},
      {"/Catalog/Pages/Kids/0/Parent", "/Catalog/Pages"},
      {"/Catalog/Pages/Kids/1/Parent", "/Catalog/Pages"},
      // Two pages at the same depth share it: the first in list order shows it.
      {"/Catalog/Pages/Kids/1/Resources", "/Catalog/Pages/Kids/0/Resources"},
  };
  for (const auto &r : refs) {
    const Json *node = nodeAt(doc, r.at);
    ASSERT_NE(node, nullptr) << r.at;
    EXPECT_EQ((*node)["type"].string(), "ref") << r.at;
    EXPECT_EQ((*node)["path"].string(), r.names) << r.at;
  }
  expectRefsResolve(doc, "names-first.pdf");

  // The text form places them alike.
  const RunResult text = run({"tree", file});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  for (const char *line : {"      0: dictionary (4 entries)\n", "              0: ref to dictionary /Catalog/Pages/Kids/0\n",
                           "        Resources: ref to dictionary /Catalog/Pages/Kids/0/Resources\n"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line;
}

// What `jq '.Catalog.value.Pages.value.Kids.value[0].value.Type.value'` reads.
TEST_F(XqvTree, BundledSampleHasItsPagesUnderPages) {
  const Json doc = tree(XQV_BUNDLED_SAMPLE_PDF);
  EXPECT_EQ(doc["Catalog"]["value"]["Pages"]["value"]["Kids"]["value"][0]["value"]["Type"]["value"].string(), "Page");
  expectRefsResolve(doc, "sample.pdf");
}

// --path and --page start the tree at one object, named by its path; the
// tree below is placed from there, so its refs resolve within it.
// A selection without --depth is one object: what belongs elsewhere in the
// document is a ref to its place there. With --depth the tree is placed
// from the selection alone.
TEST_F(XqvTree, StartsAtAPathOrAPage) {
  const struct {
    std::vector<std::string> args;
    std::string rootPath;
    const char *rootType;
    bool rootFull;           // shown with its value
    std::string inside;      // a path in the tree, or ""
    const char *insideType;
    bool insideFull;
    std::string refersTo;    // where a ref inside names
  } cases[] = {
      {{"--path", "/Catalog/Pages/Kids/0"}, "/Catalog/Pages/Kids/0", "dictionary", true, "/Catalog/Pages/Kids/0/Type",
       "name", true, ""},
      {{"--page", "2"}, "/Catalog/Pages/Kids/1", "dictionary", true, "/Catalog/Pages/Kids/1/Parent", "ref", false,
       "/Catalog/Pages"},
      {{"--page", "2", "--depth", "3"}, "/Catalog/Pages/Kids/1", "dictionary", true,
       "/Catalog/Pages/Kids/1/Parent/Kids/1", "ref", false, "/Catalog/Pages/Kids/1"},
      {{"--page", "3", "--depth", "1"}, "/Catalog/Pages/Kids/2", "dictionary", true, "/Catalog/Pages/Kids/2/Contents",
       "stream", false, ""},
      {{"--path", "/Catalog/Pages", "--depth", "0"}, "/Catalog/Pages", "dictionary", false, "", "", false, ""},
      {{"--path", "/Catalog/Pages", "--depth", "2"}, "/Catalog/Pages", "dictionary", true, "/Catalog/Pages/Kids/0",
       "dictionary", false, ""},
      {{"--path", "/Info/Title"}, "/Info/Title", "string", true, "", "", false, ""},
      {{"--path", "/ID/1"}, "/ID/1", "string", true, "", "", false, ""},
      {{"--path", "/Catalog/XQVTest/Raw/Length"}, "/Catalog/XQVTest/Raw/Length", "integer", true, "", "", false, ""},
      // A cycle: the object at the path is the one at /Catalog/Cycle.
      {{"--path", "/Catalog/Cycle/Next/Next"}, "/Catalog/Cycle/Next/Next", "dictionary", true,
       "/Catalog/Cycle/Next/Next/Next/Next", "ref", false, "/Catalog/Cycle"},
      {{"--path", "/Catalog/Cycle/Next/Next", "--depth", "5"}, "/Catalog/Cycle/Next/Next", "dictionary", true,
       "/Catalog/Cycle/Next/Next/Next/Next", "ref", false, "/Catalog/Cycle/Next/Next"},
      {{"--path", "/Catalog/Pages/Kids/0", "--data"}, "/Catalog/Pages/Kids/0", "dictionary", true,
       "/Catalog/Pages/Kids/0/Contents", "stream", true, ""},
  };
  const std::string file = fixture(std::string(fixtures::kBasic));
  const Json whole = tree(file);
  for (const auto &c : cases) {
    std::string args;
    for (const auto &a : c.args) args += " " + a;
    SCOPED_TRACE(args);
    const Json root = tree(file, c.args);
    EXPECT_EQ(root["type"].string(), c.rootType);
    EXPECT_EQ(root.has("value"), c.rootFull);
    if (!c.inside.empty()) {
      const Json *node = nodeAt(root, c.rootPath, c.inside);
      ASSERT_NE(node, nullptr) << c.inside;
      EXPECT_EQ((*node)["type"].string(), c.insideType);
      EXPECT_EQ(node->has("value"), c.insideFull);
      if (std::string(c.insideType) == "ref") {
        EXPECT_EQ((*node)["path"].string(), c.refersTo);
      }
    }
    const bool oneObject = std::find(c.args.begin(), c.args.end(), "--depth") == c.args.end();
    if (oneObject)
      expectRefsResolveIn(whole, root, c.rootPath, file);
    else
      expectRefsResolve(root, c.rootPath, file);

    // The text form starts with the same object, labelled by its path.
    std::vector<std::string> textArgs{"tree", file};
    textArgs.insert(textArgs.end(), c.args.begin(), c.args.end());
    const RunResult text = run(textArgs);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, c.rootPath.size() + 2 + std::string(c.rootType).size()),
              c.rootPath + ": " + c.rootType);
  }
  // The stream's data comes with --data.
  const Json page = tree(file, {"--page", "1", "--data"});
  EXPECT_TRUE(page["value"]["Contents"]["value"].has("data"));
}

// One object's tree is as long as the object: an action naming a page
// names it by its path, without the page tree below it.
TEST_F(XqvTree, OneObjectIsNotThePageTreeItReaches) {
  const std::string file = fixture(std::string(fixtures::kBasic));
  const Json whole = tree(file);
  size_t everything = 0;
  eachNode(whole, [&](const Json &, const std::string &) { ++everything; });
  for (const char *path : {"/Catalog/Pages/Kids/0/Parent/Kids/0", "/Catalog/Pages/Kids/1"}) {
    SCOPED_TRACE(path);
    const Json one = tree(file, {"--path", path});
    size_t nodes = 0;
    eachNode(one, path, [&](const Json &node, const std::string &at) {
      ++nodes;
      const std::string below = at.substr(std::string(path).size());
      EXPECT_FALSE(below.find("/Parent/") != std::string::npos && node.has("value")) << at << " is shown again";
    });
    EXPECT_LT(nodes * 2, everything);
  }
}

TEST_F(XqvTree, SelectionThatNamesNothingIsAnError) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char *message;
  } cases[] = {
      {{"--path", "/Catalog/Nope"}, 7, "/Catalog/Nope: no such object (the dictionary at /Catalog has no key Nope)"},
      {{"--path", "/Catalog/Pages/Kids/3"}, 7, "(the array at /Catalog/Pages/Kids has 3 items, no item 3)"},
      {{"--path", "/Catalog/Pages/Kids/01"}, 7, "no item 01"},
      {{"--path", "/Catalog/Pages/Kids/-1"}, 7, "no item -1"},
      {{"--path", "/Catalog/Type/Pages"}, 7, "(/Catalog/Type is a name, not a dictionary, array or stream)"},
      {{"--path", "/Trailer"}, 7, "(the roots are /Catalog, /Info and /ID)"},
      {{"--path", "Catalog"}, 2, "--path wants a path such as /Catalog/Pages, not 'Catalog'"},
      {{"--path", "/Catalog/~2"}, 7, "/Catalog/~2: no such object"},
      {{"--page", "4"}, 6, "page 4 out of range 1..3"},
      {{"--page", "0"}, 2, "--page wants an integer from 1"},
      {{"--path", "/Catalog", "--page", "1"}, 2, "give only one of --path and --page"},
      {{"--path"}, 2, "--path needs a value"},
      {{"--path", ""}, 2, "--path wants a path such as /Catalog/Pages, not ''"},
  };
  const std::string file = fixture(std::string(fixtures::kBasic));
  for (const auto &c : cases) {
    for (const bool json : {false, true}) {
      std::vector<std::string> args{"tree", file};
      if (json) args.push_back("--json");
      args.insert(args.end(), c.args.begin(), c.args.end());
      SCOPED_TRACE(c.message);
      const RunResult r = run(args);
      EXPECT_EQ(r.exitCode, c.exitCode);
      EXPECT_EQ(r.out, "");
      ASSERT_EQ(r.errLines().size(), 1u) << r.err;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
}

// Quartz integers are 32-bit; a wider one is only a number, given in single precision.
TEST_F(XqvTree, IntegersWiderThan32BitsComeAsSinglePrecision) {
  const Json wide = tree(fixture(std::string(fixtures::kWideIntegersFile)), {"--path", "/Catalog/Wide"});
  const auto &items = wide["value"].items();
  ASSERT_EQ(items.size(), std::size(fixtures::kWideIntegers));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]["type"].string(), "integer") << fixtures::kWideIntegers[i].written;
    EXPECT_EQ(items[i]["value"].number(), fixtures::kWideIntegers[i].asSingle) << fixtures::kWideIntegers[i].written;
  }
}

// Depth that comes from the file never goes on the native stack: the deep
// fixtures go through every command, and their trees are whole.
TEST_F(XqvTree, DeepFilesGoThroughEveryCommand) {
  auto repeated = [](const std::string &part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
  };
  const struct {
    std::string_view file;
    std::string deepest;  // the innermost value's path
    const char *type;
    const char *textLine;  // a line of the text form
  } cases[] = {
      {fixtures::kDictionaryChain, "/Catalog/Chain" + repeated("/N", fixtures::kChainLength - 1) + "/End", "boolean",
       "End: boolean true\n"},
      {fixtures::kArrayChain, "/Catalog/Chain" + repeated("/0", fixtures::kChainLength), "boolean", "0: boolean true\n"},
      {fixtures::kDirectNesting, "/Catalog/Nested" + repeated("/D/0", fixtures::kDirectNestingDepth / 2), "integer",
       "0: integer 1\n"},
      {fixtures::kParentCycle, "/Catalog/Loop/Parent/Parent", "ref", "Parent: ref to dictionary /Catalog/Loop\n"},
  };
  for (const auto &c : cases) {
    const std::string file = fixture(std::string(c.file));
    SCOPED_TRACE(file);
    const Json doc = tree(file);
    const Json *deepest = nodeAt(doc, c.deepest);
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ((*deepest)["type"].string(), c.type);
    expectRefsResolve(doc, file);

    const RunResult text = run({"tree", file});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find(c.textLine), std::string::npos);

    // Cut short by --depth: the container 100 levels below the catalog is truncated.
    if (depthOf(c.deepest) > 101) {
      size_t end = 0;
      for (int slash = 1; slash <= 101; ++slash) end = c.deepest.find('/', end + 1);  // up to the 102nd
      const Json shallow = tree(file, {"--depth", "100"});
      const Json *cut = nodeAt(shallow, c.deepest.substr(0, end));
      ASSERT_NE(cut, nullptr) << c.deepest.substr(0, end);
      EXPECT_TRUE((*cut)["truncated"].boolean());
    }

    const RunResult info = run({"info", file});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Pages: 1\n"), std::string::npos);
    const RunResult draw = run({"draw", file, "-o", scratch.file("page.png")});
    EXPECT_EQ(draw.exitCode, 0) << draw.err;
  }
}

}  // namespace
}  // namespace xqv_test
