/*
 * Builds a provider from one of three sources of bytes and enters it in the registry. A factory
 * fills data_ and size_ and, for bytes it does not own, giveBack_. The last release() deletes the
 * provider, and the destructor then hands the bytes back.
 */
#include "DataProvider.h"

#include <memory>

namespace quartz {

DataProvider *DataProvider::registered(std::unique_ptr<DataProvider> provider) {
  Registry::instance().add(provider.get(), kKind, provider.get());
  // Let go only after add: if that throws, the unique_ptr still deletes the provider.
  return provider.release();
}

DataProvider *DataProvider::withOwnBytes(Bytes bytes) {
  std::unique_ptr<DataProvider> provider(new DataProvider);
  provider->own_ = std::move(bytes);
  // Taken after the move, so that it points into own_'s storage.
  provider->data_ = provider->own_.data();
  provider->size_ = provider->own_.size();
  return registered(std::move(provider));
}

DataProvider *DataProvider::withBorrowedBytes(void *info, const void *data, std::size_t size,
                                              CGDataProviderReleaseDataCallback release) {
  std::unique_ptr<DataProvider> provider(new DataProvider);
  provider->data_ = static_cast<const unsigned char *>(data);
  provider->size_ = size;
  if (release) provider->giveBack_ = [info, data, size, release] { release(info, data, size); };
  return registered(std::move(provider));
}

DataProvider *DataProvider::withCFData(CFDataRef data) {
  std::unique_ptr<DataProvider> provider(new DataProvider);
  provider->data_ = CFDataGetBytePtr(data);
  provider->size_ = static_cast<std::size_t>(CFDataGetLength(data));
  CFRetain(data);
  provider->giveBack_ = [data] { CFRelease(data); };
  return registered(std::move(provider));
}

void DataProvider::release() {
  if (--references_ == 0) delete this;
}

DataProvider::~DataProvider() {
  // Leaves the registry first, so the caller's callback never runs while the provider is still
  // registered.
  Registry::instance().remove(this);
  if (giveBack_) giveBack_();
}

}  // namespace quartz
