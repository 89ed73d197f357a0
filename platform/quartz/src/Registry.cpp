#include "Registry.h"

namespace quartz {

namespace {

bool isOwnedKind(Kind kind) {
  return kind == Kind::Document || kind == Kind::Provider || kind == Kind::Context;
}

}  // namespace

Registry &Registry::instance() {
  // Never destroyed: objects released during static destruction of other
  // libraries must still find a registry to leave.
  static Registry *registry = new Registry;
  return *registry;
}

void Registry::add(const void *handle, Kind kind, void *target) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A handle is the address of a live object, so it cannot already be here.
  if (live_.emplace(handle, Entry{kind, target}).second && isOwnedKind(kind)) ++owned_;
}

void Registry::remove(const void *handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = live_.find(handle);
  if (it == live_.end()) return;
  if (isOwnedKind(it->second.kind)) --owned_;
  live_.erase(it);
}

void *Registry::find(const void *handle, Kind kind) const {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = live_.find(handle);
  if (it == live_.end() || it->second.kind != kind) return nullptr;
  return it->second.target;
}

std::size_t Registry::ownedObjectCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return owned_;
}

}  // namespace quartz
