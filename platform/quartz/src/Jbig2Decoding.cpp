// JBIG2 decoding by jbig2dec, with a bound on what it may allocate.
#include "BitonalDecoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <jbig2.h>

#include "StreamData.h"

namespace quartz {

namespace {

// Bytes jbig2dec may hold at once: the page and the bitmaps it is made of.
constexpr std::size_t kMaxLiveBytes = kMaxDecodedBytes;
// Bytes it may allocate in all. Each region's bitmap is decoded pixel by
// pixel, and past the end of its data the arithmetic decoder goes on
// inventing pixels, so what it allocates stands for the time it takes.
constexpr std::uint64_t kMaxAllocatedBytes = std::uint64_t{kMaxDecodedBytes} * 2;

// jbig2dec's allocator, which keeps each block's size before it to count
// what is live.
struct BoundedAllocator {
  Jbig2Allocator functions;  // first: jbig2dec hands back a pointer to it
  std::size_t live = 0;
  std::uint64_t allocated = 0;
  bool fatal = false;
};

constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                                 : sizeof(std::size_t);

BoundedAllocator &stateOf(Jbig2Allocator *allocator) { return *reinterpret_cast<BoundedAllocator *>(allocator); }

bool admits(BoundedAllocator &state, std::size_t size) {
  return size <= kMaxLiveBytes - state.live && state.allocated + size <= kMaxAllocatedBytes;
}

void *allocate(Jbig2Allocator *allocator, std::size_t size) {
  BoundedAllocator &state = stateOf(allocator);
  if (!admits(state, size)) return nullptr;
  auto *block = static_cast<unsigned char *>(std::malloc(kHeader + size));
  if (!block) return nullptr;
  *reinterpret_cast<std::size_t *>(block) = size;
  state.live += size;
  state.allocated += size;
  return block + kHeader;
}

void release(Jbig2Allocator *allocator, void *p) {
  if (!p) return;
  unsigned char *block = static_cast<unsigned char *>(p) - kHeader;
  stateOf(allocator).live -= *reinterpret_cast<std::size_t *>(block);
  std::free(block);
}

void *reallocate(Jbig2Allocator *allocator, void *p, std::size_t size) {
  if (!p) return allocate(allocator, size);
  BoundedAllocator &state = stateOf(allocator);
  unsigned char *block = static_cast<unsigned char *>(p) - kHeader;
  const std::size_t old = *reinterpret_cast<std::size_t *>(block);
  if (size > old && !admits(state, size - old)) return nullptr;
  auto *moved = static_cast<unsigned char *>(std::realloc(block, kHeader + size));
  if (!moved) return nullptr;
  *reinterpret_cast<std::size_t *>(moved) = size;
  state.live = state.live - old + size;
  if (size > old) state.allocated += size - old;
  return moved + kHeader;
}

// Warnings are damage jbig2dec decodes past; only a fatal error ends it.
void onError(void *data, const char *, Jbig2Severity severity, std::uint32_t) {
  if (severity == JBIG2_SEVERITY_FATAL) static_cast<BoundedAllocator *>(data)->fatal = true;
}

struct ContextFree {
  void operator()(Jbig2Ctx *context) const { jbig2_ctx_free(context); }
};
struct GlobalsFree {
  void operator()(Jbig2GlobalCtx *globals) const { jbig2_global_ctx_free(globals); }
};
using Context = std::unique_ptr<Jbig2Ctx, ContextFree>;
using Globals = std::unique_ptr<Jbig2GlobalCtx, GlobalsFree>;

// The page, once jbig2dec is done with it.
class Page {
 public:
  Page(Jbig2Ctx *context, Jbig2Image *image) : context_(context), image_(image) {}
  Page(const Page &) = delete;
  Page &operator=(const Page &) = delete;
  ~Page() {
    if (image_) jbig2_release_page(context_, image_);
  }
  const Jbig2Image *get() const { return image_; }

 private:
  Jbig2Ctx *context_;
  Jbig2Image *image_;
};

Context newContext(BoundedAllocator &state, Jbig2GlobalCtx *globals) {
  return Context(jbig2_ctx_new(&state.functions, JBIG2_OPTIONS_EMBEDDED, globals, onError, &state));
}

bool feed(Jbig2Ctx *context, const std::string &bytes, const BoundedAllocator &state) {
  const int result = jbig2_data_in(context, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  return result >= 0 && !state.fatal;
}

}  // namespace

std::optional<std::string> decodeJbig2(const std::string &encoded, QPDFObjectHandle parameters) {
  BoundedAllocator state{{allocate, release, reallocate}};
  Globals globals;
  QPDFObjectHandle globalsStream =
      parameters.isDictionary() ? parameters.getKey("/JBIG2Globals") : QPDFObjectHandle::newNull();
  if (globalsStream.isStream()) {
    std::optional<std::string> segments = decodeStandardFilters(globalsStream);
    if (!segments) return std::nullopt;
    Context reader = newContext(state, nullptr);
    if (!reader) return std::nullopt;
    const bool fed = feed(reader.get(), *segments, state);
    // The global context takes the reader over and frees it with itself.
    globals.reset(jbig2_make_global_ctx(reader.release()));
    if (!fed || !globals) return std::nullopt;
  }

  Context context = newContext(state, globals.get());
  if (!context || !feed(context.get(), encoded, state)) return std::nullopt;
  // An embedded page often has no end-of-page segment: its data's end is.
  jbig2_complete_page(context.get());
  if (state.fatal) return std::nullopt;
  Page page(context.get(), jbig2_page_out(context.get()));
  const Jbig2Image *image = page.get();
  if (!image || !image->data) return std::nullopt;
  const std::uint64_t size = std::uint64_t{image->stride} * image->height;
  if (size > kMaxDecodedBytes || image->stride != (std::uint64_t{image->width} + 7) / 8) return std::nullopt;
  // JBIG2 has 1 for black; the samples have 0, as DeviceGray does.
  std::string samples(reinterpret_cast<const char *>(image->data), static_cast<std::size_t>(size));
  for (char &byte : samples) byte = static_cast<char>(~byte);
  return samples;
}

}  // namespace quartz
