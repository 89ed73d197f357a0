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

// Nearly every plugin function takes words only (an instance, integers,
// references, addresses): one direct call for each count, where the steps
// above pass every argument along once per argument.
template <class R>
R callWords(void *fn, const Slot *s, size_t count) {
  using W = uint32_t;
  switch (count) {
    case 0: return reinterpret_cast<R (*)()>(fn)();
    case 1: return reinterpret_cast<R (*)(W)>(fn)(s[0].word);
    case 2: return reinterpret_cast<R (*)(W, W)>(fn)(s[0].word, s[1].word);
    case 3: return reinterpret_cast<R (*)(W, W, W)>(fn)(s[0].word, s[1].word, s[2].word);
    case 4: return reinterpret_cast<R (*)(W, W, W, W)>(fn)(s[0].word, s[1].word, s[2].word, s[3].word);
    case 5: return reinterpret_cast<R (*)(W, W, W, W, W)>(fn)(s[0].word, s[1].word, s[2].word, s[3].word, s[4].word);
    default:
      static_assert(kMaxArgs == 6, "a case for every count of words");
      return reinterpret_cast<R (*)(W, W, W, W, W, W)>(fn)(s[0].word, s[1].word, s[2].word, s[3].word, s[4].word,
                                                           s[5].word);
  }
}

template <class R>
R call(void *fn, const Slot *slots, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (slots[i].isDouble) return callWith<R>(fn, slots, count);
  return callWords<R>(fn, slots, count);
}

}  // namespace

Result invoke(void *fn, const Slot *slots, size_t count, Returns returns) {
  if (count > kMaxArgs) throw Error("a call with more than " + std::to_string(kMaxArgs) + " arguments");
  Result r;
  switch (returns) {
    case Returns::Nothing: call<void>(fn, slots, count); break;
    case Returns::Word: r.word = call<uint32_t>(fn, slots, count); break;
    case Returns::Byte: r.byte = call<uint8_t>(fn, slots, count); break;
    case Returns::Double: r.number = call<double>(fn, slots, count); break;
  }
  return r;
}

}  // namespace host
