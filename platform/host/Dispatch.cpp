#include "Dispatch.h"

#include "Host.h"

namespace host {
namespace {

// Each step is its own function: inlining the whole tree of signatures makes
// the optimiser's work grow without bound.
template <class R, class... A>
__attribute__((noinline)) R callWith(void *fn, const Slot *slot, size_t left, A... args) {
  if constexpr (sizeof...(A) < kMaxArgs) {
    if (left > 0) {
      if (slot->isDouble) return callWith<R, A..., double>(fn, slot + 1, left - 1, args..., slot->number);
      return callWith<R, A..., uint32_t>(fn, slot + 1, left - 1, args..., slot->word);
    }
  }
  return reinterpret_cast<R (*)(A...)>(fn)(args...);
}

}  // namespace

Result invoke(void *fn, const Slot *slots, size_t count, Returns returns) {
  if (count > kMaxArgs) throw Error("a call with more than " + std::to_string(kMaxArgs) + " arguments");
  Result r;
  switch (returns) {
    case Returns::Nothing: callWith<void>(fn, slots, count); break;
    case Returns::Word: r.word = callWith<uint32_t>(fn, slots, count); break;
    case Returns::Byte: r.byte = callWith<uint8_t>(fn, slots, count); break;
    case Returns::Double: r.number = callWith<double>(fn, slots, count); break;
  }
  return r;
}

}  // namespace host
