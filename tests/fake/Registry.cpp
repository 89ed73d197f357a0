/*
 * Tracks the entities of the model by the addresses of their handles, and judges how callers use
 * them. A lookup goes from a C reference to its Handle and on to the Entity, checking the kind and
 * whether it is still alive, and notes a misuse where that fails. Freeing only marks an entity
 * dead; it stays in the list, so a stale reference can still be recognised and named. The retain
 * count, set against the share held by an owner inside the model, decides what counts as held from
 * outside.
 */
#include "Registry.h"

#include <cinttypes>
#include <cstdio>

namespace fake {

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Document: return "doc";
    case Kind::Page: return "page";
    case Kind::Object: return "object";
    case Kind::Dictionary: return "dict";
    case Kind::Array: return "array";
    case Kind::Stream: return "stream";
    case Kind::String: return "string";
    case Kind::Provider: return "provider";
    case Kind::Context: return "context";
    case Kind::ColorSpace: return "colorspace";
    case Kind::Port: return "port";
    case Kind::Url: return "url";
    case Kind::CFString: return "cfstring";
    case Kind::CFData: return "cfdata";
  }
  return "?";
}

bool isCoreFoundation(Kind kind) { return kind == Kind::Url || kind == Kind::CFString || kind == Kind::CFData; }

std::string Entity::label() const {
  std::string text = kindName(kind()) + std::to_string(number);
  if (!alive) text += " (freed)";
  return text;
}

// The key is the handle's own address, so a handle must not move once enrolled.
void Registry::enroll(Handle& handle) { handles_[&handle] = &handle; }

const Handle* Registry::handle(const void* reference) const {
  auto found = handles_.find(reference);
  return found == handles_.end() ? nullptr : found->second;
}

std::string Registry::label(const void* reference) const {
  if (!reference) return "null";
  if (const Handle* known = handle(reference)) {
    // The kind comes from the handle but the number from the entity, so the dictionary reference
    // inside object2 reads dict2.
    std::string text = kindName(known->kind) + std::to_string(known->entity->number);
    if (!known->entity->alive) text += " (freed)";
    return text;
  }
  // Room for "0x", two hex digits per byte and the terminator: 19 characters with 8-byte pointers.
  char buffer[2 + 2 * sizeof(uintptr_t) + 1];
  std::snprintf(buffer, sizeof buffer, "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(reference));
  return buffer;
}

Entity* Registry::findEntity(const void* reference, Kind kind) {
  const Handle* known = handle(reference);
  if (!known) return nullptr;
  if (known->kind != kind) {
    misuse(label(reference) + " passed as a reference of kind " + kindName(kind));
    return nullptr;
  }
  if (!known->entity->alive) {
    misuse(label(reference) + " used");
    return nullptr;
  }
  return known->entity;
}

Entity* Registry::findAny(const void* reference) {
  const Handle* known = handle(reference);
  if (!known) return nullptr;
  if (!known->entity->alive) {
    misuse(label(reference) + " used");
    return nullptr;
  }
  return known->entity;
}

void Registry::retain(Entity& entity) { ++entity.refs; }

void Registry::release(Entity& entity) {
  // With refs 2 and ownerShare 1 the release is in order; with 1 and 1 it takes the owner's
  // reference and is noted. The label is taken before the free, or it would read "(freed)".
  if (entity.refs <= entity.ownerShare)
    misuse(entity.label() + " released by a borrower: its owner's reference is gone");
  if (--entity.refs <= 0) free(entity);
}

void Registry::releaseShare(Entity& entity) {
  // The share is lowered even on a dead entity, so the owner's books close either way.
  if (entity.ownerShare > 0) --entity.ownerShare;
  if (!entity.alive) return;  // a borrower released it already; that was noted then
  if (--entity.refs <= 0) free(entity);
}

void Registry::free(Entity& entity) {
  // Marked dead before onFree runs, so a lookup made from there already sees it as freed.
  entity.alive = false;
  entity.refs = 0;
  entity.onFree();
}

namespace {

// Held by the code under test: alive, counted, and with references beyond the
// ones its owner inside the model holds. Ports are the host's, not counted.
bool isHeld(const Entity& entity) {
  return entity.counted && entity.alive && entity.kind() != Kind::Port && entity.refs > entity.ownerShare;
}

}  // namespace

size_t Registry::heldCount() const {
  size_t held = 0;
  for (const auto& entity : entities_) held += isHeld(*entity);
  return held;
}

size_t Registry::heldCount(bool coreFoundation) const {
  size_t held = 0;
  for (const auto& entity : entities_) held += isHeld(*entity) && isCoreFoundation(entity->kind()) == coreFoundation;
  return held;
}

}  // namespace fake
