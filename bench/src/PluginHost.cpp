/*
 * Stands at both ends of a benchmark run: the plugins are loaded and their classes checked before
 * anything is called, and the host's accounting is checked once the work is done.
 */
#include "PluginHost.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

void loadPlugins(host::Host &host) {
  for (const char *file : {"XQVPDF.so", "XQVSiblings.so"}) host.loadLibrary(std::string(XQV_PLUGINS_DIR) + "/" + file);
  for (const char *cls : {"CGPDFDocumentXQV", "CGPDFDictionaryXQV", "CGPDFDictionaryListXQV", "CGPDFArrayXQV",
                          "CGPDFObjectXQV", "CGPDFStringXQV", "CGPDFStreamXQV", "CGRectXQV"})
    if (!host.hasClass(cls)) throw host::Error(std::string("the plugins registered no class ") + cls);
}

void requireClean(const host::Host &host, const char *program) {
  const host::Accounting a = host.accounting();
  // One live object, one live string or one recorded error is enough to fail the run; otherwise
  // this returns without printing.
  if (a.liveObjects == 0 && a.liveStrings == 0 && host.errors().empty()) return;
  std::fprintf(stderr, "%s: the host still holds %lld objects and %lld strings\n", program,
               static_cast<long long>(a.liveObjects), static_cast<long long>(a.liveStrings));
  for (const auto &entry : a.liveByClass)
    std::fprintf(stderr, "  %s: %lld\n", entry.first.c_str(), static_cast<long long>(entry.second));
  for (const std::string &e : host.errors()) std::fprintf(stderr, "  host error: %s\n", e.c_str());
  // std::exit does not unwind the stack, so the caller's host is not destroyed on this path.
  std::exit(3);
}

}  // namespace bench
