/*
 * Keeps counted references in the order they were appended. Each node holds one lock, taken by
 * Append and given back by Free; At adds another for its caller, so what it returns outlives the
 * list. The two instantiations at the end supply the code that KeyList and ValueList link against.
 */
#include "pdf/RefList.h"

#include <cstdlib>

namespace xqv {

template <class Ref, void (*Lock)(Ref), void (*Unlock)(Ref)>
bool RefList<Ref, Lock, Unlock>::Append(RefNode *&head, Ref ref) {
  if (!ref) return false;
  // link addresses the pointer to fill, which is head itself for an empty list, so that case needs
  // no branch.
  RefNode **link = &head;
  while (*link) link = &(*link)->next;
  auto *node = static_cast<RefNode *>(std::calloc(1, sizeof(RefNode)));
  if (!node) return false;
  Lock(ref);
  node->ref = ref;
  node->next = nullptr;
  *link = node;
  return true;
}

template <class Ref, void (*Lock)(Ref), void (*Unlock)(Ref)>
int32_t RefList<Ref, Lock, Unlock>::Count(RefNode *head) {
  int32_t n = 0;
  for (; head; head = head->next) ++n;
  return n;
}

template <class Ref, void (*Lock)(Ref), void (*Unlock)(Ref)>
Ref RefList<Ref, Lock, Unlock>::At(RefNode *head, int32_t index) {
  if (index < 0) return nullptr;
  for (int32_t i = 0; head; head = head->next, ++i) {
    if (i == index) {
      Ref ref = static_cast<Ref>(head->ref);
      Lock(ref);
      return ref;
    }
  }
  return nullptr;
}

template <class Ref, void (*Lock)(Ref), void (*Unlock)(Ref)>
void RefList<Ref, Lock, Unlock>::Free(RefNode *&head) {
  while (head) {
    RefNode *node = head;
    // Advancing before the unlock means head never points at a node whose reference has been given
    // up.
    head = node->next;
    Unlock(static_cast<Ref>(node->ref));
    std::free(node);
  }
}

template struct RefList<REALstring, rb::LockString, rb::UnlockString>;
template struct RefList<REALobject, rb::LockObject, rb::UnlockObject>;

}  // namespace xqv
