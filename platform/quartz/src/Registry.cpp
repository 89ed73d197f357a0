#include "Registry.h"

#include <mutex>
#include <thread>

namespace quartz {

namespace {

bool isOwnedKind(Kind kind) {
  return kind == Kind::Document || kind == Kind::Provider || kind == Kind::Context;
}

// A few documents' pages and blocks of nodes, so that opening one rebuilds no array.
constexpr std::size_t kFirstHandles = 4096;

}  // namespace

Registry::Registry() { live_.reserve(kFirstHandles); }

void Registry::SpinLock::lock() noexcept {
  while (held_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
}

Registry &Registry::instance() {
  // Never destroyed: objects released during static destruction of other
  // libraries must still find a registry to leave.
  static Registry *registry = new Registry;
  return *registry;
}

void Registry::add(const void *handle, Kind kind, void *target) {
  std::lock_guard<SpinLock> lock(mutex_);
  // A handle is the address of a live object, so it cannot already be here.
  if (live_.insert(handle, Entry{kind, target}) && isOwnedKind(kind)) ++owned_;
}

void Registry::remove(const void *handle) {
  std::lock_guard<SpinLock> lock(mutex_);
  Entry removed;
  if (live_.erase(handle, &removed) && isOwnedKind(removed.kind)) --owned_;
}

void *Registry::find(const void *handle, Kind kind) const {
  if (!handle) return nullptr;
  std::lock_guard<SpinLock> lock(mutex_);
  const Entry *entry = live_.find(handle);
  if (!entry || entry->kind != kind) return nullptr;
  return entry->target;
}

std::size_t Registry::size() const {
  std::lock_guard<SpinLock> lock(mutex_);
  return live_.size();
}

std::size_t Registry::ownedObjectCount() const {
  std::lock_guard<SpinLock> lock(mutex_);
  return owned_;
}

}  // namespace quartz
