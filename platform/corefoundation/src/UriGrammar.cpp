/*
 * Checks text against the URI reference grammar of RFC 3986 and resolves a reference against a
 * base. Both entry points go through parse, which cuts the text into its parts and tests the
 * characters of each with the small predicates, so malformed text stops there. resolveReference
 * then picks parts from the two parsed references, removes dot segments from the path where the
 * RFC asks for it, and joins the result with recompose. Percent escapes are checked but not
 * decoded.
 */
#include "UriGrammar.h"

#include <cstring>
#include <vector>

namespace cf::rfc3986 {

namespace {

bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// strchr finds the terminator too, so NUL passes this test and the next one; allOf refuses it
// before calling them.
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || std::strchr("-._~", c) != nullptr; }
bool isSubDelim(char c) { return std::strchr("!$&'()*+,;=", c) != nullptr; }

// Whether text holds only characters in extra, unreserved and sub-delimiter
// characters and well-formed percent escapes. NUL is never allowed.
bool allOf(const std::string &text, const char *extra) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both digits must exist: "%4" at the end of the text fails.
      if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
      i += 2;
    } else if (c == '\0' || !(isUnreserved(c) || isSubDelim(c) || std::strchr(extra, c) != nullptr)) {
      return false;
    }
  }
  return true;
}

bool isScheme(const std::string &s) {
  if (s.empty() || !isAlpha(s[0])) return false;
  for (char c : s)
    if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return false;
  return true;
}

bool isIpv4(const std::string &s) {
  size_t pos = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (pos >= s.size() || s[pos] != '.') return false;
      ++pos;
    }
    const size_t start = pos;
    while (pos < s.size() && isDigit(s[pos]) && pos - start < 3) ++pos;
    const std::string octet = s.substr(start, pos - start);
    if (octet.empty() || (octet.size() > 1 && octet[0] == '0') || std::stoi(octet) > 255) return false;
  }
  return pos == s.size();
}

bool isIpv6(const std::string &s) {
  // Groups of 1 to 4 hex digits split by ':', one "::" at most standing for
  // one group or more, and a dotted IPv4 address as the last two groups.
  const size_t gap = s.find("::");
  // Searching from gap + 1 also catches overlapping pairs, so ":::" is refused.
  if (gap != std::string::npos && s.find("::", gap + 1) != std::string::npos) return false;
  // Counts the groups of one side of the "::". An empty side has none, which is how "::1" and
  // "1::" pass.
  auto groups = [](const std::string &part, bool ipv4Allowed, int &count) {
    count = 0;
    if (part.empty()) return true;
    size_t start = 0;
    while (true) {
      const size_t colon = part.find(':', start);
      const std::string group = part.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      if (colon == std::string::npos && ipv4Allowed && group.find('.') != std::string::npos) {
        if (!isIpv4(group)) return false;
        // A dotted address fills 32 bits, the room of two 16-bit groups.
        count += 2;
        return true;
      }
      if (group.empty() || group.size() > 4) return false;
      for (char c : group)
        if (!isHex(c)) return false;
      ++count;
      if (colon == std::string::npos) return true;
      start = colon + 1;
    }
  };
  int head = 0, tail = 0;
  if (gap == std::string::npos) return groups(s, true, head) && head == 8;
  if (!groups(s.substr(0, gap), false, head) || !groups(s.substr(gap + 2), true, tail)) return false;
  // At most seven, since "::" stands for at least one group.
  return head + tail <= 7;
}

bool isHost(const std::string &host) {
  if (!host.empty() && host[0] == '[') {
    if (host.back() != ']') return false;
    const std::string inside = host.substr(1, host.size() - 2);
    if (!inside.empty() && (inside[0] == 'v' || inside[0] == 'V')) {
      const size_t dot = inside.find('.');
      // The dot at index 2 or later leaves room for at least one hex digit after the 'v', and
      // something must follow the dot.
      if (dot == std::string::npos || dot < 2 || dot + 1 == inside.size()) return false;
      for (size_t i = 1; i < dot; ++i)
        if (!isHex(inside[i])) return false;
      const std::string rest = inside.substr(dot + 1);
      // allOf accepts percent escapes, which this form does not permit, so '%' is ruled out
      // separately.
      return rest.find('%') == std::string::npos && allOf(rest, ":");
    }
    return isIpv6(inside);
  }
  return allOf(host, "");
}

bool isAuthority(const std::string &authority) {
  std::string rest = authority;
  // Splits at the first '@'. A second one ends up in the host, where it is not allowed.
  const size_t at = rest.find('@');
  if (at != std::string::npos) {
    if (!allOf(rest.substr(0, at), ":")) return false;
    rest = rest.substr(at + 1);
  }
  // The port follows the last ':' outside an IP literal.
  const size_t close = rest.rfind(']');
  const size_t colon = rest.rfind(':');
  std::string host = rest;
  if (colon != std::string::npos && (close == std::string::npos || colon > close)) {
    // An empty port is accepted: "host:" passes. In "[::1]:80" the ']' is at 4 and the last ':' at
    // 5, so the port is 80; in "[::1]" the colons lie inside the brackets and there is none.
    for (size_t i = colon + 1; i < rest.size(); ++i)
      if (!isDigit(rest[i])) return false;
    host = rest.substr(0, colon);
  }
  return isHost(host);
}

// A reference's five parts (RFC 3986, 5.2.2); an undefined part differs from an empty one.
struct Reference {
  std::optional<std::string> scheme, authority, query, fragment;
  std::string path;
};

// Cuts from the end inwards, and the order matters: a fragment may hold '?', so '#' is looked for
// first. "a#b?c" has the fragment "b?c" and no query.
std::optional<Reference> parse(const std::string &text) {
  Reference r;
  std::string rest = text;
  const size_t hash = rest.find('#');
  if (hash != std::string::npos) {
    r.fragment = rest.substr(hash + 1);
    rest.resize(hash);
    if (!allOf(*r.fragment, ":@/?")) return std::nullopt;
  }
  const size_t question = rest.find('?');
  if (question != std::string::npos) {
    r.query = rest.substr(question + 1);
    rest.resize(question);
    if (!allOf(*r.query, ":@/?")) return std::nullopt;
  }
  const size_t colon = rest.find(':');
  // A colon after the first '/' belongs to the path, as in "a/b:c". With no '/' at all find gives
  // npos, which is greater than any position, so "mailto:x" still has a scheme.
  if (colon != std::string::npos && rest.find('/') > colon && isScheme(rest.substr(0, colon))) {
    r.scheme = rest.substr(0, colon);
    rest = rest.substr(colon + 1);
  }
  if (rest.compare(0, 2, "//") == 0) {
    const size_t slash = rest.find('/', 2);
    r.authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    if (!isAuthority(*r.authority)) return std::nullopt;
  }
  if (!allOf(rest, ":@/")) return std::nullopt;
  // Without a scheme, a first segment with ':' would read as one.
  if (!r.scheme && !r.authority && rest.substr(0, rest.find('/')).find(':') != std::string::npos) return std::nullopt;
  r.path = rest;
  return r;
}

// RFC 3986, 5.2.4.
std::string removeDotSegments(std::string input) {
  std::string output;
  while (!input.empty()) {
    if (input.compare(0, 3, "../") == 0) {
      input.erase(0, 3);
    } else if (input.compare(0, 2, "./") == 0) {
      input.erase(0, 2);
    } else if (input.compare(0, 3, "/./") == 0) {
      input.erase(0, 2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.compare(0, 4, "/../") == 0 || input == "/..") {
      input = input.size() == 3 ? std::string("/") : input.substr(3);
      const size_t last = output.rfind('/');
      // With nothing left to take back output stays empty, so "/../g" becomes "/g".
      output.resize(last == std::string::npos ? 0 : last);
    } else if (input == "." || input == "..") {
      input.clear();
    } else {
      // The search skips a leading slash; otherwise it would find that slash, move nothing and
      // loop forever.
      const size_t next = input.find('/', input[0] == '/' ? 1 : 0);
      output += input.substr(0, next);
      input = next == std::string::npos ? std::string() : input.substr(next);
    }
  }
  return output;
}

// Tests whether a part is defined, not whether it is empty, so "a?" keeps its question mark.
std::string recompose(const Reference &r) {
  std::string text;
  if (r.scheme) text += *r.scheme + ":";
  if (r.authority) text += "//" + *r.authority;
  text += r.path;
  if (r.query) text += "?" + *r.query;
  if (r.fragment) text += "#" + *r.fragment;
  return text;
}

}  // namespace

bool isUriReference(const std::string &text) { return parse(text).has_value(); }

std::optional<std::string> resolveReference(const std::string &reference, const std::string &base) {
  const std::optional<Reference> r = parse(reference), b = parse(base);
  // A base without a scheme is itself relative and cannot anchor anything.
  if (!r || !b || !b->scheme) return std::nullopt;
  Reference t;
  if (r->scheme) {
    t = *r;
    t.path = removeDotSegments(r->path);
  } else {
    if (r->authority) {
      t.authority = r->authority;
      t.path = removeDotSegments(r->path);
      t.query = r->query;
    } else {
      if (r->path.empty()) {
        t.path = b->path;
        t.query = r->query ? r->query : b->query;
      } else {
        if (r->path[0] == '/') {
          t.path = removeDotSegments(r->path);
        } else {
          // Merge (5.2.3).
          std::string merged;
          if (b->authority && b->path.empty()) {
            merged = "/" + r->path;
          } else {
            const size_t last = b->path.rfind('/');
            // Drops what follows the base's last slash: "c" against the path "/a/b" gives "/a/c".
            merged = (last == std::string::npos ? std::string() : b->path.substr(0, last + 1)) + r->path;
          }
          t.path = removeDotSegments(merged);
        }
        t.query = r->query;
      }
      t.authority = b->authority;
    }
    t.scheme = b->scheme;
  }
  // The base's fragment is never inherited.
  t.fragment = r->fragment;
  return recompose(t);
}

}  // namespace cf::rfc3986
