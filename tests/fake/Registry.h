// Every entity the model made since the last reset: numbering, lookup of C
// references, retain counts and what they say about the code under test.
#ifndef XQV_FAKE_REGISTRY_H
#define XQV_FAKE_REGISTRY_H

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Entity.h"

namespace fake {

class Registry {
 public:
  // A new entity, numbered and reachable by its own reference. Owned by the registry.
  template <class T, class... Args>
  T& make(Args&&... args) {
    auto entity = std::make_unique<T>(std::forward<Args>(args)...);
    T& made = *entity;
    made.number = ++lastNumber_;
    entities_.push_back(std::move(entity));
    enroll(made.self);
    return made;
  }

  // Makes another reference (a Handle inside entity) reachable.
  void enroll(Handle& handle);

  // The handle behind a C reference, dead or alive; null when unknown.
  const Handle* handle(const void* reference) const;

  // The live entity a reference of this kind names, or null: for null and
  // unknown references silently, for a freed one or one of another kind with
  // a note in the misuses, since those are faults of the caller.
  template <class T>
  T* find(const void* reference, Kind kind) {
    return static_cast<T*>(findEntity(reference, kind));
  }
  Entity* findEntity(const void* reference, Kind kind);
  // The live entity a reference names, whatever its kind; freed ones are noted.
  Entity* findAny(const void* reference);

  std::string label(const void* reference) const;

  void retain(Entity& entity);
  void release(Entity& entity);
  // Drops the reference an owner holds; the entity is freed when none is left.
  void releaseShare(Entity& entity);

  size_t heldCount() const;                 // what liveObjects() answers
  size_t heldCount(bool coreFoundation) const;  // CF objects, or Quartz objects

  void misuse(std::string what) { misuses_.push_back(std::move(what)); }
  const std::vector<std::string>& misuses() const { return misuses_; }

 private:
  void free(Entity& entity);

  int lastNumber_ = 0;
  std::vector<std::unique_ptr<Entity>> entities_;
  std::unordered_map<const void*, Handle*> handles_;
  std::vector<std::string> misuses_;
};

}  // namespace fake

#endif
