#include "MemberIndex.h"

#include "HostState.h"

namespace host {

void MemberIndex::rebuild(const std::vector<Property> &properties, const std::vector<Method> &methods) {
  built_ = false;
  ++generation_;
  names_.clear();
  members_.clear();
  auto member = [&](std::string_view name) -> Member & {
    const size_t n = static_cast<size_t>(names_.add(name));
    if (n == members_.size()) members_.emplace_back();
    return members_[n];
  };
  // The first property of a name is the one a scan in declaration order finds.
  for (size_t i = 0; i < properties.size(); ++i) {
    Member &m = member(properties[i].name);
    if (m.property < 0) m.property = static_cast<int32_t>(i);
  }
  for (size_t i = 0; i < methods.size(); ++i) member(methods[i].decl.name).methods.push_back(static_cast<uint32_t>(i));
  properties_ = properties.size();
  methods_ = methods.size();
  built_ = true;
}

}  // namespace host
