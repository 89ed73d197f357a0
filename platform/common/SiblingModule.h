// Loading a module that lives beside the library asking for it: found from
// where the process mapped that library (dladdr), never from the working
// folder or the environment. For engines a process maps only when it uses
// them (cairo, poppler).
#pragma once

#include <dlfcn.h>

#include <string>

namespace xqv {

// The symbol entry of the module named name in the folder of the library
// that holds anchor; null when the module cannot be loaded or lacks it. The
// module stays loaded for the life of the process: what it made may live as
// long.
inline void *siblingModuleEntry(const void *anchor, const char *name, const char *entry) {
  Dl_info info{};
  if (!dladdr(anchor, &info) || !info.dli_fname) return nullptr;
  const std::string self = info.dli_fname;
  const std::string::size_type slash = self.rfind('/');
  if (slash == std::string::npos) return nullptr;
  void *module = dlopen((self.substr(0, slash + 1) + name).c_str(), RTLD_NOW | RTLD_LOCAL);
  return module ? dlsym(module, entry) : nullptr;
}

}  // namespace xqv
