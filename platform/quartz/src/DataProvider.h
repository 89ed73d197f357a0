// A data provider: a run of bytes that a document can be read from. The bytes
// are the provider's own (read from a file), borrowed from the caller until a
// release callback runs, or those of a retained CFData.
#ifndef XQV_QUARTZ_DATA_PROVIDER_H
#define XQV_QUARTZ_DATA_PROVIDER_H

#include <cstddef>
#include <functional>
#include <memory>

#include "CoreGraphics.h"
#include "FileBytes.h"
#include "Registry.h"

namespace quartz {

class DataProvider {
 public:
  static constexpr Kind kKind = Kind::Provider;

  // Each answers a provider holding one reference, registered as live; the
  // caller hands it out as a new reference.
  static DataProvider *withOwnBytes(Bytes bytes);
  static DataProvider *withBorrowedBytes(void *info, const void *data, std::size_t size,
                                         CGDataProviderReleaseDataCallback release);
  // Adds a reference to data that the provider gives back when it goes.
  static DataProvider *withCFData(CFDataRef data);

  // Gives the bytes back (callback or CFRelease) and leaves the registry.
  ~DataProvider();
  DataProvider(const DataProvider &) = delete;
  DataProvider &operator=(const DataProvider &) = delete;

  void retain() { ++references_; }
  // Frees the provider with its last reference.
  void release();

  // Borrowed: valid while the provider lives.
  const unsigned char *data() const { return data_; }
  std::size_t size() const { return size_; }

  CGDataProviderRef handle() { return reinterpret_cast<CGDataProviderRef>(this); }

 private:
  DataProvider() = default;
  static DataProvider *registered(std::unique_ptr<DataProvider> provider);

  Bytes own_;
  const unsigned char *data_ = nullptr;
  std::size_t size_ = 0;
  // Runs once, when the provider goes: the caller's callback or the CFRelease.
  std::function<void()> giveBack_;
  std::size_t references_ = 1;
};

}  // namespace quartz

#endif
