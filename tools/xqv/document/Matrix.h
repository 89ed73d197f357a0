// A transformation as PDF writes one: [a b c d e f], x' = a x + c y + e,
// y' = b x + d y + f.
#pragma once

namespace xqv_tool {

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // This transformation followed by `outer` (cm prepends its matrix so).
  Matrix then(const Matrix &o) const {
    return {a * o.a + b * o.c,       a * o.b + b * o.d,       c * o.a + d * o.c,
            c * o.b + d * o.d,       e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
  }
};

}  // namespace xqv_tool
