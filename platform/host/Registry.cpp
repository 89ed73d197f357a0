// The registry as host code lists it: copies of what registration recorded,
// so a listing can never disagree with what calls are dispatched by.
#include "HostState.h"

namespace host {

std::vector<ClassDescription> Host::classes() const {
  std::vector<ClassDescription> out;
  for (const std::unique_ptr<ClassInfo> &c : state_->classes) {
    ClassDescription d;
    d.name = c->name;
    d.hostClass = c->record == nullptr;
    for (const Property &p : c->properties) d.properties.push_back({p.name, p.type.name(), p.getter != 0, p.setter != 0});
    for (const Method &m : c->methods) d.methods.push_back({m.decl.text, m.native == nullptr});
    for (const Constant &k : c->constants) d.constants.push_back({k.name, k.value});
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<std::string> Host::globalMethods() const {
  std::vector<std::string> out;
  for (const Method &m : state_->globals) out.push_back(m.decl.text);
  return out;
}

}  // namespace host
