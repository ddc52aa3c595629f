// With x the lattice coordinates of the picture and u the entry's, x = P u + c.
// An operation u -> n u + t of the entry is then x -> M x + tau with
// M = P n P^-1 and tau = P t + (I - M) c; the median cell's correlation says
// how well the picture keeps it.
#include "recognition/placement.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/groupdb.h"

namespace {

struct EntryOperation {
  int n11, n12, n21, n22;
  double t1, t2;
};

struct Basis {
  int p11, p12, p21, p22;
  int Determinant() const { return p11 * p22 - p12 * p21; }
};

// An operation of the picture's lattice for each of the entry's; false when
// one is not a whole-number isometry of it, or a translation is not a whole
// cell's.
struct Conjugated {
  WholeMatrix m;
  double tau1, tau2;  // P t
};
bool Conjugate(const Basis& p, const std::vector<EntryOperation>& ops, const FoundLattice& lattice,
               std::vector<Conjugated>& out) {
  const int d = p.Determinant();
  out.clear();
  for (const EntryOperation& op : ops) {
    // P n adj(P), divided by det P.
    const int a11 = p.p11 * op.n11 + p.p12 * op.n21, a12 = p.p11 * op.n12 + p.p12 * op.n22;
    const int a21 = p.p21 * op.n11 + p.p22 * op.n21, a22 = p.p21 * op.n12 + p.p22 * op.n22;
    const int k[4] = {a11 * p.p22 - a12 * p.p21, -a11 * p.p12 + a12 * p.p11,
                      a21 * p.p22 - a22 * p.p21, -a21 * p.p12 + a22 * p.p11};
    for (const int v : k) {
      if (v % d != 0) {
        return false;
      }
    }
    const WholeMatrix m{k[0] / d, k[1] / d, k[2] / d, k[3] / d};
    const double tau1 = p.p11 * op.t1 + p.p12 * op.t2;
    const double tau2 = p.p21 * op.t1 + p.p22 * op.t2;
    const bool identity = m.m11 == 1 && m.m22 == 1 && m.m12 == 0 && m.m21 == 0;
    if (identity) {
      if (std::fabs(tau1 - std::round(tau1)) > 1e-3 || std::fabs(tau2 - std::round(tau2)) > 1e-3) {
        return false;
      }
      continue;
    }
    if (!IsIsometry(m, lattice)) {
      return false;
    }
    out.push_back({m, tau1, tau2});
  }
  return true;
}

std::vector<EntryOperation> EntryOperations(const SymmetryAnalysis& analysis) {
  std::vector<EntryOperation> ops;
  for (const OperationWords& words : analysis.operations) {
    SymOp op;
    ParseSymOp(words.line, op);
    ops.push_back({static_cast<int>(std::lround(op.m11)), static_cast<int>(std::lround(op.m12)),
                   static_cast<int>(std::lround(op.m21)), static_cast<int>(std::lround(op.m22)),
                   op.t1, op.t2});
  }
  return ops;
}

// The best origin c for the operations, on the cell's samples; its score.
double BestOrigin(CellCorrelation& correlation, const std::vector<Conjugated>& ops, double& c1,
                  double& c2) {
  const int n = correlation.Samples();
  double best = -2;
  for (int b = 0; b < n; ++b) {
    for (int a = 0; a < n; ++a) {
      const double x = double(a) / n, y = double(b) / n;
      double weakest = 1;
      for (const Conjugated& op : ops) {
        const double tau1 = op.tau1 + x - (op.m.m11 * x + op.m.m12 * y);
        const double tau2 = op.tau2 + y - (op.m.m21 * x + op.m.m22 * y);
        weakest = std::min(weakest, correlation.At(op.m, tau1, tau2));
        if (weakest <= best) {
          break;
        }
      }
      if (weakest > best) {
        best = weakest;
        c1 = x;
        c2 = y;
      }
    }
  }
  return best;
}

}  // namespace

bool PlaceGroup(const Identification& id, const SymmetryAnalysis& analysis,
                ElementPlacement& placement) {
  if (!analysis.isGroup || !id.correlation) {
    return false;
  }
  const std::vector<EntryOperation> ops = EntryOperations(analysis);
  const int index = static_cast<int>(analysis.centrings.size()) + 1;
  const FoundLattice& l = id.workLattice;
  bool placed = false;
  std::vector<Conjugated> conjugated;
  for (int code = 0; code < 625; ++code) {
    const Basis p{code % 5 - 2, code / 5 % 5 - 2, code / 25 % 5 - 2, code / 125 % 5 - 2};
    if (std::abs(p.Determinant()) != index || !Conjugate(p, ops, l, conjugated)) {
      continue;
    }
    double c1 = 0, c2 = 0;
    const double score = BestOrigin(*id.correlation, conjugated, c1, c2);
    if (placed && score <= placement.score) {
      continue;
    }
    placed = true;
    const double f = id.reduction;
    const double half = (f - 1) / 2;
    // The pixel of u: f T (P u + c) + half.
    placement.m11 = f * (l.t1.x * p.p11 + l.t2.x * p.p21);
    placement.m12 = f * (l.t1.x * p.p12 + l.t2.x * p.p22);
    placement.m21 = f * (l.t1.y * p.p11 + l.t2.y * p.p21);
    placement.m22 = f * (l.t1.y * p.p12 + l.t2.y * p.p22);
    placement.origin = {f * (l.t1.x * c1 + l.t2.x * c2) + half,
                        f * (l.t1.y * c1 + l.t2.y * c2) + half};
    placement.score = score;
  }
  return placed;
}
