// The ports alive in the process and the current port. A GrafPtr is only
// used as a port after it is found here, so a disposed or made-up one is
// refused instead of followed.
#ifndef XQV_QUICKDRAW_PORT_TABLE_H
#define XQV_QUICKDRAW_PORT_TABLE_H

#include <memory>
#include <mutex>
#include <unordered_map>

#include "Port.h"

namespace quickdraw {

class PortTable {
 public:
  static PortTable &instance();

  // Takes the port over; the answer is its GrafPtr, which the caller borrows
  // until dispose().
  GrafPtr add(std::unique_ptr<Port> port);
  // Unknown ports are ignored; a disposed current port stops being current.
  void dispose(GrafPtr port);

  // Runs body with the port (null when unknown) while no other thread can
  // dispose of it.
  template <class Body>
  auto withPort(GrafPtr handle, Body &&body) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = ports_.find(handle);
    return body(found == ports_.end() ? nullptr : found->second.get());
  }

  GrafPtr current() const;
  // Any value is kept, known port or not, as QuickDraw does.
  void setCurrent(GrafPtr port);

 private:
  PortTable() = default;

  mutable std::mutex mutex_;
  std::unordered_map<GrafPtr, std::unique_ptr<Port>> ports_;
  GrafPtr current_ = nullptr;
};

}  // namespace quickdraw

#endif
