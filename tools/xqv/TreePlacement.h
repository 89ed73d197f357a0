// Where each dictionary, array and stream of a walk is shown in full: one
// compact record per container (its parent's record and its component there),
// from which its path is built only when a reference needs it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "HandleTable.h"
#include "ObjectTree.h"

namespace xqv_tool {

class TreePlacement {
 public:
  static constexpr int32_t kNone = -1;

  // A container's component in its parent: an array index (>= 0) or a key.
  int32_t indexComponent(int32_t index) const { return index; }
  int32_t keyComponent(const std::string &key);

  // The record of the container, or kNone.
  int32_t find(NodeType type, int32_t handle) const;
  // Records a container not yet placed. A root has parent kNone, its index
  // among the walk's roots as component, and is named by its path.
  int32_t place(NodeType type, int32_t handle, int32_t parent, int32_t component, bool full);
  int32_t placeRoot(NodeType type, int32_t handle, int32_t index, const std::string &path, bool full);

  // A container met again is found by the Handle of the CGPDFObjectXQV that
  // held it, without its own wrapper: fonts, /Parent and other objects that
  // many dictionaries refer to are read in full once.
  int32_t findByObject(int32_t objectHandle) const {
    const int32_t *found = byObject_.find(objectHandle);
    return found ? *found : kNone;
  }
  void noteObject(int32_t objectHandle, int32_t id) { byObject_.insert(objectHandle, id); }

  bool isAt(int32_t id, int32_t parent, int32_t component) const {
    return places_[id].parent == parent && places_[id].component == component;
  }
  bool full(int32_t id) const { return places_[id].full; }
  NodeType type(int32_t id) const { return places_[id].type; }
  // The container's path, appended to out.
  void appendPath(int32_t id, std::string &out) const;

 private:
  // Twelve bytes, in a deque: a large document has a record for each of its
  // hundreds of thousands of containers, and a deque grows without copying
  // them or holding twice their memory on the way.
  struct Place {
    int32_t parent;     // kNone for a root
    int32_t component;  // >= 0 index; < 0 key -(k + 1); for a root, its index among the roots
    NodeType type;
    bool full;          // shown with its entries, not truncated
  };
  // Containers by their Handle, which no two containers share.
  HandleTable ids_;
  HandleTable byObject_;  // noteObject's
  std::deque<Place> places_;
  std::vector<std::string> keys_;  // each distinct key once, as its path component
  std::unordered_map<std::string, int32_t> keyIds_;
  std::vector<std::string> rootPaths_;  // by the roots' index
  mutable std::vector<int32_t> chain_;  // appendPath's, kept for its capacity
};

}  // namespace xqv_tool
