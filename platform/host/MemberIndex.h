// A class's members (or the global methods) by name: every call by name finds
// its property and its overloads with one look-up in a name table, where a
// scan of the class would compare the name with every member's. The index
// follows the tables it was made from: members added later (a class
// extension, a host class) make it rebuild at the next look-up.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "NameTable.h"

namespace host {

struct Method;
struct Property;

class MemberIndex {
 public:
  struct Member {
    int32_t property = -1;          // index into the properties, or -1
    std::vector<uint32_t> methods;  // indices into the methods, in declaration order
  };

  // Null when no property or method has that name (compared case-insensitively).
  template <class Properties, class Methods>
  const Member *find(std::string_view name, const Properties &properties, const Methods &methods) {
    if (!built_ || properties.size() != properties_ || methods.size() != methods_) rebuild(properties, methods);
    const int32_t n = names_.find(name);
    return n == NameTable::kNone ? nullptr : &members_[static_cast<size_t>(n)];
  }

  // Members found stay valid, and keep their place, while the index is of
  // this generation; a rebuild starts the next.
  uint32_t generation() const { return generation_; }
  template <class Properties, class Methods>
  bool current(uint32_t generation, const Properties &properties, const Methods &methods) const {
    return built_ && generation == generation_ && properties.size() == properties_ && methods.size() == methods_;
  }

 private:
  void rebuild(const std::vector<Property> &properties, const std::vector<Method> &methods);

  NameTable names_;
  std::vector<Member> members_;  // by the name's number
  size_t properties_ = 0, methods_ = 0;  // the table sizes the index was made from
  bool built_ = false;
  uint32_t generation_ = 0;
};

}  // namespace host
