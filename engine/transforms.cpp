// The lattice transforms: every matrix entry and every partial sum is stored
// as a single, the arithmetic between them runs in extended precision.
#include "engine/transforms.h"

#include <cmath>

namespace {

long double LatticeAngle() { return static_cast<long double>(State.Lattice.gamma) * DegToRad; }

}  // namespace

Matrix2 LatticeMatrix() {
  const long double g = LatticeAngle();
  const long double b = State.Lattice.b;
  return Matrix2{State.Lattice.a, static_cast<float>(-b * std::cos(g)), 0.0f,
                 static_cast<float>(b * std::sin(g))};
}

Matrix2 MirroredInverseLattice() {
  const long double g = LatticeAngle();
  const long double a = State.Lattice.a;
  const long double b = State.Lattice.b;
  const long double sinG = std::sin(g);
  return Matrix2{static_cast<float>(1.0L / a), static_cast<float>(-std::cos(g) / (sinG * a)), 0.0f,
                 static_cast<float>(-1.0L / (sinG * b))};
}

Vec2 MultiplyTermByTerm(const Matrix2& m, Vec2 u) {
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
  return State.Lattice.a == 0.0f || State.Lattice.b == 0.0f || std::sin(LatticeAngle()) == 0.0L;
}
