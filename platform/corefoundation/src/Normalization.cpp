/*
 * Puts UTF-16 text into one of the four Unicode normalisation forms by way of UTF-8. normalize
 * splits the text at lone surrogates, and normalizeRun converts each stretch between them to
 * UTF-8, maps it with utf8proc and converts it back. An unknown form is answered with nullopt,
 * while failures inside a run are thrown.
 */
#include "Normalization.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <utf8proc.h>

#include "Utf8.h"

namespace cf {

namespace {

// COMPAT is what separates the K forms: with it the ligature U+FB01 becomes "fi", without it the
// ligature stays. COMPOSE joins what DECOMPOSE leaves apart, such as e and U+0301 into U+00E9.
std::optional<utf8proc_option_t> optionsFor(int form) {
  // No UTF8PROC_NULLTERM: the length counts, so U+0000 inside the text survives.
  switch (form) {
    case kCFStringNormalizationFormD: return utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE);
    case kCFStringNormalizationFormKD:
      return utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT);
    case kCFStringNormalizationFormC: return utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
    case kCFStringNormalizationFormKC:
      return utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT);
  }
  return std::nullopt;
}

// A run without lone surrogates, so its UTF-8 form always exists.
std::u16string normalizeRun(const std::u16string &run, utf8proc_option_t options) {
  // Runs are empty when the text starts or ends with a lone surrogate or has two in a row.
  if (run.empty()) return run;
  std::optional<std::string> utf8 = unicode::utf16ToUtf8(run);
  if (!utf8) throw std::logic_error("run holds a lone surrogate");
  utf8proc_uint8_t *mapped = nullptr;
  utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t *>(utf8->data()),
                                         utf8proc_ssize_t(utf8->size()), &mapped, options);
  // utf8proc allocates the result with malloc, so it is freed with free. Ownership is taken before
  // the checks below, which may throw.
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(mapped, &std::free);
  if (length < 0) {
    if (length == UTF8PROC_ERROR_NOMEM) throw std::bad_alloc();
    throw std::runtime_error(utf8proc_errmsg(length));
  }
  std::optional<std::u16string> units =
      unicode::utf8ToUtf16(std::string_view(reinterpret_cast<const char *>(mapped), size_t(length)));
  if (!units) throw std::runtime_error("normalised text is not UTF-8");
  return *units;
}

// A high surrogate needs a low one right after it, a low one a high one right before it. The two
// tests mirror each other, so a valid pair lands in the same run. In D800 DC00 DC00 only the last
// unit is lone.
bool isLoneSurrogate(const std::u16string &units, size_t i) {
  char16_t u = units[i];
  if (u >= 0xD800 && u <= 0xDBFF) return i + 1 == units.size() || !(units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF);
  if (u >= 0xDC00 && u <= 0xDFFF) return i == 0 || !(units[i - 1] >= 0xD800 && units[i - 1] <= 0xDBFF);
  return false;
}

}  // namespace

std::optional<std::u16string> normalize(const std::u16string &units, int form) {
  std::optional<utf8proc_option_t> options = optionsFor(form);
  if (!options) return std::nullopt;
  std::u16string out, run;
  for (size_t i = 0; i < units.size(); ++i) {
    if (isLoneSurrogate(units, i)) {
      // The run goes out before the surrogate to keep the order. Characters do not combine across
      // it: e, D800, U+0301 stays three units even in form C.
      out += normalizeRun(run, *options);
      run.clear();
      out.push_back(units[i]);
    } else {
      run.push_back(units[i]);
    }
  }
  // The text after the last lone surrogate, or all of it when there is none, is still waiting in
  // run.
  out += normalizeRun(run, *options);
  return out;
}

}  // namespace cf
