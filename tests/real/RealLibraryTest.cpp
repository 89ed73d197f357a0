// The plugin and its sibling as the host really meets them: shared libraries
// in the Plugins folder, loaded with dlopen and started through the one
// function they export.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "../support/HostTest.h"
#include "FixtureDocuments.h"
#include "LibraryBinding.h"

namespace {

using host::Value;
using host::Var;

const std::string kPdfPlugin = XQV_BINARY_DIR "/Plugins/XQVPDF.so";
const std::string kSiblingsPlugin = XQV_BINARY_DIR "/Plugins/XQVSiblings.so";

// The names of the functions a library exports, as nm lists its dynamic
// symbol table; ok false when nm could not be run.
struct ExportedFunctions {
  bool ok = false;
  std::set<std::string> names;
};

ExportedFunctions exportedFunctions(const std::string &library) {
  ExportedFunctions result;
  const std::string command = "nm -D --defined-only '" + library + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return result;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get())) {
    std::istringstream fields(line);
    std::string address, kind, name;
    if (!(fields >> address >> kind >> name)) continue;
    result.ok = true;
    if (kind == "T" || kind == "W" || kind == "i") result.names.insert(name);
  }
  return result;
}

class RealLibraryExports : public HostTest {};

TEST_F(RealLibraryExports, EachPluginExportsItsEntryPointAlone) {
  // What the toolchain may add to any shared object.
  const std::set<std::string> toolchain = {"_init", "_fini"};
  for (const std::string &library : {kPdfPlugin, kSiblingsPlugin}) {
    SCOPED_TRACE(library);
    void *handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_NE(dlsym(handle, "REALPluginMain"), nullptr);
    // The entry point a linked host calls stays inside.
    EXPECT_EQ(dlsym(handle, "XQVPluginMain"), nullptr);
    EXPECT_EQ(dlsym(handle, "XQVSiblingsMain"), nullptr);
    dlclose(handle);
    const ExportedFunctions exported = exportedFunctions(library);
    if (!exported.ok) continue;  // no nm here: the look-ups above must do
    std::set<std::string> others;
    for (const std::string &name : exported.names)
      if (name != "REALPluginMain" && !toolchain.count(name)) others.insert(name);
    EXPECT_TRUE(exported.names.count("REALPluginMain"));
    EXPECT_TRUE(others.empty()) << "also exported: " << *others.begin();
  }
}

// The host loads plugins lazily; one linked -z now, as ours are, that needs a
// function no library has is refused as it loads, with the loader's reason.
TEST_F(RealLibraryExports, PluginMissingAFunctionIsRefusedAtLoad) {
  try {
    host.loadLibrary(XQV_UNBOUND_PLUGIN);
    ADD_FAILURE() << "loaded";
  } catch (const host::Error &e) {
    EXPECT_NE(std::string(e.what()).find("cannot load plugin"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("XQVNoSuchFunction"), std::string::npos) << e.what();
  }
}

// Where the last byte the loader maps from the library's file ends, by its
// program headers.
std::uint64_t endOfSegments(const std::string &library) {
  std::ifstream in(library, std::ios::binary);
  ElfW(Ehdr) header{};
  in.read(reinterpret_cast<char *>(&header), sizeof header);
  std::uint64_t end = 0;
  for (unsigned i = 0; in && i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    in.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof segment));
    in.read(reinterpret_cast<char *>(&segment), sizeof segment);
    if (in && segment.p_type == PT_LOAD) end = std::max<std::uint64_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

// A plugin file cut short (a copy interrupted, a full disk) would be mapped
// past its end, and the loader's first touch of it end the process with
// SIGBUS: it is refused with its name instead, as is what is no regular file.
TEST_F(RealLibraryExports, ACutShortPluginIsRefusedWithItsNameNeverASignal) {
  namespace fs = std::filesystem;
  char folderName[] = "/tmp/xqv-cut-plugin-XXXXXX";
  ASSERT_NE(::mkdtemp(folderName), nullptr);
  const std::string folder = folderName;
  const std::uint64_t end = endOfSegments(kPdfPlugin);
  ASSERT_GT(end, 8192u);
  const std::string fifo = folder + "/fifo.so";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char *what;
    std::uint64_t size;  // of the copy; 0 for the FIFO
    const char *found;
  } cases[] = {
      {"in its first page", 4096, "the file is cut short"},
      {"half way", end / 2, "the file is cut short"},
      {"a byte short", end - 1, "the file is cut short"},
      {"a FIFO", 0, "not a regular file"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = fifo;
    if (c.size) {
      path = folder + "/cut-" + std::to_string(c.size) + ".so";
      fs::copy_file(kPdfPlugin, path);
      fs::resize_file(path, c.size);
    }
    try {
      host.loadLibrary(path);
      ADD_FAILURE() << "loaded";
    } catch (const host::Error &e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("cannot load plugin " + path + ": " + c.found), std::string::npos) << message;
    }
  }
  fs::remove_all(folder);
}

// Plugins linked to bind their own symbols at load are opened lazily, so the
// libraries under them bind as they are called; any other library, and
// anything not this process's kind of ELF object, is bound in full at load.
TEST(LibraryBinding, LazyOnlyForLibrariesThatBindTheirOwnSymbolsAtLoad) {
  const struct {
    std::string path;
    int mode;
  } cases[] = {
      {kPdfPlugin, RTLD_LAZY},
      {kSiblingsPlugin, RTLD_LAZY},
      {XQV_UNBOUND_PLUGIN, RTLD_NOW},
      {XQV_FIXTURE_DIR "/basic.pdf", RTLD_NOW},
      {XQV_BINARY_DIR "/no-such-library.so", RTLD_NOW},
  };
  for (const auto &c : cases)
    EXPECT_EQ(host::bindingModeFor(c.path), c.mode) << c.path;
}

}  // namespace

// The test program's own definition of the function the probe plugin's
// library defines too; exported, so a library loaded later can bind to it.
extern "C" __attribute__((visibility("default"))) int XQVWhoseFunction(void) { return 1; }

namespace {

// What the program defines comes first for a plugin and each library it
// brings, before the plugin's own libraries: so a malloc the program brings
// (a preloaded allocator) is the one the plugin's C++ library calls too.
TEST(LibraryBinding, APluginBindsToTheProgramsDefinitionsBeforeItsOwnLibraries) {
  void *plugin = dlopen(XQV_OWN_LIBRARIES_PLUGIN, host::bindingModeFor(XQV_OWN_LIBRARIES_PLUGIN) | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  auto ask = reinterpret_cast<int (*)()>(dlsym(plugin, "XQVAskWhoseFunction"));
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask(), 1);
  EXPECT_EQ(XQVWhoseFunction(), 1);
  dlclose(plugin);
}

// Loaded in either order, the two libraries give host code the whole plugin.
class RealLibrary : public HostTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Orders, RealLibrary, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "SiblingsFirst" : "PdfFirst"; });

TEST_P(RealLibrary, OpensReadsAndDrawsAFixture) {
  if (GetParam()) host.loadLibrary(kSiblingsPlugin);
  host.loadLibrary(kPdfPlugin);
  if (!GetParam()) host.loadLibrary(kSiblingsPlugin);
  ASSERT_TRUE(host.hasClass("CGPDFDocumentXQV"));
  ASSERT_TRUE(host.hasClass("CGRectXQV"));

  const Value doc = real::openFixture(host, fixtures::kBasic);
  ASSERT_FALSE(doc.isNil());
  EXPECT_EQ(doc.get("PageCount").toInt(), 3);
  real::expectRect(doc.call("MediaBox", {2}), {0, 0, 595, 842}, "MediaBox(2)");
  Var title("CGPDFStringXQV");
  ASSERT_TRUE(doc.call("GetInfo").call("StringValue", {"Author", title}).toBool());
  EXPECT_EQ(title.value().call("Text").bytes(), "Zo\xc3\xab \xc3\x85ngstr\xc3\xb6m");

  const Value colors = real::openFixture(host, fixtures::kColors);
  ASSERT_FALSE(colors.isNil());
  const Value picture = host.picture(20, 10);
  picture.call("Graphics").call("DrawCGPDFDocumentXQV",
                                {colors, host.newObject("CGRectXQV", {0.0, 0.0, 20.0, 10.0}), 1});
  const host::Picture pixels = host::Host::pixels(picture);
  EXPECT_EQ(pixels.pixel(2, 8), 0xFFFF0000u);  // bottom-left quadrant: red
  EXPECT_EQ(pixels.pixel(17, 1), 0xFFFFFF00u);  // top-right quadrant: yellow
}

}  // namespace
