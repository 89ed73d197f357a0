// A singly linked list of counted host references, in two kinds that differ
// only in the entry points that count: host strings and host objects. It has
// no tail pointer, length or index: appending and indexing walk the nodes.
#pragma once

#include "plugin/HostBinding.h"

namespace xqv {

struct RefNode {
  RefNode *next;
  void *ref;  // never nil
};

template <class Ref, void (*Lock)(Ref), void (*Unlock)(Ref)>
struct RefList {
  // Appends ref and takes one lock on it; refuses nil, and fails without
  // change when no node can be had.
  static bool Append(RefNode *&head, Ref ref);
  static int32_t Count(RefNode *head);
  // The reference at index with one more lock for the caller, or nil.
  static Ref At(RefNode *head, int32_t index);
  // Releases every node's reference once and frees the nodes; head ends null.
  static void Free(RefNode *&head);
};

using KeyList = RefList<REALstring, rb::LockString, rb::UnlockString>;
using ValueList = RefList<REALobject, rb::LockObject, rb::UnlockObject>;

}  // namespace xqv
