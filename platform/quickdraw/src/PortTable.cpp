/*
 * Keeps the process-wide map from handles to owned ports, where a handle is the port's own
 * address, and the current port beside it, both behind one mutex.
 */
#include "PortTable.h"

namespace quickdraw {

PortTable &PortTable::instance() {
  // Never destroyed: ports may be disposed of from other static destructors.
  static PortTable *table = new PortTable;
  return *table;
}

GrafPtr PortTable::add(std::unique_ptr<Port> port) {
  GrafPtr handle = reinterpret_cast<GrafPtr>(port.get());
  std::lock_guard<std::mutex> lock(mutex_);
  ports_.emplace(handle, std::move(port));
  return handle;
}

void PortTable::dispose(GrafPtr handle) {
  // Declared before the lock, so destroyed after it: the port's destructor, which may release a
  // context, runs with the mutex free.
  std::unique_ptr<Port> doomed;
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = ports_.find(handle);
  if (found == ports_.end()) return;
  doomed = std::move(found->second);
  ports_.erase(found);
  if (current_ == handle) current_ = nullptr;
}

GrafPtr PortTable::current() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_;
}

void PortTable::setCurrent(GrafPtr port) {
  std::lock_guard<std::mutex> lock(mutex_);
  current_ = port;
}

}  // namespace quickdraw
