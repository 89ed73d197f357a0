// Core Foundation strings (UTF-16 inside) and the test's reading of them.
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "Boundary.h"
#include "CFObjects.h"
#include "Normalization.h"
#include "TextCodec.h"

using namespace fake;

namespace {

// The count must not be negative, since it is cast to an unsigned size for reserve. A null pointer
// is acceptable only with a count of 0, when the loop does not run.
std::u16string fromUniChars(const UniChar* chars, CFIndex count) {
  std::u16string text;
  text.reserve(static_cast<size_t>(count));
  // Callers may hand units at an odd address (a host string's text starts at
  // its buffer's second byte), so they are copied, not loaded in place.
  for (CFIndex i = 0; i < count; ++i) {
    UniChar unit;
    // The pointer is stepped in bytes, two for each unit: unit 3 is read from bytes 6 and 7.
    std::memcpy(&unit, reinterpret_cast<const unsigned char*>(chars) + 2 * i, sizeof unit);
    text += static_cast<char16_t>(unit);
  }
  return text;
}

}  // namespace

namespace fake {

// Reads the registry without going through boundary, so this adds no call to the log and throws on
// a bad reference instead of answering an empty text. The text returned is a copy, which stays
// valid after the string is released.
std::u16string text(CFStringRef string) {
  const Handle* handle = model().registry.handle(string);
  if (!handle || handle->kind != Kind::CFString || !handle->entity->alive)
    throw std::invalid_argument("fake::text: " + label(string) + " is no live string");
  return static_cast<CFStringObject*>(handle->entity)->text;
}

}  // namespace fake

// New: the caller releases it.
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding) {
  return boundary("CFStringCreateWithCString", CFStringRef{}, {ref(alloc), cText(cStr), num(encoding)},
                  [&](Model& m) -> CFStringRef {
                    if (!cStr) return nullptr;
                    auto decoded = codec::decode(cStr, encoding);
                    // When decode gives no text, the answer is null and no object is made.
                    return decoded ? newString(m.registry, std::move(*decoded)).ref() : nullptr;
                  });
}

// New: the caller releases it.
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars, CFIndex numChars) {
  return boundary("CFStringCreateWithCharacters", CFStringRef{}, {ref(alloc), address(chars), num(numChars)},
                  [&](Model& m) -> CFStringRef {
                    // A null pointer with a count of 0 makes an empty string; with a positive
                    // count it is refused before anything is read.
                    if (numChars < 0 || (!chars && numChars > 0)) return nullptr;
                    return newString(m.registry, fromUniChars(chars, numChars)).ref();
                  });
}

// New: the caller releases it.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const uint8_t* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation) {
  return boundary("CFStringCreateWithBytes", CFStringRef{},
                  {ref(alloc), address(bytes), num(numBytes), num(encoding), flag(isExternalRepresentation)},
                  [&](Model& m) -> CFStringRef {
                    // A negative count has to be refused before the cast below, which would turn
                    // -1 into an enormous size.
                    if (numBytes < 0 || (!bytes && numBytes > 0)) return nullptr;
                    // The view carries its own length, so the bytes need no terminator and a zero
                    // byte among them does not end the text. The isExternalRepresentation flag is
                    // logged but does not affect the decoding.
                    std::string_view view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(numBytes));
                    auto decoded = codec::decode(view, encoding);
                    return decoded ? newString(m.registry, std::move(*decoded)).ref() : nullptr;
                  });
}

// New: the caller releases it. maxLength is not enforced.
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef alloc, CFIndex maxLength, CFStringRef theString) {
  return boundary("CFStringCreateMutableCopy", CFMutableStringRef{}, {ref(alloc), num(maxLength), ref(theString)},
                  [&](Model& m) -> CFMutableStringRef {
                    auto* s = m.registry.find<CFStringObject>(theString, Kind::CFString);
                    if (!s) return nullptr;
                    // The copy holds its own text, so normalizing it later leaves the original
                    // unchanged. The original may itself be mutable or not.
                    auto copy = newString(m.registry, s->text, true).ref();
                    // ref() answers a pointer to const, so the const is cast away before the
                    // pointer is turned into the mutable reference type.
                    return reinterpret_cast<CFMutableStringRef>(const_cast<__CFString*>(copy));
                  });
}

void CFStringNormalize(CFMutableStringRef theString, CFStringNormalizationForm theForm) {
  boundary("CFStringNormalize", {ref(theString), num(theForm)}, [&](Model& m) {
    auto* s = m.registry.find<CFStringObject>(theString, Kind::CFString);
    if (!s) return;
    // An immutable string is reported to the registry as misuse and keeps its text.
    if (!s->isMutable) {
      m.registry.misuse(s->label() + " normalized, but it is not mutable");
      return;
    }
    // FormKD takes the same path as FormD, and the remaining forms share the composing path.
    bool decompose = theForm == kCFStringNormalizationFormD || theForm == kCFStringNormalizationFormKD;
    // Composition starts from decomposed text, so that input arriving composed, decomposed or
    // mixed goes through the same two steps.
    s->text = decompose ? decomposed(s->text) : composed(decomposed(s->text));
  });
}

CFIndex CFStringGetLength(CFStringRef theString) {
  return boundary("CFStringGetLength", CFIndex{0}, {ref(theString)}, [&](Model& m) {
    auto* s = m.registry.find<CFStringObject>(theString, Kind::CFString);
    // Counts UTF-16 units, not characters: one character outside the Basic Multilingual Plane
    // counts as 2.
    return s ? static_cast<CFIndex>(s->text.size()) : CFIndex{0};
  });
}

UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex idx) {
  return boundary("CFStringGetCharacterAtIndex", UniChar{0}, {ref(theString), num(idx)}, [&](Model& m) {
    auto* s = m.registry.find<CFStringObject>(theString, Kind::CFString);
    // The sign is tested before the cast, so a negative index cannot pass as a large one. Outside
    // the text the answer is 0, which a caller cannot tell from a real zero unit.
    bool inside = s && idx >= 0 && static_cast<size_t>(idx) < s->text.size();
    return inside ? static_cast<UniChar>(s->text[static_cast<size_t>(idx)]) : UniChar{0};
  });
}

void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar* buffer) {
  boundary("CFStringGetCharacters", {ref(theString), fake::range(range), address(buffer)},
           [&](Model& m) {
             auto* s = m.registry.find<CFStringObject>(theString, Kind::CFString);
             if (!s || !buffer || range.location < 0 || range.length < 0) return;
             size_t from = static_cast<size_t>(range.location), count = static_cast<size_t>(range.length);
             // Comparing with the remainder avoids an overflow in from + count, and the first test
             // keeps the subtraction from wrapping. With 5 units and location 3, a length of 2
             // passes and a length of 3 does not. A range that lies partly outside copies nothing
             // at all.
             if (from > s->text.size() || count > s->text.size() - from) return;
             // No terminator is written; the buffer needs room for exactly range.length units.
             for (size_t i = 0; i < count; ++i) buffer[i] = static_cast<UniChar>(s->text[from + i]);
           });
}

Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
  return boundary("CFStringGetCString", Boolean{false},
                  {ref(theString), address(buffer), num(bufferSize), num(encoding)}, [&](Model& m) -> Boolean {
                    auto* s = m.registry.find<CFStringObject>(theString, Kind::CFString);
                    if (!s || !buffer || bufferSize <= 0) return false;
                    auto encoded = codec::encode(s->text, encoding);
                    // The size is measured in encoded bytes plus one for the terminator: 4 bytes
                    // of text need a bufferSize of at least 5. When it does not fit, the buffer is
                    // left untouched rather than filled with a shortened text.
                    if (!encoded || encoded->size() + 1 > static_cast<size_t>(bufferSize)) return false;
                    encoded->copy(buffer, encoded->size());
                    buffer[encoded->size()] = '\0';
                    return true;
                  });
}
