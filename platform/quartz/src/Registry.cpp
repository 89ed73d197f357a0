#include "Registry.h"

#include <mutex>
#include <new>
#include <thread>

namespace quartz {

namespace {

bool isOwnedKind(Kind kind) {
  return kind == Kind::Document || kind == Kind::Provider || kind == Kind::Context;
}

// A small document's handles, so that opening one rebuilds no array.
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

void Registry::add(const void *handle, Kind kind, void *target, Owner owner) {
  std::lock_guard<SpinLock> lock(mutex_);
  // A handle is the address of a live object, so it cannot already be here.
  if (live_.insert(handle, Entry{kind, owner, target}) && isOwnedKind(kind)) ++owned_;
}

void Registry::remove(const void *handle) {
  std::lock_guard<SpinLock> lock(mutex_);
  Entry removed;
  if (live_.erase(handle, &removed) && isOwnedKind(removed.kind)) --owned_;
}

void Registry::makeRoomFor(Owner owner, std::size_t more) noexcept {
  if (owner == kNoOwner) return;
  std::lock_guard<SpinLock> lock(mutex_);
  try {
    if (roomOf_.size() <= owner) roomOf_.resize(owner + std::size_t{1}, 0);
    live_.keepRoomFor(kFirstHandles + room_ + more);
    room_ += more;
    roomOf_[owner] += more;
  } catch (const std::exception &) {
    // The table grows as the entries come instead.
  }
}

void *Registry::find(const void *handle, Kind kind) const {
  if (!handle) return nullptr;
  std::lock_guard<SpinLock> lock(mutex_);
  const Entry *entry = live_.find(handle);
  if (!entry || entry->kind != kind) return nullptr;
  return entry->target;
}

Registry::Owner Registry::newOwner() {
  std::lock_guard<SpinLock> lock(mutex_);
  if (!freeOwners_.empty()) {
    Owner owner = freeOwners_.back();
    freeOwners_.pop_back();
    return owner;
  }
  if (nextOwner_ == kNoOwner) return kNoOwner;
  return nextOwner_++;  // wraps to kNoOwner after the last mark
}

std::size_t Registry::removeOwnedBy(Owner owner) {
  if (owner == kNoOwner) return 0;
  std::lock_guard<SpinLock> lock(mutex_);
  return live_.eraseIf([&](const void *, const Entry &entry) {
    if (entry.owner != owner) return false;
    if (isOwnedKind(entry.kind)) --owned_;
    return true;
  });
}

void Registry::releaseOwner(Owner owner) noexcept {
  if (owner == kNoOwner) return;
  std::lock_guard<SpinLock> lock(mutex_);
  if (owner < roomOf_.size() && roomOf_[owner] != 0) {
    room_ -= roomOf_[owner];
    roomOf_[owner] = 0;
    live_.keepRoomFor(kFirstHandles + room_);  // lowered: never throws
  }
  try {
    freeOwners_.push_back(owner);
  } catch (const std::bad_alloc &) {
    // The mark is lost: owners after it may go without one.
  }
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
