// A program that stops: what went wrong. The interpreter adds the line.
#pragma once

#include <stdexcept>
#include <string>

namespace basic {

struct RuntimeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace basic
