// Calling a plugin function with the C signature its declaration implies.
// Without libffi: every argument is either a 32-bit word (integers, booleans,
// references, addresses) or a double, so the signature is a short sequence of
// the two, and a template expands every sequence up to kMaxArgs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

constexpr size_t kMaxArgs = 6;

// No default member values: a call's array of slots is filled as far as it
// is used, and setting the rest would cost every call.
struct Slot {
  bool isDouble;
  uint32_t word;
  double number;
  static Slot ofWord(uint32_t w) { return {false, w, 0}; }
  static Slot ofDouble(double d) { return {true, 0, d}; }
};

enum class Returns { Nothing, Word, Byte, Double };

struct Result {
  uint32_t word = 0;
  uint8_t byte = 0;
  double number = 0;
};

// fn must have exactly the signature the slots and the result describe. The
// slots are a plain array: a call allocates nothing of its own.
Result invoke(void *fn, const Slot *slots, size_t count, Returns returns);

}  // namespace host
