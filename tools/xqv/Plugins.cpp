/*
 * Finds the plugin folder, loads the libraries in their listed order, and then checks the host for
 * the classes needed. The check waits until both are loaded, since the classes are spread over
 * them. Each problem found here ends as a Failure with the code Failed, a host::Error from loading
 * included.
 */
#include "Plugins.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ExitCode.h"

namespace xqv_tool {

namespace {

const char *const kPluginFiles[] = {"XQVPDF.so", "XQVSiblings.so"};
const char *const kNeededClasses[] = {"CGPDFDocumentXQV", "CGPDFDictionaryXQV", "CGPDFArrayXQV",
                                      "CGPDFObjectXQV",   "CGPDFStringXQV",     "CGPDFStreamXQV",
                                      "CGRectXQV"};

bool isFile(const std::string &path) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular file passes.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string defaultPluginsFolder() {
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) throw Failure(ExitCode::Failed, "cannot find the xqv program's folder (/proc/self/exe)");
  // readlink writes no terminating NUL, so the length it returns bounds the string.
  std::string path(exe, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  // "/opt/bin/xqv" gives "/opt/bin/Plugins".
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/Plugins";
}

void loadPlugins(host::Host &host, const std::string &folder) {
  const std::string dir = folder.empty() ? defaultPluginsFolder() : folder;
  for (const char *file : kPluginFiles) {
    const std::string path = dir + "/" + file;
    if (!isFile(path)) throw Failure(ExitCode::Failed, "no plugin " + shown(path) + " (use --plugins DIR)");
    try {
      host.loadLibrary(path);
    } catch (const host::Error &e) {
      throw Failure(ExitCode::Failed, e.what());
    }
  }
  for (const char *cls : kNeededClasses)
    if (!host.hasClass(cls))
      throw Failure(ExitCode::Failed, "the plugins in " + shown(dir) + " registered no class " + cls);
}

}  // namespace xqv_tool
