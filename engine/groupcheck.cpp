// The group entry check. Every operation is rebuilt as the affine map of the
// screen plane that the renderer applies (through the very transforms), then
// examined in lattice coordinates: isometry, lattice kept, identity, repeats,
// closure, and the wallpaper group type.
#include "engine/groupcheck.h"

#include <cmath>

#include "engine/groupdb.h"
#include "engine/transforms.h"

namespace {

using Real = long double;

// The data are singles: a few units in the seventh digit are noise.
constexpr Real Tolerance = 1e-3L;

struct Vector {
  Real x;
  Real y;
};

struct Matrix {
  Real a, b;  // first row
  Real c, d;  // second row
};

Vector Apply(const Matrix& m, Vector v) { return {m.a * v.x + m.b * v.y, m.c * v.x + m.d * v.y}; }
Matrix Compose(const Matrix& m, const Matrix& n) {
  return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c,
          m.c * n.b + m.d * n.d};
}
Real Determinant(const Matrix& m) { return m.a * m.d - m.b * m.c; }
Matrix Inverse(const Matrix& m) {
  const Real det = Determinant(m);
  return {m.d / det, -m.b / det, -m.c / det, m.a / det};
}
Vector Add(Vector v, Vector w) { return {v.x + w.x, v.y + w.y}; }

bool Near(Real value, Real target) { return std::fabs(value - target) < Tolerance; }
bool NearInteger(Real value) { return Near(value, std::round(value)); }
bool SameMatrix(const Matrix& m, const Matrix& n) {
  return Near(m.a, n.a) && Near(m.b, n.b) && Near(m.c, n.c) && Near(m.d, n.d);
}
// In cell coordinates: so the group does not depend on the cell's size.
bool IsZero(Vector v) { return Near(v.x, 0) && Near(v.y, 0); }
// Equal modulo whole cells.
bool SameTranslation(Vector t, Vector u) {
  return NearInteger(t.x - u.x) && NearInteger(t.y - u.y);
}
Real Fraction(Real value) { return value - std::floor(value); }

// One operation in lattice coordinates: x -> n x + t; its number in the entry.
struct CellOp {
  Matrix n;
  Vector t;
  int number = 0;
};

struct Analysis {
  Matrix lattice;  // the drawn axes as columns, in pixels per unit of grid factor
  Matrix gram;     // their dot products
  std::vector<CellOp> ops;
  std::vector<Vector> centrings;  // translations of the list besides whole cells
};

Vector Column(Vec2 v) { return {v.v1, v.v2}; }

// The screen map of operation k, as the renderer forms it from the stored
// singles: with a grid factor of 100 a motif unit is one pixel.
CellOp BuildOp(const SymOp& op, const Matrix& lattice, const Matrix& latticeInverse) {
  State.Render.GridFactor = 100.0f;
  const Matrix2 r{op.m11, op.m12, op.m21, op.m22};
  const auto screenImage = [&](Vec2 m) {
    return Column(CellToMirroredPlane(MultiplyTermByTerm(r, MotifToCell(m))));
  };
  const Vector c1 = screenImage(Vec2{1.0f, 0.0f});
  const Vector c2 = screenImage(Vec2{0.0f, 1.0f});
  const Matrix screen{c1.x, c2.x, c1.y, c2.y};
  State.Render.GridFactor = 1.0f;
  const Vector shift = Column(CellToScreen(Vec2{op.t1, op.t2}));
  return CellOp{Compose(latticeInverse, Compose(screen, lattice)), Apply(latticeInverse, shift)};
}

std::string OpName(int k) {
  return "operation " + std::to_string(k) + " (" + State.OpText[k] + ")";
}

int FindOp(const std::vector<CellOp>& ops, const Matrix& n, Vector t) {
  for (size_t k = 0; k < ops.size(); ++k) {
    if (SameMatrix(ops[k].n, n) && SameTranslation(ops[k].t, t)) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

// A whole number that an int holds: a nearly flat lattice can make a map of
// the screen's isometries take entries far beyond any lattice map's.
bool SmallInteger(Real value) { return std::fabs(value) <= (1 << 20) && NearInteger(value); }

CellOperation AsCellOperation(const CellOp& op) {
  return CellOperation{static_cast<int>(op.n.a),    static_cast<int>(op.n.b),
                       static_cast<int>(op.n.c),    static_cast<int>(op.n.d),
                       static_cast<double>(op.t.x), static_cast<double>(op.t.y)};
}

// Why the operation does not map the drawn lattice onto itself; empty when it does.
std::string Misfit(const CellOp& op, const Analysis& an, const Matrix& inverse) {
  const Matrix screen = Compose(an.lattice, Compose(op.n, inverse));
  const Matrix square = Compose(Matrix{screen.a, screen.c, screen.b, screen.d}, screen);
  if (!SameMatrix(square, Matrix{1, 0, 0, 1})) {
    return "distorts the motif: it is not an isometry";
  }
  if (!SmallInteger(op.n.a) || !SmallInteger(op.n.b) || !SmallInteger(op.n.c) ||
      !SmallInteger(op.n.d) || !Near(std::fabs(Determinant(op.n)), 1)) {
    return "does not map the lattice onto itself";
  }
  return "";
}

// Isometries that keep the drawn lattice; false (with faults) otherwise.
// Each operation is reported, a misfit with why it is one.
bool CheckEachOp(Analysis& an, GroupCheckReport& report) {
  bool good = true;
  const Matrix inverse = Inverse(an.lattice);
  for (int k = 1; k <= State.OpCount; ++k) {
    const CellOp op = BuildOp(State.Ops[k], an.lattice, inverse);
    const std::string misfit = Misfit(op, an, inverse);
    const CellOp whole{
        {std::round(op.n.a), std::round(op.n.b), std::round(op.n.c), std::round(op.n.d)}, op.t, k};
    report.misfits.push_back(misfit);
    report.operations.push_back(misfit.empty() ? AsCellOperation(whole) : CellOperation{});
    if (!misfit.empty()) {
      report.faults.push_back(OpName(k) + " " + misfit);
      good = false;
    }
    an.ops.push_back(whole);
  }
  return good;
}

void CheckIdentity(const Analysis& an, GroupCheckReport& report) {
  if (FindOp(an.ops, Matrix{1, 0, 0, 1}, Vector{0, 0}) < 0) {
    report.faults.push_back("the identity is missing");
  }
}

// Leaves each operation that repeats an earlier one modulo whole cells out of
// the analysis, naming it: the others still form a group.
void DropRepeats(Analysis& an, GroupCheckReport& report) {
  std::vector<CellOp> distinct;
  for (const CellOp& op : an.ops) {
    const int first = FindOp(distinct, op.n, op.t);
    if (first < 0) {
      distinct.push_back(op);
    } else {
      report.repeats.push_back(OpName(op.number) + " repeats " + OpName(distinct[first].number) +
                               " modulo whole cells");
      report.faults.push_back(report.repeats.back());
    }
  }
  an.ops = distinct;
}

bool CheckClosure(const Analysis& an, GroupCheckReport& report) {
  int missing = 0;
  std::string example;
  for (size_t k = 0; k < an.ops.size(); ++k) {
    for (size_t l = 0; l < an.ops.size(); ++l) {
      const Matrix n = Compose(an.ops[k].n, an.ops[l].n);
      const Vector t = Add(Apply(an.ops[k].n, an.ops[l].t), an.ops[k].t);
      if (FindOp(an.ops, n, t) < 0) {
        if (missing == 0) {
          example = OpName(an.ops[k].number) + " after " + OpName(an.ops[l].number);
        }
        ++missing;
      }
    }
  }
  if (missing > 0) {
    report.faults.push_back("not closed modulo whole cells: " + std::to_string(missing) +
                            (missing == 1 ? " product is" : " products are") +
                            " not in the list, the first " + example);
  }
  return missing == 0;
}

Real Length2(const Analysis& an, Vector v) {
  const Vector g = Apply(an.gram, v);
  return v.x * g.x + v.y * g.y;
}

// The rotation order of a proper lattice rotation, from its trace.
int RotationOrder(const Matrix& n) {
  const long trace = std::lround(n.a + n.d);
  switch (trace) {
    case 2:
      return 1;
    case 1:
      return 6;
    case 0:
      return 4;
    case -1:
      return 3;
    default:
      return 2;
  }
}

struct Reflection {
  bool mirror = false;  // some element of its class has fixed points
  bool glide = false;   // some element glides by half its axis' period
  Real period2 = 0;     // squared length of the shortest translation along the axis
};

// The translations of the list: whole cells and the centrings.
std::vector<Vector> ShortTranslations(const Analysis& an) {
  std::vector<Vector> result;
  for (int i = -3; i <= 3; ++i) {
    for (int j = -3; j <= 3; ++j) {
      result.push_back(Vector{static_cast<Real>(i), static_cast<Real>(j)});
      for (const Vector& c : an.centrings) {
        result.push_back(Vector{i + c.x, j + c.y});
      }
    }
  }
  return result;
}

Reflection Classify(const Analysis& an, const Matrix& n) {
  Reflection r;
  const Matrix half{(1 + n.a) / 2, n.b / 2, n.c / 2, (1 + n.d) / 2};  // projection onto the axis
  Vector period{0, 0};
  for (const Vector& u : ShortTranslations(an)) {
    const Vector image = Apply(n, u);
    const Real length2 = Length2(an, u);
    if (Near(image.x, u.x) && Near(image.y, u.y) && !IsZero(u) &&
        (r.period2 == 0 || length2 < r.period2)) {
      r.period2 = length2;
      period = u;
    }
  }
  if (r.period2 == 0) {
    return r;
  }
  // Along the axis, each element glides by a multiple of half the period.
  for (const CellOp& op : an.ops) {
    if (!SameMatrix(op.n, n)) {
      continue;
    }
    for (const Vector& u : ShortTranslations(an)) {
      const Vector along = Apply(half, Add(op.t, u));
      const Vector g = Apply(an.gram, period);
      const Real share = Fraction((along.x * g.x + along.y * g.y) / r.period2 + Tolerance / 2);
      if (share < Tolerance) {
        r.mirror = true;
      } else {
        r.glide = true;
      }
    }
  }
  return r;
}

std::string Identify(const Analysis& an) {
  int order = 1;
  std::vector<Reflection> reflections;
  std::vector<Matrix> seen;
  Real shortest2 = 0;
  for (const Vector& u : ShortTranslations(an)) {
    const Real length2 = Length2(an, u);
    if (!IsZero(u) && (shortest2 == 0 || length2 < shortest2)) {
      shortest2 = length2;
    }
  }
  for (const CellOp& op : an.ops) {
    bool known = false;
    for (const Matrix& m : seen) {
      known = known || SameMatrix(m, op.n);
    }
    if (known) {
      continue;
    }
    seen.push_back(op.n);
    if (Determinant(op.n) > 0) {
      const int o = RotationOrder(op.n);
      order = o > order ? o : order;
    } else {
      reflections.push_back(Classify(an, op.n));
    }
  }
  int withMirror = 0;
  bool anyGlide = false;
  for (const Reflection& r : reflections) {
    withMirror += r.mirror ? 1 : 0;
    anyGlide = anyGlide || r.glide;
  }
  const bool reflecting = !reflections.empty();
  const int classes = static_cast<int>(reflections.size());
  switch (order) {
    case 1:
      if (!reflecting) {
        return "p1";
      }
      return withMirror == 0 ? "pg" : (anyGlide ? "cm" : "pm");
    case 2:
      if (!reflecting) {
        return "p2";
      }
      if (withMirror == classes) {
        return anyGlide ? "c2mm" : "p2mm";
      }
      return withMirror == 0 ? "p2gg" : "p2mg";
    case 4:
      if (!reflecting) {
        return "p4";
      }
      return withMirror == classes ? "p4mm" : "p4gm";
    case 3:
      if (!reflecting) {
        return "p3";
      }
      // Mirrors along the shortest translations, or across them.
      return Near(reflections.front().period2 / shortest2, 1) ? "p31m" : "p3m1";
    default:
      return reflecting ? "p6mm" : "p6";
  }
}

void Examine(GroupCheckReport& report) {
  if (LatticeIsDegenerate() || !(State.Lattice.a > 0 && State.Lattice.b > 0)) {
    report.faults.push_back("the lattice spans no cells");
    report.misfits.assign(State.OpCount, "not examined: the lattice spans no cells");
    report.operations.assign(State.OpCount, CellOperation{});
    return;
  }
  State.Render.GridFactor = 1.0f;
  Analysis an;
  const Vector e1 = Column(CellToScreen(Vec2{1.0f, 0.0f}));
  const Vector e2 = Column(CellToScreen(Vec2{0.0f, 1.0f}));
  an.lattice = Matrix{e1.x, e2.x, e1.y, e2.y};
  an.gram = Matrix{e1.x * e1.x + e1.y * e1.y, e1.x * e2.x + e1.y * e2.y, 0, 0};
  an.gram.c = an.gram.b;
  an.gram.d = e2.x * e2.x + e2.y * e2.y;
  if (!CheckEachOp(an, report)) {
    return;
  }
  CheckIdentity(an, report);
  DropRepeats(an, report);
  if (!CheckClosure(an, report) || report.faults.size() > report.repeats.size()) {
    return;
  }
  for (const CellOp& op : an.ops) {
    if (SameMatrix(op.n, Matrix{1, 0, 0, 1}) && !SameTranslation(op.t, Vector{0, 0})) {
      an.centrings.push_back(Vector{Fraction(op.t.x), Fraction(op.t.y)});
    }
  }
  report.identified = Identify(an);
}

}  // namespace

GroupCheckReport CheckLoadedGroup(const std::string& symbol) {
  // The examination works with grid factors of its own.
  const float gridFactor = State.Render.GridFactor;
  GroupCheckReport report;
  report.found = true;
  report.lattice = State.Lattice;
  report.opCount = State.OpCount;
  if (report.opCount == 0) {
    report.faults.push_back("the entry has no operations");
  } else {
    Examine(report);
    if (!report.identified.empty() && report.identified != symbol) {
      report.faults.push_back("the operations form " + report.identified + ", not " + symbol);
    }
  }
  report.ok = report.faults.empty();
  State.Render.GridFactor = gridFactor;
  return report;
}

GroupCheckReport CheckGroupEntry(const std::string& dosPath, const std::string& symbol) {
  const std::string key = "*" + symbol + "*";
  if (!FindGroupEntry(dosPath, key)) {
    GroupCheckReport report;
    report.faults.push_back("no entry with the key " + key);
    return report;
  }
  const ProgramState saved = State;
  LoadGroupFrom(dosPath, key);
  const GroupCheckReport report = CheckLoadedGroup(symbol);
  State = saved;
  return report;
}
