// The lattice transforms: every matrix entry and every partial sum is stored
// as a single, the arithmetic between them runs in extended precision.
#include "engine/transforms.h"

#include <cmath>
#include <limits>

namespace {

long double LatticeAngle(const LatticeParams& lattice) {
  return static_cast<long double>(lattice.gamma) * DegToRad;
}

// Where long double is IEEE quad (WebAssembly) its arithmetic is done in
// software, and the dots' transforms spent most of a rendering there. A
// product of two singles is exact in a double, and a double's sum with its
// error term is the exact sum, so the rounding to a single that the quad sum
// gives can be had from doubles alone.
constexpr bool SoftwareLongDouble = std::numeric_limits<long double>::digits > 64;

// a + b rounded to a quad, then to a single. The double sum s rounds to the
// same single as the exact sum unless it lies exactly halfway between two
// singles: then the quad sum is s (and halves to even) unless the error term
// reaches beyond the quad's last bit, and otherwise leans to the error's side.
// (This and ExactProduct serve only where long double is software.)
[[maybe_unused]] float QuadSumToSingle(float a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  const double error = (a - (s - bPart)) + (b - bPart);
  const float nearest = static_cast<float>(s);
  if (error == 0 || !std::isfinite(s) || nearest == s) {
    return nearest;
  }
  const float other = std::nextafter(nearest, s > nearest ? INFINITY : -INFINITY);
  const bool halfway = (static_cast<double>(nearest) + other) / 2 == s;
  const int quadBits = std::numeric_limits<long double>::digits;
  if (!halfway || std::fabs(error) <= std::ldexp(1.0, std::ilogb(s) - quadBits)) {
    return nearest;
  }
  return (error > 0) == (other > nearest) ? other : nearest;
}

[[maybe_unused]] float ExactProduct(float a, float b) {
  return static_cast<float>(static_cast<double>(a) * b);
}

}  // namespace

Matrix2 LatticeMatrix() { return LatticeMatrixOf(State.Lattice); }

Matrix2 LatticeMatrixOf(const LatticeParams& lattice) {
  const long double g = LatticeAngle(lattice);
  const long double b = lattice.b;
  return Matrix2{lattice.a, static_cast<float>(-b * std::cos(g)), 0.0f,
                 static_cast<float>(b * std::sin(g))};
}

Matrix2 MirroredInverseLattice() {
  const long double g = LatticeAngle(State.Lattice);
  const long double a = State.Lattice.a;
  const long double b = State.Lattice.b;
  const long double sinG = std::sin(g);
  return Matrix2{static_cast<float>(1.0L / a), static_cast<float>(-std::cos(g) / (sinG * a)), 0.0f,
                 static_cast<float>(-1.0L / (sinG * b))};
}

Vec2 MultiplyTermByTerm(const Matrix2& m, Vec2 u) {
  if constexpr (SoftwareLongDouble) {
    return Vec2{QuadSumToSingle(ExactProduct(m.m11, u.v1), static_cast<double>(m.m12) * u.v2),
                QuadSumToSingle(ExactProduct(m.m21, u.v1), static_cast<double>(m.m22) * u.v2)};
  }
  Vec2 r;
  r.v1 = static_cast<float>(static_cast<long double>(m.m11) * u.v1);
  r.v1 = static_cast<float>(r.v1 + static_cast<long double>(m.m12) * u.v2);
  r.v2 = static_cast<float>(static_cast<long double>(m.m21) * u.v1);
  r.v2 = static_cast<float>(r.v2 + static_cast<long double>(m.m22) * u.v2);
  return r;
}

Vec2 CellToScreenWith(const Matrix2& lattice, Vec2 u) {
  return CellToScreenAt(lattice, State.Render.GridFactor, u);
}

Vec2 CellToScreenAt(const Matrix2& lattice, float gridFactor, Vec2 u) {
  const long double factor = gridFactor;
  Vec2 s = MultiplyTermByTerm(lattice, u);
  s.v1 = static_cast<float>(s.v1 * factor);
  s.v2 = static_cast<float>(s.v2 * factor);
  return s;
}

Vec2 MotifToCellWith(const Matrix2& mirroredInverse, Vec2 m) {
  const long double factor = State.Render.GridFactor;
  m.v1 = static_cast<float>(static_cast<long double>(m.v1) / 100 * factor);
  m.v2 = static_cast<float>(static_cast<long double>(m.v2) / 100 * factor);
  return MultiplyTermByTerm(mirroredInverse, m);
}

Vec2 CellToMirroredPlaneWith(const Matrix2& lattice, Vec2 u) {
  Vec2 c = MultiplyTermByTerm(lattice, u);
  c.v2 = -c.v2;
  return c;
}

Vec2 CellToScreen(Vec2 u) { return CellToScreenWith(LatticeMatrix(), u); }

Vec2 MotifToCell(Vec2 m) { return MotifToCellWith(MirroredInverseLattice(), m); }

Vec2 CellToMirroredPlane(Vec2 u) { return CellToMirroredPlaneWith(LatticeMatrix(), u); }

bool LatticeIsDegenerate() {
  return State.Lattice.a == 0.0f || State.Lattice.b == 0.0f ||
         std::sin(LatticeAngle(State.Lattice)) == 0.0L;
}
