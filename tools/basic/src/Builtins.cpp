/*
 * Runs the language's built-in functions, found by name through one constant table that also gives
 * each function's argument range and whether it can be called on a string. A call arrives as a
 * list of Values; the argument helpers check each one's kind and raise TypeMismatchException with
 * the function's name, then the result goes back as a new Value. Text functions come in pairs, one
 * counting characters by the string's encoding and a B form counting bytes. Functions whose
 * results can grow large work out the size and check it against a bound before allocating. Nothing
 * is remembered between calls.
 */
#include "Builtins.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "Encodings.h"
#include "Format.h"
#include "RuntimeError.h"
#include "Text.h"

namespace basic {
namespace {

using Args = std::vector<Value>;

// ---- arguments

std::string ordinal(size_t i) { return "argument " + std::to_string(i + 1); }

// Indexes the list without a bounds check, as the other argument helpers do, so the minimum count
// in kBuiltins must hold before a function runs, and an optional argument must be guarded by
// a.size(). The result refers into the argument list and is good only while that list lives.
const Value &stringArg(const Args &a, size_t i, const char *fn) {
  if (a[i].kind != ValueKind::String)
    throw RuntimeError("TypeMismatchException", std::string(fn) + " takes a String as " + ordinal(i) + ", not " + a[i].describe());
  return a[i];
}

double numberArg(const Args &a, size_t i, const char *fn) {
  if (!a[i].isNumber())
    throw RuntimeError("TypeMismatchException", std::string(fn) + " takes a number as " + ordinal(i) + ", not " + a[i].describe());
  return a[i].toDouble();
}

int32_t integerArg(const Args &a, size_t i, const char *fn) {
  if (a[i].kind == ValueKind::Integer) return a[i].integer;
  return truncateToInteger(numberArg(a, i, fn));
}

bool booleanArg(const Args &a, size_t i, const char *fn) {
  if (a[i].kind != ValueKind::Boolean)
    throw RuntimeError("TypeMismatchException", std::string(fn) + " takes a Boolean as " + ordinal(i) + ", not " + a[i].describe());
  return a[i].boolean;
}

// Gives the array itself, not a copy, so the reference is good only as long as something, such as
// the argument list, holds the array.
const ArrayData &arrayArg(const Args &a, size_t i, const char *fn) {
  if (a[i].kind != ValueKind::Array)
    throw RuntimeError("TypeMismatchException", std::string(fn) + " takes an array as " + ordinal(i) + ", not " + a[i].describe());
  return *a[i].array;
}

// For results cut or mapped from s: the bytes are new, but they must still be read in the encoding
// s had.
Value sameEncoding(const Value &s, std::string bytes) { return Value::ofString(std::move(bytes), s.encoding); }

// A negative count means none. Cast directly, -1 would become the largest size_t and select the
// whole string instead.
size_t count(int32_t n) { return n < 0 ? 0 : static_cast<size_t>(n); }

// ---- conversions

Value Str(host::Host &, const Args &a) {
  // A String is returned whole because textOf gives only its bytes, which would lose its encoding.
  return a[0].kind == ValueKind::String ? a[0] : Value::ofString(textOf(a[0], "Str"));
}

// The number the text starts with, as the host language reads it: blanks, then
// &h/&o/&b digits, or a decimal number; 0 when there is none.
double parseNumber(const std::string &s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i + 1 < s.size() && s[i] == '&') {
    const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 1])));
    const int base = k == 'h' ? 16 : k == 'o' ? 8 : k == 'b' ? 2 : 0;
    // Another letter after the & leaves base 0 and falls through to the decimal scan, which finds
    // no digits there and answers 0.
    if (base) {
      const unsigned long long v = std::strtoull(s.c_str() + i + 2, nullptr, base);
      // Goes through 32 bits so that the top bit becomes the sign: &hFF gives 255, and &hFFFFFFFF
      // gives -1.
      return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
  }
  size_t end = i;
  if (end < s.size() && (s[end] == '+' || s[end] == '-')) ++end;
  // Marks the place after the sign, so the test below can tell a number from a bare sign or point.
  const size_t digits = end;
  while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
  if (end < s.size() && s[end] == '.') {
    ++end;
    while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
  }
  // No digit was found: the scan either stopped where it began or passed only a point, as in "-"
  // or "-.". For "5" the scan also moves one place, so the character has to be looked at too; ".5"
  // moves two and is accepted.
  if (end == digits || (end == digits + 1 && s[digits] == '.')) return 0;
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    size_t e = end + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    // The exponent counts only when a digit follows it, so "12e3" gives 12000 while "12e" and
    // "12e+" both give 12.
    if (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) {
      while (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) ++e;
      end = e;
    }
  }
  // Only the scanned part is handed to strtod, which by itself would also accept forms such as
  // "0x10", "inf" and "nan". Here "0x10" stops after its first digit and gives 0.
  return std::strtod(s.substr(i, end - i).c_str(), nullptr);
}

Value Val(host::Host &, const Args &a) { return Value::ofDouble(parseNumber(stringArg(a, 0, "Val").text)); }

// Writes v in base 2 to the power of bits, lowest digit first, each put in front of the one
// before. With bits 3, 64 gives 0, then 8 gives 0, then 1 gives 1: "100". The digit string has 16
// entries, so bits may be at most 4.
std::string inBase(uint32_t v, int bits) {
  // The loop below makes no digit for zero and would answer an empty string.
  if (!v) return "0";
  std::string out;
  const uint32_t mask = (1u << bits) - 1;
  for (; v; v >>= bits) out.insert(out.begin(), "0123456789ABCDEF"[v & mask]);
  return out;
}

Value Hex(host::Host &, const Args &a) { return Value::ofString(hex(static_cast<uint32_t>(integerArg(a, 0, "Hex")))); }
Value Oct(host::Host &, const Args &a) { return Value::ofString(inBase(static_cast<uint32_t>(integerArg(a, 0, "Oct")), 3)); }
// The cast to unsigned makes a negative number show its 32-bit pattern, so Bin(-1) is 32 ones; it
// also makes the shift in inBase bring in zeros, so that its loop ends.
Value Bin(host::Host &, const Args &a) { return Value::ofString(inBase(static_cast<uint32_t>(integerArg(a, 0, "Bin")), 1)); }

Value Format(host::Host &, const Args &a) {
  return Value::ofString(formatPattern(numberArg(a, 0, "Format"), stringArg(a, 1, "Format").text));
}

// ---- characters

Value Len(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "Len");
  return Value::ofInteger(static_cast<int32_t>(text::length(s.text, s.encoding)));
}
Value LenB(host::Host &, const Args &a) {
  return Value::ofInteger(static_cast<int32_t>(stringArg(a, 0, "LenB").text.size()));
}

Value Left(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "Left");
  return sameEncoding(s, text::slice(s.text, s.encoding, 0, count(integerArg(a, 1, "Left"))));
}
Value LeftB(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "LeftB");
  return sameEncoding(s, s.text.substr(0, count(integerArg(a, 1, "LeftB"))));
}

Value Right(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "Right");
  const size_t n = count(integerArg(a, 1, "Right")), total = text::length(s.text, s.encoding);
  // Without the test, asking for more characters than there are would wrap the unsigned
  // subtraction. For "hello" and 2, the slice starts at 5 - 2 = 3 and gives "lo".
  return sameEncoding(s, text::slice(s.text, s.encoding, n >= total ? 0 : total - n, n));
}
Value RightB(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "RightB");
  const size_t n = count(integerArg(a, 1, "RightB"));
  return sameEncoding(s, n >= s.text.size() ? s.text : s.text.substr(s.text.size() - n));
}

// Mid(s, start[, length]): start counts from 1.
Value Mid(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "Mid");
  const int32_t start = integerArg(a, 1, "Mid");
  // A start below 1 is moved to the first character without shortening the length, so Mid("abcde",
  // 0, 2) gives "ab", while Mid("abcde", 2, 3) starts at offset 1 and gives "bcd".
  const size_t from = start < 1 ? 0 : static_cast<size_t>(start) - 1;
  // With no length given, the byte count serves as one that reaches the end, since a character
  // takes at least one byte.
  const size_t n = a.size() > 2 ? count(integerArg(a, 2, "Mid")) : s.text.size();
  return sameEncoding(s, text::slice(s.text, s.encoding, from, n));
}
Value MidB(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "MidB");
  const int32_t start = integerArg(a, 1, "MidB");
  const size_t from = start < 1 ? 0 : static_cast<size_t>(start) - 1;
  const size_t n = a.size() > 2 ? count(integerArg(a, 2, "MidB")) : s.text.size();
  // substr throws std::out_of_range for a position past the end, so a start beyond the text is
  // answered here with an empty string. A length that runs over the end needs no test, as substr
  // shortens it.
  return sameEncoding(s, from >= s.text.size() ? std::string() : s.text.substr(from, n));
}

// InStr([start,] s, find): the 1-based position of find, 0 when absent; letters folded.
Value findIn(const Args &a, const char *fn, bool bytes) {
  size_t first = 0;
  int32_t start = 1;
  // The optional start comes first, not last, so its presence moves both strings one place along.
  if (a.size() == 3) {
    start = integerArg(a, 0, fn);
    first = 1;
  }
  const Value &s = stringArg(a, first, fn);
  const Value &needle = stringArg(a, first + 1, fn);
  // An empty find counts as absent. A start below 1 has to be turned away before start - 1 is cast
  // to an unsigned size.
  if (needle.text.empty() || start < 1) return Value::ofInteger(0);
  const size_t from = bytes ? static_cast<size_t>(start) - 1 : text::offsetOf(s.text, s.encoding, static_cast<size_t>(start) - 1);
  if (from > s.text.size()) return Value::ofInteger(0);
  const size_t at = text::find(s.text, needle.text, from, !bytes);
  if (at == text::kNotFound) return Value::ofInteger(0);
  // For InStr(3, "banana", "an") the search begins at offset 2, finds the text at offset 3 and
  // answers 4.
  return Value::ofInteger(static_cast<int32_t>((bytes ? at : text::indexOf(s.text, s.encoding, at)) + 1));
}
Value InStr(host::Host &, const Args &a) { return findIn(a, "InStr", false); }
Value InStrB(host::Host &, const Args &a) { return findIn(a, "InStrB", true); }

Value Chr(host::Host &, const Args &a) {
  return Value::ofString(text::utf8(static_cast<uint32_t>(integerArg(a, 0, "Chr"))));
}
Value ChrB(host::Host &, const Args &a) {
  // Only the low eight bits are used, so 321 gives the same byte as 65. One raw byte need not be
  // valid text, hence the unknown encoding.
  return Value::ofString(std::string(1, static_cast<char>(integerArg(a, 0, "ChrB") & 0xFF)), host::kEncodingUnknown);
}
Value Asc(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "Asc");
  return Value::ofInteger(static_cast<int32_t>(text::firstCode(s.text, s.encoding)));
}
Value AscB(host::Host &, const Args &a) {
  const std::string &s = stringArg(a, 0, "AscB").text;
  // Read as unsigned, so bytes from 128 up give 128 to 255 where a signed char would give
  // negatives. An empty string gives 0.
  return Value::ofInteger(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

Value EncodeHex(host::Host &, const Args &a) {
  const std::string &s = stringArg(a, 0, "EncodeHex").text;
  const bool spaces = a.size() > 1 && booleanArg(a, 1, "EncodeHex");
  static const char kDigits[] = "0123456789ABCDEF";
  // Each byte takes two digits, plus a space between neighbours: 3 bytes with spaces make 3 * 3 -
  // 1 = 8 characters. Empty input is handled apart because 0 - 1 would wrap to a huge size.
  checkStringSize("EncodeHex", s.empty() ? 0 : uint64_t(s.size()) * (spaces ? 3 : 2) - (spaces ? 1 : 0));
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (spaces && i) out += ' ';
    out += kDigits[static_cast<unsigned char>(s[i]) >> 4];
    out += kDigits[static_cast<unsigned char>(s[i]) & 15];
  }
  return Value::ofString(out);
}

Value DecodeHex(host::Host &, const Args &a) {
  const std::string &s = stringArg(a, 0, "DecodeHex").text;
  std::string out;
  // Holds the high digit while its partner is awaited; -1 means none is held, since 0 is a valid
  // digit.
  int pending = -1;
  for (char c : s) {
    // Other characters are skipped even between the two digits of a byte, so "4A", "4 A" and "4-A"
    // each give the byte 4 * 16 + 10 = 74. A last digit without a partner gives no byte.
    if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
    const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    if (pending < 0) {
      pending = v;
    } else {
      out += static_cast<char>(pending * 16 + v);
      pending = -1;
    }
  }
  return Value::ofString(out, host::kEncodingUnknown);
}

// ---- text

Value Uppercase(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "Uppercase");
  return sameEncoding(s, text::mapCase(s.text, s.encoding, text::Case::Upper));
}
Value Lowercase(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "Lowercase");
  return sameEncoding(s, text::mapCase(s.text, s.encoding, text::Case::Lower));
}
Value Titlecase(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "Titlecase");
  return sameEncoding(s, text::mapCase(s.text, s.encoding, text::Case::Title));
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Moves both ends inward over blank bytes. The right end stops at b, so a text made only of blanks
// gives an empty string rather than a negative length.
Value trimmed(const Args &a, const char *fn, bool left, bool right) {
  const Value &s = stringArg(a, 0, fn);
  size_t b = 0, e = s.text.size();
  while (left && b < e && blank(s.text[b])) ++b;
  while (right && e > b && blank(s.text[e - 1])) --e;
  return sameEncoding(s, s.text.substr(b, e - b));
}
Value Trim(host::Host &, const Args &a) { return trimmed(a, "Trim", true, true); }
Value LTrim(host::Host &, const Args &a) { return trimmed(a, "LTrim", true, false); }
Value RTrim(host::Host &, const Args &a) { return trimmed(a, "RTrim", false, true); }

// The result's size is known before it is made, and held to the bound first.
Value replaced(const Args &a, const char *fn, bool all) {
  const Value &s = stringArg(a, 0, fn);
  const std::string &find = stringArg(a, 1, fn).text;
  const Value &with = stringArg(a, 2, fn);
  if (find.empty()) return s;
  uint64_t hits = 0;
  // The visitor's answer says whether to go on, so with all false the count stops at one.
  text::eachFound(s.text, find, [&](size_t) { return ++hits, all; });
  // Replacing both "-" in "a-b-c" by "--" gives 5 - 2 + 4 = 7 bytes. The subtraction cannot wrap
  // as long as hits do not overlap, since together they are then no longer than the text.
  checkStringSize(fn, s.text.size() - hits * find.size() + hits * with.text.size());
  std::string out;
  out.reserve(static_cast<size_t>(s.text.size() - hits * find.size() + hits * with.text.size()));
  size_t from = 0;
  text::eachFound(s.text, find, [&](size_t hit) {
    out.append(s.text, from, hit - from);
    out += with.text;
    from = hit + find.size();
    return all;
  });
  // Copies what follows the last hit, or the whole text when there was none.
  out.append(s.text, from, std::string::npos);
  return Value::ofString(out, text::joinedEncoding(s.text, s.encoding, with.text, with.encoding));
}
Value Replace(host::Host &, const Args &a) { return replaced(a, "Replace", false); }
Value ReplaceAll(host::Host &, const Args &a) { return replaced(a, "ReplaceAll", true); }

// Each field of s between separators, as its byte offsets, to visit(begin,
// end) in order until it answers false; none is copied, so counting the
// fields of a large text takes no memory. No fields in "", and the whole
// text is one field when the separator is "".
template <class Visit>
void eachField(const std::string &s, const std::string &separator, Visit &&visit) {
  if (s.empty()) return;
  size_t at = 0;
  // Remembers whether the visitor stopped early; without it the tail would still be visited after
  // the visitor had answered false.
  bool more = true;
  text::eachFound(s, separator, [&](size_t hit) {
    more = visit(at, hit);
    at = hit + separator.size();
    return more;
  });
  // The last field has no separator after it. In "a," this visits an empty second field, so a text
  // with n separators has n + 1 fields.
  if (more) visit(at, s.size());
}

size_t fieldCount(const std::string &s, const std::string &separator) {
  size_t n = 0;
  eachField(s, separator, [&n](size_t, size_t) { return ++n, true; });
  return n;
}

Value NthField(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "NthField");
  const std::string &separator = stringArg(a, 1, "NthField").text;
  const int32_t n = integerArg(a, 2, "NthField");
  std::string field;
  int32_t seen = 0;
  eachField(s.text, separator, [&](size_t begin, size_t end) {
    // Fields before the wanted one are passed over, and the walk stops at the first that is not.
    // An n below 1 stops at field one without matching it, and an n past the last field never
    // matches; both give an empty string.
    if (++seen < n) return true;
    if (seen == n) field = s.text.substr(begin, end - begin);
    return false;
  });
  return sameEncoding(s, field);
}
Value CountFields(host::Host &, const Args &a) {
  const std::string &s = stringArg(a, 0, "CountFields").text;
  return Value::ofInteger(static_cast<int32_t>(fieldCount(s, stringArg(a, 1, "CountFields").text)));
}

// The array's length is known before it is made, and held to the bound first.
Value Split(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "Split");
  const std::string separator = a.size() > 1 ? stringArg(a, 1, "Split").text : " ";
  // An empty separator splits into characters, so the length is the element count; otherwise it is
  // the number of fields. An empty text gives an array with no elements, not one empty string.
  const size_t n = separator.empty() ? text::length(s.text, s.encoding) : fieldCount(s.text, separator);
  if (n > kMaxArrayElements)
    throw RuntimeError("Split makes an array of " + std::to_string(n) + " elements; an array holds at most " +
                       std::to_string(kMaxArrayElements));
  auto array = std::make_shared<ArrayData>();
  array->element = DataType::of(BaseType::String);
  array->items.reserve(n);
  if (separator.empty()) {
    // Walks character by character, since one may take several bytes: each element runs from at to
    // the next character's offset, and n bounds the loop.
    for (size_t at = text::offsetOf(s.text, s.encoding, 0), i = 0; i < n; ++i) {
      const size_t next = text::nextOffset(s.text, s.encoding, at);
      array->items.push_back(sameEncoding(s, s.text.substr(at, next - at)));
      at = next;
    }
  } else {
    eachField(s.text, separator, [&](size_t begin, size_t end) {
      array->items.push_back(sameEncoding(s, s.text.substr(begin, end - begin)));
      return true;
    });
  }
  return Value::ofArray(array);
}

Value Join(host::Host &, const Args &a) {
  const ArrayData &array = arrayArg(a, 0, "Join");
  if (array.element.base != BaseType::String) throw RuntimeError("TypeMismatchException", "Join takes a String array, not a " + a[0].describe());
  const Value separator = a.size() > 1 ? stringArg(a, 1, "Join") : Value::ofString(" ");
  uint64_t bytes = 0;
  // A separator is counted before each element but the first: "a" and "bc" joined by "," need 1 +
  // 2 + 1 = 4 bytes.
  for (size_t i = 0; i < array.items.size(); ++i) bytes += array.items[i].text.size() + (i ? separator.text.size() : 0);
  checkStringSize("Join", bytes);
  Value out = Value::ofString("");
  out.text.reserve(static_cast<size_t>(bytes));
  auto append = [&out](const Value &part) {
    // The encoding must be worked out before the bytes are added, because it depends on the text
    // joined so far as well as on the new part.
    out.encoding = text::joinedEncoding(out.text, out.encoding, part.text, part.encoding);
    out.text += part.text;
  };
  for (size_t i = 0; i < array.items.size(); ++i) {
    if (i) append(separator);
    append(array.items[i]);
  }
  return out;
}

Value StrComp(host::Host &, const Args &a) {
  const std::string &x = stringArg(a, 0, "StrComp").text, &y = stringArg(a, 1, "StrComp").text;
  const int32_t mode = integerArg(a, 2, "StrComp");
  // Mode 0 compares byte by byte; every other mode compares with letters folded. The sign alone is
  // kept below, as compare may answer any positive or negative number.
  const int c = mode == 0 ? x.compare(y) : text::compareFolded(x, y);
  return Value::ofInteger(c < 0 ? -1 : c > 0 ? 1 : 0);
}

Value DefineEncoding(host::Host &, const Args &a) {
  // Only the label changes and the bytes stay as they are, whereas ConvertEncoding rewrites the
  // bytes for the new encoding.
  return Value::ofString(stringArg(a, 0, "DefineEncoding").text,
                         static_cast<uint32_t>(integerArg(a, 1, "DefineEncoding")));
}
// ConvertEncoding(s, Encodings.X): the same text in another encoding.
Value ConvertEncoding(host::Host &, const Args &a) {
  const Value &s = stringArg(a, 0, "ConvertEncoding");
  const uint32_t to = static_cast<uint32_t>(integerArg(a, 1, "ConvertEncoding"));
  return Value::ofString(encodings::convert(s.text, s.encoding, to), to);
}

Value Encoding(host::Host &, const Args &a) {
  // The inverse of the cast in DefineEncoding, so an encoding read here can be passed back there
  // unchanged.
  return Value::ofInteger(static_cast<int32_t>(stringArg(a, 0, "Encoding").encoding));
}

// Space(n): n blanks; none for n below 1.
Value Space(host::Host &, const Args &a) {
  const int32_t n = integerArg(a, 0, "Space");
  if (n < 1) return Value::ofString("");
  checkStringSize("Space", static_cast<uint64_t>(n));
  return Value::ofString(std::string(static_cast<size_t>(n), ' '));
}

// ---- numbers

Value Abs(host::Host &, const Args &a) { return Value::ofDouble(std::fabs(numberArg(a, 0, "Abs"))); }
// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3.
Value Round(host::Host &, const Args &a) { return Value::ofDouble(std::round(numberArg(a, 0, "Round"))); }
Value Floor(host::Host &, const Args &a) { return Value::ofDouble(std::floor(numberArg(a, 0, "Floor"))); }
Value Ceil(host::Host &, const Args &a) { return Value::ofDouble(std::ceil(numberArg(a, 0, "Ceil"))); }
Value Sqrt(host::Host &, const Args &a) { return Value::ofDouble(std::sqrt(numberArg(a, 0, "Sqrt"))); }
Value Pow(host::Host &, const Args &a) {
  return Value::ofDouble(std::pow(numberArg(a, 0, "Pow"), numberArg(a, 1, "Pow")));
}
Value Max(host::Host &, const Args &a) {
  return Value::ofDouble(std::fmax(numberArg(a, 0, "Max"), numberArg(a, 1, "Max")));
}
Value Min(host::Host &, const Args &a) {
  return Value::ofDouble(std::fmin(numberArg(a, 0, "Min"), numberArg(a, 1, "Min")));
}

// RGB(red, green, blue): a Color, the Integer &hRRGGBB; each part 0 to 255.
Value RGB(host::Host &, const Args &a) {
  int32_t v = 0;
  for (size_t i = 0; i < 3; ++i) {
    const int32_t part = integerArg(a, i, "RGB");
    if (part < 0 || part > 255)
      throw RuntimeError("RGB takes parts from 0 to 255, and " + ordinal(i) + " is " + std::to_string(part));
    // Earlier parts move up eight bits to make room: 255, 128, 0 gives 255, then 65408, then
    // 16744448, which is &hFF8000. The range check above keeps a part from spilling into its
    // neighbour.
    v = v << 8 | part;
  }
  return Value::ofInteger(v);
}

// ---- time

// The time since the machine started, as REALbasic counts it: Microseconds
// a Double, Ticks in sixtieths of a second.
double sinceStart() {
  struct timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  // Seconds and nanoseconds are both brought to microseconds: 2 s and 500000 ns give 2000500. The
  // monotonic clock does not jump when the system time is set, so differences between two readings
  // hold.
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}
Value Microseconds(host::Host &, const Args &) { return Value::ofDouble(sinceStart()); }
Value Ticks(host::Host &, const Args &) {
  // Masked to 31 bits so the count is never negative; it starts again from 0 after 2^31 ticks,
  // about 414 days. One second is 1000000 * 60 / 1e6 = 60 ticks.
  return Value::ofInteger(static_cast<int32_t>(static_cast<int64_t>(sinceStart() * 60 / 1e6) & 0x7FFFFFFF));
}

// ---- arrays

Value Ubound(host::Host &, const Args &a) {
  // The last index, not the length: 3 elements give 2 and an empty array gives -1. The size is
  // made signed before 1 is taken off.
  return Value::ofInteger(static_cast<int32_t>(arrayArg(a, 0, "Ubound").items.size()) - 1);
}

// ---- the host's objects

Value GetFolderItem(host::Host &host, const Args &a) {
  return Value::ofObject(host.folderItem(stringArg(a, 0, "GetFolderItem").text));
}

// NewPicture(width, height[, depth]): the host's pictures are 32 bits deep.
// As REALbasic's pictures, which have no transparency, a new one is white.
Value NewPicture(host::Host &host, const Args &a) {
  const int32_t w = integerArg(a, 0, "NewPicture"), h = integerArg(a, 1, "NewPicture");
  if (a.size() > 2 && integerArg(a, 2, "NewPicture") != 32)
    throw RuntimeError("UnsupportedFormatException", "NewPicture makes pictures of depth 32, not " + std::to_string(integerArg(a, 2, "NewPicture")));
  host::Value picture = host.picture(w, h);
  // Filled before the program gets the picture, so it never sees the pixels as the host made them.
  host::Host::fill(picture, 0xFFFFFFFF);
  return Value::ofObject(picture);
}

Value NewMemoryBlock(host::Host &host, const Args &a) {
  const int32_t n = integerArg(a, 0, "NewMemoryBlock");
  // Must come before the casts to size_t below, where a negative size would turn into a huge one.
  if (n < 0) throw RuntimeError("NewMemoryBlock of " + std::to_string(n) + " bytes");
  if (static_cast<size_t>(n) > kMaxStringBytes)
    throw RuntimeError("NewMemoryBlock of " + std::to_string(n) + " bytes; a MemoryBlock holds at most " +
                       std::to_string(kMaxStringBytes));
  return Value::ofObject(host.memoryBlock(std::string(static_cast<size_t>(n), '\0')));
}

// One row a built-in, by name.
const Builtin kBuiltins[] = {
    // name            min max function        s.Name()
    {"Abs",            1, 1, Abs,            false},
    {"Asc",            1, 1, Asc,            true},
    {"AscB",           1, 1, AscB,           true},
    {"Bin",            1, 1, Bin,            false},
    {"CDbl",           1, 1, Val,            true},
    {"Ceil",           1, 1, Ceil,           false},
    {"Chr",            1, 1, Chr,            false},
    {"ChrB",           1, 1, ChrB,           false},
    {"ConvertEncoding", 2, 2, ConvertEncoding, true},
    {"CountFields",    2, 2, CountFields,    true},
    {"CStr",           1, 1, Str,            false},
    {"DecodeHex",      1, 1, DecodeHex,      true},
    {"DefineEncoding", 2, 2, DefineEncoding, true},
    {"EncodeHex",      1, 2, EncodeHex,      true},
    {"Encoding",       1, 1, Encoding,       true},
    {"Floor",          1, 1, Floor,          false},
    {"Format",         2, 2, Format,         false},
    {"GetFolderItem",  1, 1, GetFolderItem,  false},
    {"Hex",            1, 1, Hex,            false},
    {"InStr",          2, 3, InStr,          true},
    {"InStrB",         2, 3, InStrB,         true},
    {"Join",           1, 2, Join,           false},
    {"Left",           2, 2, Left,           true},
    {"LeftB",          2, 2, LeftB,          true},
    {"Len",            1, 1, Len,            true},
    {"LenB",           1, 1, LenB,           true},
    {"Lowercase",      1, 1, Lowercase,      true},
    {"LTrim",          1, 1, LTrim,          true},
    {"Max",            2, 2, Max,            false},
    {"Microseconds",   0, 0, Microseconds,   false},
    {"Mid",            2, 3, Mid,            true},
    {"MidB",           2, 3, MidB,           true},
    {"Min",            2, 2, Min,            false},
    {"NewMemoryBlock", 1, 1, NewMemoryBlock, false},
    {"NewPicture",     2, 3, NewPicture,     false},
    {"NthField",       3, 3, NthField,       true},
    {"Oct",            1, 1, Oct,            false},
    {"Pow",            2, 2, Pow,            false},
    {"Replace",        3, 3, Replace,        true},
    {"RGB",            3, 3, RGB,            false},
    {"ReplaceAll",     3, 3, ReplaceAll,     true},
    {"Right",          2, 2, Right,          true},
    {"RightB",         2, 2, RightB,         true},
    {"Round",          1, 1, Round,          false},
    {"RTrim",          1, 1, RTrim,          true},
    {"Space",          1, 1, Space,          false},
    {"Split",          1, 2, Split,          true},
    {"Sqrt",           1, 1, Sqrt,           false},
    {"Str",            1, 1, Str,            false},
    {"StrComp",        3, 3, StrComp,        false},
    {"Ticks",          0, 0, Ticks,          false},
    {"Titlecase",      1, 1, Titlecase,      true},
    {"Trim",           1, 1, Trim,           true},
    {"Ubound",         1, 1, Ubound,         false},
    {"Uppercase",      1, 1, Uppercase,      true},
    {"Val",            1, 1, Val,            true},
};

}  // namespace

// Scans the table in order, ignoring case. Rows may share a function, as CDbl does with Val and
// CStr with Str; errors then carry the name written in the function, not the one the program used.
const Builtin *findBuiltin(const std::string &name) {
  for (const Builtin &b : kBuiltins)
    if (text::equalFolded(name, b.name)) return &b;
  return nullptr;
}

std::string textOf(const Value &v, const std::string &user) {
  switch (v.kind) {
    case ValueKind::Integer: return std::to_string(v.integer);
    case ValueKind::Double: return formatDouble(v.number);
    case ValueKind::Boolean: return v.boolean ? "True" : "False";
    case ValueKind::String: return v.text;
    default: break;
  }
  // Reached by the kinds that have no text form here, such as objects and arrays; user is the name
  // of the caller that the message starts with.
  throw RuntimeError("TypeMismatchException", user + " takes a String, a number or a Boolean, not " + v.describe());
}

}  // namespace basic
