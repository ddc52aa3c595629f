// Candidate isometries are the whole-number matrices with entries -1..1 that
// keep the lattice's products (its Gram matrix): for a reduced basis they are
// all of them. A reflection M composed with a translation t squares to the
// translation (I + M) t = s a along its axis a; it is a mirror (up to whole
// cells) when s is a multiple of what (I + M) makes of whole cells, and a
// glide when it is an odd multiple of half that.
#include "recognition/symmetryscores.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

double Dot(PixelVector a, PixelVector b) { return a.x * b.x + a.y * b.y; }

// The rotation order of a proper isometry from its trace.
int OrderOf(const WholeMatrix& m) {
  switch (m.Trace()) {
    case -2:
      return 2;
    case -1:
      return 3;
    case 0:
      return 4;
    case 1:
      return 6;
    default:
      return 1;
  }
}

// The best score over the translations t whose square (I + M) t = s a has s
// (in units of 1 / n) in the given class modulo the given period.
double BestWhere(const std::vector<float>& map, int n, const WholeMatrix& m, int a1, int a2,
                 int residue, int period) {
  const int big = std::abs(a1) >= std::abs(a2) ? 1 : 2;
  double best = -1;
  for (int b = 0; b < n; ++b) {
    for (int a = 0; a < n; ++a) {
      // (I + M) (a, b) = k (a1, a2) with k whole; s = k / n.
      const long k = big == 1
                         ? (static_cast<long>(1 + m.m11) * a + static_cast<long>(m.m12) * b) / a1
                         : (static_cast<long>(m.m21) * a + static_cast<long>(1 + m.m22) * b) / a2;
      if (((k % (static_cast<long>(period) * n)) + static_cast<long>(period) * n) %
              (static_cast<long>(period) * n) ==
          static_cast<long>(residue) * n) {
        best = std::max(best, static_cast<double>(map[static_cast<size_t>(b) * n + a]));
      }
    }
  }
  return best;
}

ReflectionAxis AxisOf(const WholeMatrix& m, const FoundLattice& lattice, CellCorrelation& c) {
  ReflectionAxis axis{m, m.m12, 1 - m.m11, false, false, -1, -1};
  if (axis.a1 == 0 && axis.a2 == 0) {
    axis.a1 = 1 + m.m11;
    axis.a2 = m.m21;
  }
  const int common = std::gcd(std::abs(axis.a1), std::abs(axis.a2));
  axis.a1 /= common;
  axis.a2 /= common;
  if (axis.a1 < 0 || (axis.a1 == 0 && axis.a2 < 0)) {
    axis.a1 = -axis.a1;
    axis.a2 = -axis.a2;
  }
  // What (I + M) makes of whole cells: all multiples of a, or the even ones.
  const int made = std::gcd(std::gcd(std::abs(1 + m.m11), std::abs(m.m12)),
                            std::gcd(std::abs(m.m21), std::abs(1 + m.m22)));
  axis.centred = made == 1;
  const PixelVector along{axis.a1 * lattice.t1.x + axis.a2 * lattice.t2.x,
                          axis.a1 * lattice.t1.y + axis.a2 * lattice.t2.y};
  axis.shortest = Dot(along, along) <= Dot(lattice.t1, lattice.t1) * (1 + 2 * ShapeTolerance);
  const std::vector<float>& map = c.Map(m);
  if (axis.centred) {
    axis.mirror = axis.glide = BestWhere(map, c.Samples(), m, axis.a1, axis.a2, 0, 1);
  } else {
    axis.mirror = BestWhere(map, c.Samples(), m, axis.a1, axis.a2, 0, 2);
    axis.glide = BestWhere(map, c.Samples(), m, axis.a1, axis.a2, 1, 2);
  }
  return axis;
}

std::string ShapeOf(const SymmetryScores& scores) {
  if (scores.allows[6]) {
    return "hexagonal";
  }
  if (scores.allows[4]) {
    return "square";
  }
  if (scores.axes.empty()) {
    return "oblique";
  }
  return scores.axes.front().centred ? "centred rectangular" : "rectangular";
}

}  // namespace

bool IsIsometry(const WholeMatrix& m, const FoundLattice& lattice) {
  const double g11 = Dot(lattice.t1, lattice.t1);
  const double g12 = Dot(lattice.t1, lattice.t2);
  const double g22 = Dot(lattice.t2, lattice.t2);
  // M^T G M against G.
  const double h11 = m.m11 * (g11 * m.m11 + g12 * m.m21) + m.m21 * (g12 * m.m11 + g22 * m.m21);
  const double h12 = m.m11 * (g11 * m.m12 + g12 * m.m22) + m.m21 * (g12 * m.m12 + g22 * m.m22);
  const double h22 = m.m12 * (g11 * m.m12 + g12 * m.m22) + m.m22 * (g12 * m.m12 + g22 * m.m22);
  const double worst = std::max({std::fabs(h11 - g11), std::fabs(h12 - g12), std::fabs(h22 - g22)});
  return std::abs(m.Determinant()) == 1 && worst <= ShapeTolerance * g11;
}

std::vector<WholeMatrix> LatticeIsometries(const FoundLattice& lattice) {
  std::vector<WholeMatrix> found;
  for (int code = 0; code < 81; ++code) {
    const WholeMatrix m{code % 3 - 1, code / 3 % 3 - 1, code / 9 % 3 - 1, code / 27 % 3 - 1};
    const bool identity = m.m11 == 1 && m.m22 == 1 && m.m12 == 0 && m.m21 == 0;
    const bool finite = m.Determinant() == 1 || m.Trace() == 0;
    if (!identity && finite && IsIsometry(m, lattice)) {
      found.push_back(m);
    }
  }
  return found;
}

SymmetryScores ScoreSymmetries(const FoundLattice& lattice, CellCorrelation& correlation) {
  SymmetryScores scores;
  for (const WholeMatrix& m : LatticeIsometries(lattice)) {
    if (m.Determinant() == 1) {
      const int order = OrderOf(m);
      const std::vector<float>& map = correlation.Map(m);
      const double best = *std::max_element(map.begin(), map.end());
      scores.rotation[order] = scores.allows[order] ? std::max(scores.rotation[order], best) : best;
      scores.allows[order] = true;
    } else {
      scores.axes.push_back(AxisOf(m, lattice, correlation));
    }
  }
  scores.shape = ShapeOf(scores);
  return scores;
}
