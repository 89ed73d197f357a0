// The registry as host code lists it, from the same copy of the parsed
// declarations that Host::declarations gives, so a listing can never
// disagree with what calls are dispatched by.
#include "HostState.h"

namespace host {

std::vector<ClassDescription> Host::classes() const {
  std::vector<ClassDescription> out;
  for (const std::unique_ptr<ClassInfo> &c : state_->classes) {
    const ClassDeclarations &declared = declarationsOf(*c);
    ClassDescription d;
    d.name = declared.name;
    d.hostClass = declared.hostClass;
    for (const PropertyDeclaration &p : declared.properties)
      d.properties.push_back({p.name, p.type.name(), p.readable, p.writable});
    for (const MethodDeclaration &m : declared.methods) d.methods.push_back({m.text, m.fromPlugin});
    d.constants = declared.constants;
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<std::string> Host::globalMethods() const {
  std::vector<std::string> out;
  for (const MethodDeclaration &m : globalDeclarationsOf(*state_).methods) out.push_back(m.text);
  return out;
}

}  // namespace host
