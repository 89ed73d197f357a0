// A small JSON reader for checking xqv's output: strict RFC 8259 syntax (a
// document xqv writes must parse here without leniency), numbers as doubles,
// strings as UTF-8, object members in their written order.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace xqv_test {

struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Json {
 public:
  enum class Kind { Null, Boolean, Number, String, Array, Object };

  // Throws JsonError with the byte offset of the first fault. Nesting a million
  // levels deep parses and is destroyed without recursion (copies do recurse).
  static Json parse(const std::string &text);

  Json() = default;
  Json(const Json &) = default;
  Json(Json &&) noexcept = default;
  Json &operator=(const Json &) = default;
  Json &operator=(Json &&) noexcept = default;
  ~Json();

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool boolean() const;
  double number() const;
  const std::string &string() const;
  const std::vector<Json> &items() const;
  const std::vector<std::pair<std::string, Json>> &members() const;

  // The member named key; throws JsonError when this is no object or has none.
  const Json &operator[](const std::string &key) const;
  const Json &operator[](size_t index) const;
  bool has(const std::string &key) const;

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  bool boolean_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;
};

}  // namespace xqv_test
