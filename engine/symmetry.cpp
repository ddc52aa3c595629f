// The symmetry elements of a group entry. The group is the entry's operations
// together with every whole-cell translation, so each operation x -> n x + t
// stands for all the maps x -> n x + t + m with m whole: their fixed points
// are the rotation centres, their axes the mirror and glide lines. A few m
// each way reach every class modulo whole cells: as m runs on, the fixed
// points and axes repeat after at most four steps.
#include "engine/symmetry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "engine/groupcheck.h"
#include "engine/groupdb.h"
#include "engine/state.h"
#include "engine/transforms.h"

namespace {

// The operations come from singles: differences below this are noise.
constexpr double Tolerance = 1e-4;
constexpr int Reach = 3;  // whole-cell shifts tried each way
constexpr double Pi = 3.14159265358979323846;

struct Facts {
  const char* symbol;
  const char* fullSymbol;
  const char* shortSymbol;
  const char* orbifold;
  const char* latticeType;
};

// The facts each group has by its kind, whatever cell an entry uses.
constexpr Facts GroupTable[] = {
    {"p1", "p 1", "p1", "o", "oblique"},
    {"p2", "p 2", "p2", "2222", "oblique"},
    {"pm", "p 1 m 1", "pm", "**", "rectangular"},
    {"pg", "p 1 g 1", "pg", "xx", "rectangular"},
    {"cm", "c 1 m 1", "cm", "*x", "centred rectangular"},
    {"p2mm", "p 2 m m", "pmm", "*2222", "rectangular"},
    {"p2mg", "p 2 m g", "pmg", "22*", "rectangular"},
    {"p2gg", "p 2 g g", "pgg", "22x", "rectangular"},
    {"c2mm", "c 2 m m", "cmm", "2*22", "centred rectangular"},
    {"p4", "p 4", "p4", "442", "square"},
    {"p4mm", "p 4 m m", "p4m", "*442", "square"},
    {"p4gm", "p 4 g m", "p4g", "4*2", "square"},
    {"p3", "p 3", "p3", "333", "hexagonal"},
    {"p3m1", "p 3 m 1", "p3m1", "*333", "hexagonal"},
    {"p31m", "p 3 1 m", "p31m", "3*3", "hexagonal"},
    {"p6", "p 6", "p6", "632", "hexagonal"},
    {"p6mm", "p 6 m m", "p6m", "*632", "hexagonal"},
};

CellPoint Whole(int i, int j) { return {static_cast<double>(i), static_cast<double>(j)}; }
CellPoint Plus(CellPoint p, CellPoint q) { return {p.x + q.x, p.y + q.y}; }
CellPoint Minus(CellPoint p, CellPoint q) { return {p.x - q.x, p.y - q.y}; }
CellPoint Times(double s, CellPoint p) { return {s * p.x, s * p.y}; }
double Dot(CellPoint p, CellPoint q) { return p.x * q.x + p.y * q.y; }
double Cross(CellPoint p, CellPoint q) { return p.x * q.y - p.y * q.x; }
bool Small(double value) { return std::fabs(value) < Tolerance; }
bool IsZero(CellPoint p) { return Small(p.x) && Small(p.y); }

// Into [0, 1), with values a hair below 1 taken as 0.
double Reduced(double value) {
  const double f = value - std::floor(value);
  return f > 1 - Tolerance ? 0.0 : f;
}
CellPoint Reduced(CellPoint p) { return {Reduced(p.x), Reduced(p.y)}; }
bool SameModuloCells(double a, double b) { return Small(a - b - std::round(a - b)); }

int Determinant(const CellOperation& op) { return op.n11 * op.n22 - op.n12 * op.n21; }
bool IsIdentityMatrix(const CellOperation& op) {
  return op.n11 == 1 && op.n12 == 0 && op.n21 == 0 && op.n22 == 1;
}
CellPoint Apply(const CellOperation& op, CellPoint p) {
  return {op.n11 * p.x + op.n12 * p.y, op.n21 * p.x + op.n22 * p.y};
}
CellPoint Shift(const CellOperation& op) { return {op.t1, op.t2}; }

// The rotation order of a proper lattice rotation, from its trace.
int RotationOrder(const CellOperation& op) {
  constexpr int ByTracePlusTwo[] = {2, 3, 4, 6, 1};
  return ByTracePlusTwo[std::clamp(op.n11 + op.n22, -2, 2) + 2];
}

// The point that x -> n x + v keeps, for a proper rotation n.
CellPoint FixedPoint(const CellOperation& op, CellPoint v) {
  // (I - n) x = v
  const double a = 1 - op.n11;
  const double b = -op.n12;
  const double c = -op.n21;
  const double d = 1 - op.n22;
  const double det = a * d - b * c;
  return {(d * v.x - b * v.y) / det, (a * v.y - c * v.x) / det};
}

// The line a reflection x -> n x + v keeps or glides along: its normal w in
// whole numbers, its constant, and the glide along it.
struct Axis {
  int w1;
  int w2;
  double c;
  CellPoint glide;
};

Axis AxisOf(const CellOperation& op, CellPoint v) {
  // The columns of I + n run along the axis; one of them is not 0.
  int d1 = 1 + op.n11;
  int d2 = op.n21;
  if (d1 == 0 && d2 == 0) {
    d1 = op.n12;
    d2 = 1 + op.n22;
  }
  const int common = std::gcd(d1, d2);
  int w1 = -d2 / common;
  int w2 = d1 / common;
  if (w1 < 0 || (w1 == 0 && w2 < 0)) {
    w1 = -w1;
    w2 = -w2;
  }
  // (I + n) / 2 takes v onto the axis, along the normal.
  const CellPoint glide = Times(0.5, Plus(v, Apply(op, v)));
  const CellPoint across = Minus(v, glide);
  return Axis{w1, w2, 0.5 * (w1 * across.x + w2 * across.y), glide};
}

// The shortest whole-cell step along the lines w1 x + w2 y = c, pointing
// to growing x, or to growing y along lines x = c.
CellPoint Along(int w1, int w2) {
  return w2 < 0 || (w2 == 0 && w1 > 0) ? Whole(-w2, w1) : Whole(w2, -w1);
}

// The translations of the group besides whole cells, in [0,1) x [0,1), each once.
std::vector<CellPoint> Centrings(const std::vector<CellOperation>& ops) {
  std::vector<CellPoint> result;
  for (const CellOperation& op : ops) {
    const CellPoint t = Reduced(Shift(op));
    const auto same = [t](CellPoint c) { return IsZero(Reduced(Minus(c, t))); };
    if (IsIdentityMatrix(op) && !IsZero(t) && std::none_of(result.begin(), result.end(), same)) {
      result.push_back(t);
    }
  }
  return result;
}

// The shortest translation of the group along the lines, as a multiple of
// their whole-cell step.
double Period(const std::vector<CellPoint>& centrings, int w1, int w2) {
  const CellPoint along = Along(w1, w2);
  double period = 1;
  for (const CellPoint& centring : centrings) {
    for (int i = -Reach; i <= Reach; ++i) {
      for (int j = -Reach; j <= Reach; ++j) {
        const CellPoint u = Plus(centring, Whole(i, j));
        const double share = Dot(u, along) / Dot(along, along);
        if (Small(Cross(u, along)) && share > Tolerance && share < period) {
          period = share;
        }
      }
    }
  }
  return period;
}

void AddCentre(std::vector<RotationCentre>& centres, CellPoint at, int order) {
  for (RotationCentre& centre : centres) {
    if (SameModuloCells(centre.at.x, at.x) && SameModuloCells(centre.at.y, at.y)) {
      centre.order = std::max(centre.order, order);
      return;
    }
  }
  centres.push_back(RotationCentre{Reduced(at), order});
}

std::vector<RotationCentre> CentresOf(const std::vector<CellOperation>& ops) {
  std::vector<RotationCentre> centres;
  for (const CellOperation& op : ops) {
    if (Determinant(op) != 1 || IsIdentityMatrix(op)) {
      continue;
    }
    for (int i = -Reach; i <= Reach; ++i) {
      for (int j = -Reach; j <= Reach; ++j) {
        AddCentre(centres, FixedPoint(op, Plus(Shift(op), Whole(i, j))), RotationOrder(op));
      }
    }
  }
  std::sort(centres.begin(), centres.end(), [](const RotationCentre& p, const RotationCentre& q) {
    if (p.order != q.order) {
      return p.order > q.order;
    }
    return Small(p.at.y - q.at.y) ? p.at.x < q.at.x : p.at.y < q.at.y;
  });
  return centres;
}

bool SameClass(const SymmetryLine& p, const SymmetryLine& q) {
  return p.w1 == q.w1 && p.w2 == q.w2 && SameModuloCells(p.c, q.c);
}

bool LineBefore(const SymmetryLine& p, const SymmetryLine& q) {
  const int pSize = std::abs(p.w1) + std::abs(p.w2);
  const int qSize = std::abs(q.w1) + std::abs(q.w2);
  if (pSize != qSize) {
    return pSize < qSize;
  }
  if (p.w2 != q.w2) {
    return p.w2 < q.w2;
  }
  return p.c < q.c;
}

// Every axis of a reflection of the group, modulo whole cells: a mirror when
// some element reflects in it, else a glide line. The elements along one
// axis differ by the group's translations along it, so either all of them
// glide by a multiple of the period (a mirror) or none does.
void FindLines(const std::vector<CellOperation>& ops, SymmetryAnalysis& analysis) {
  const std::vector<CellPoint> centrings = Centrings(ops);
  std::vector<SymmetryLine> mirrors;
  std::vector<SymmetryLine> glides;
  for (const CellOperation& op : ops) {
    if (Determinant(op) != -1) {
      continue;
    }
    for (int i = -Reach; i <= Reach; ++i) {
      for (int j = -Reach; j <= Reach; ++j) {
        const Axis axis = AxisOf(op, Plus(Shift(op), Whole(i, j)));
        const CellPoint along = Along(axis.w1, axis.w2);
        const double period = Period(centrings, axis.w1, axis.w2);
        double left = std::fmod(Dot(axis.glide, along) / Dot(along, along), period);
        left = left < 0 ? left + period : left;
        const bool mirror = left < Tolerance || left > period - Tolerance;
        const SymmetryLine line{axis.w1, axis.w2, Reduced(axis.c),
                                mirror ? CellPoint{0, 0} : Times(left, along)};
        std::vector<SymmetryLine>& list = mirror ? mirrors : glides;
        const auto known = [&](const SymmetryLine& l) { return SameClass(l, line); };
        if (std::none_of(list.begin(), list.end(), known)) {
          list.push_back(line);
        }
      }
    }
  }
  std::sort(mirrors.begin(), mirrors.end(), LineBefore);
  std::sort(glides.begin(), glides.end(), LineBefore);
  analysis.mirrors = mirrors;
  analysis.glides = glides;
}

// The turn of a proper rotation as the screen shows it, in whole degrees
// from 0 to 359, anticlockwise; the screen's y axis points down.
int TurnDegrees(const CellOperation& op) {
  const Matrix2 l = LatticeMatrix();
  const double det = static_cast<double>(l.m11) * l.m22 - static_cast<double>(l.m12) * l.m21;
  // S = L n L^-1; only its first column is needed.
  const CellPoint inverseColumn{l.m22 / det, -static_cast<double>(l.m21) / det};
  const CellPoint turned = Apply(op, inverseColumn);
  const double s11 = l.m11 * turned.x + l.m12 * turned.y;
  const double s21 = l.m21 * turned.x + l.m22 * turned.y;
  const long degrees = std::lround(std::atan2(-s21, s11) * 180 / Pi);
  return static_cast<int>((degrees % 360 + 360) % 360);
}

// An operation of the lattice: a rotation (the identity and translations
// among them) or a reflection, gliding or not.
std::string OperationText(const CellOperation& op) {
  const CellPoint t = Shift(op);
  if (IsIdentityMatrix(op)) {
    return IsZero(t) ? "identity" : "translation by " + PointText(t);
  }
  if (Determinant(op) == 1) {
    return "rotation by " + std::to_string(TurnDegrees(op)) + " degrees about " +
           PointText(FixedPoint(op, t));
  }
  const Axis axis = AxisOf(op, t);
  const std::string line = LineText(SymmetryLine{axis.w1, axis.w2, axis.c, {0, 0}});
  if (IsZero(axis.glide)) {
    return "reflection in " + line;
  }
  return "glide reflection along " + line + ", glide " + PointText(axis.glide);
}

const Facts* FactsOf(const std::string& symbol) {
  for (const Facts& facts : GroupTable) {
    if (symbol == facts.symbol) {
      return &facts;
    }
  }
  return nullptr;
}

int PointGroupOrder(const std::vector<CellOperation>& ops) {
  std::vector<CellOperation> seen;
  for (const CellOperation& op : ops) {
    const auto same = [&](const CellOperation& s) {
      return s.n11 == op.n11 && s.n12 == op.n12 && s.n21 == op.n21 && s.n22 == op.n22;
    };
    if (std::none_of(seen.begin(), seen.end(), same)) {
      seen.push_back(op);
    }
  }
  return static_cast<int>(seen.size());
}

std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : between) + part;
  }
  return text;
}

std::string CentresLine(const std::vector<RotationCentre>& centres) {
  std::vector<std::string> orders;
  for (size_t k = 0; k < centres.size(); ++k) {
    if (k == 0 || centres[k].order != centres[k - 1].order) {
      orders.push_back("order " + std::to_string(centres[k].order) + " at ");
    } else {
      orders.back() += ", ";
    }
    orders.back() += PointText(centres[k].at);
  }
  return "rotation centres: " + (orders.empty() ? "none" : Joined(orders, "; "));
}

std::string LinesLine(const std::string& title, const std::vector<SymmetryLine>& lines) {
  std::vector<std::string> texts;
  for (const SymmetryLine& line : lines) {
    texts.push_back(LineText(line) + (IsZero(line.glide) ? "" : " glide " + PointText(line.glide)));
  }
  return title + ": " + (texts.empty() ? "none" : Joined(texts, ", "));
}

// The term k v of a line's equation, after others when not first.
std::string Term(int k, const char* v, bool first) {
  const std::string size = std::abs(k) == 1 ? "" : std::to_string(std::abs(k));
  if (first) {
    return (k < 0 ? "-" : "") + size + v;
  }
  return (k < 0 ? " - " : " + ") + size + v;
}

}  // namespace

std::string FractionText(double value) {
  for (int q = 1; q <= 12; ++q) {
    const long p = std::lround(value * q);
    if (std::fabs(value - static_cast<double>(p) / q) < Tolerance) {
      const long common = std::gcd(p, static_cast<long>(q));
      const long num = p / common;
      const long den = q / common;
      return den == 1 ? std::to_string(num) : std::to_string(num) + "/" + std::to_string(den);
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

std::string PointText(CellPoint point) {
  return "(" + FractionText(point.x) + ", " + FractionText(point.y) + ")";
}

std::string LineText(const SymmetryLine& line) {
  std::string text;
  if (line.w1 != 0) {
    text = Term(line.w1, "x", true);
  }
  if (line.w2 != 0) {
    text += Term(line.w2, "y", text.empty());
  }
  return text + " = " + FractionText(line.c);
}

std::vector<std::string> AnalysisLines(const SymmetryAnalysis& analysis) {
  if (!analysis.isGroup) {
    return {analysis.verdict};
  }
  const GroupFacts& facts = analysis.facts;
  return {facts.fullSymbol + " (short " + facts.shortSymbol + "), orbifold " + facts.orbifold +
              ", " + facts.latticeType + " lattice, point group of order " +
              std::to_string(facts.pointGroupOrder),
          CentresLine(analysis.centres), LinesLine("mirror lines", analysis.mirrors),
          LinesLine("glide lines", analysis.glides)};
}

SymmetryAnalysis AnalyseLoadedGroup(const std::string& symbol) {
  const GroupCheckReport report = CheckLoadedGroup(symbol);
  SymmetryAnalysis analysis;
  analysis.lattice = report.lattice;
  for (size_t k = 0; k < report.operations.size(); ++k) {
    const std::string& misfit = report.misfits[k];
    analysis.operations.push_back(OperationWords{
        State.OpText[k + 1], misfit.empty() ? OperationText(report.operations[k]) : misfit});
  }
  const Facts* facts = FactsOf(report.identified);
  if (facts == nullptr) {
    analysis.verdict = "the operations form no group: " + Joined(report.faults, "; ");
    return analysis;
  }
  analysis.isGroup = true;
  analysis.verdict = "the operations form " + report.identified +
                     (report.identified == symbol ? "" : ", not " + symbol);
  for (const std::string& repeat : report.repeats) {
    analysis.verdict += "; " + repeat;
  }
  analysis.facts =
      GroupFacts{facts->symbol,   facts->fullSymbol,  facts->shortSymbol,
                 facts->orbifold, facts->latticeType, PointGroupOrder(report.operations)};
  analysis.centres = CentresOf(report.operations);
  analysis.centrings = Centrings(report.operations);
  FindLines(report.operations, analysis);
  return analysis;
}

SymmetryAnalysis AnalyseGroupEntry(const std::string& dosPath, const std::string& symbol) {
  const std::string key = "*" + symbol + "*";
  if (!FindGroupEntry(dosPath, key)) {
    SymmetryAnalysis analysis;
    analysis.verdict = "no entry with the key " + key;
    return analysis;
  }
  const ProgramState saved = State;
  LoadGroupFrom(dosPath, key);
  SymmetryAnalysis analysis = AnalyseLoadedGroup(symbol);
  State = saved;
  return analysis;
}
