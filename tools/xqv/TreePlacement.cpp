/*
 * Keeps one record per placed container, linked to its parent's record, and spells out a path only
 * on request. A record's id is its position in places_, so records are appended and keep their
 * place; appendPath climbs the parent links from an id and then writes the components from the
 * root down.
 */
#include "TreePlacement.h"

#include <charconv>

#include "TextForms.h"

namespace xqv_tool {

// The first key gets -1 and the second -2, which leaves 0 and up to array indexes. Lookup is by
// the key's raw bytes; the escaped form is made once.
int32_t TreePlacement::keyComponent(const std::string &key) {
  const auto found = keyIds_.find(key);
  if (found != keyIds_.end()) return -(found->second + 1);
  const int32_t k = static_cast<int32_t>(keys_.size());
  keys_.push_back(pathComponent(displayUtf8(key)));
  keyIds_.emplace(key, k);
  return -(k + 1);
}

int32_t TreePlacement::find(NodeType type, int32_t handle) const {
  const int32_t *found = ids_.find(handle);
  return found && places_[static_cast<size_t>(*found)].type == type ? *found : kNone;
}

int32_t TreePlacement::place(NodeType type, int32_t handle, int32_t parent, int32_t component, bool full) {
  const int32_t id = static_cast<int32_t>(places_.size());
  places_.push_back(Place{parent, component, type, full});
  ids_.insert(handle, id);
  return id;
}

int32_t TreePlacement::placeRoot(NodeType type, int32_t handle, int32_t index, const std::string &path, bool full) {
  if (rootPaths_.size() <= static_cast<size_t>(index)) rootPaths_.resize(static_cast<size_t>(index) + 1);
  rootPaths_[static_cast<size_t>(index)] = path;
  return place(type, handle, kNone, index, full);
}

void TreePlacement::appendPath(int32_t id, std::string &out) const {
  chain_.clear();
  // The root itself stays out of chain_, so an empty chain means id is a root.
  for (int32_t at = id; places_[at].parent != kNone; at = places_[at].parent) chain_.push_back(at);
  const int32_t root = chain_.empty() ? id : places_[chain_.back()].parent;
  out += rootPaths_[places_[root].component];
  for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
    const int32_t c = places_[*it].component;
    out += '/';
    if (c >= 0) {
      char digits[16];
      out.append(digits, std::to_chars(digits, digits + sizeof digits, c).ptr);
    } else {
      out += keys_[-c - 1];
    }
  }
}

}  // namespace xqv_tool
