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
  live_.insert(object.get());
  object.release();
}

Object *Registry::member(const void *handle) const {
  return live_.contains(handle) ? static_cast<Object *>(const_cast<void *>(handle)) : nullptr;
}

Object *Registry::find(const void *handle) const {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  return member(handle);
}

bool Registry::retain(const void *handle) {
  if (!handle) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  Object *object = member(handle);
  if (!object) return false;
  ++object->retainCount_;
  return true;
}

void Registry::release(const void *handle) {
  if (!handle) return;
  std::unique_ptr<Object> doomed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Object *object = member(handle);
    if (!object || --object->retainCount_ > 0) return;
    doomed.reset(object);
    live_.erase(handle);
  }
  // Destroyed outside the lock: an object's destructor releases the objects it
  // holds (a URL its text and its base).
}

CFIndex Registry::retainCount(const void *handle) const {
  if (!handle) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  const Object *object = member(handle);
  return object ? object->retainCount_ : 0;
}

CFIndex Registry::liveCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<CFIndex>(live_.size());
}

}  // namespace cf
