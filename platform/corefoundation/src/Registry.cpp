#include "Registry.h"

namespace cf {

Registry &Registry::instance() {
  // Never destroyed: objects may still be released from other static
  // destructors while the process ends.
  static Registry *registry = new Registry;
  return *registry;
}

void Registry::add(std::unique_ptr<Object> object) {
  std::lock_guard<std::mutex> lock(mutex_);
  live_.emplace(object.get(), object.get());
  object.release();
}

Object *Registry::find(const void *handle) const {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = live_.find(handle);
  return it == live_.end() ? nullptr : it->second;
}

bool Registry::retain(const void *handle) {
  if (!handle) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = live_.find(handle);
  if (it == live_.end()) return false;
  ++it->second->retainCount_;
  return true;
}

void Registry::release(const void *handle) {
  if (!handle) return;
  std::unique_ptr<Object> doomed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = live_.find(handle);
    if (it == live_.end()) return;
    if (--it->second->retainCount_ > 0) return;
    doomed.reset(it->second);
    live_.erase(it);
  }
  // Destroyed outside the lock: an object's destructor releases the objects it
  // holds (a URL its text and its base).
}

CFIndex Registry::retainCount(const void *handle) const {
  if (!handle) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = live_.find(handle);
  return it == live_.end() ? 0 : it->second->retainCount_;
}

CFIndex Registry::liveCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<CFIndex>(live_.size());
}

}  // namespace cf
