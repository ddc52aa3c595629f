// The pattern renderer: the grid, and the motif put once for every cell,
// operation and dot. Everything that does not change inside a rendering is
// worked out once up front, giving the very singles the per-point steps give.
// Only the cells that can reach the window are visited (engine/reach.h); the
// others would put nothing, so the pixels are those of every cell visited.
#include "engine/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/reach.h"
#include "engine/transforms.h"
#include "platform/arith.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

constexpr char EscapeKey = 27;

// Adding and taking away 1.5 * 2^52 rounds a double of magnitude below 2^51
// to an integer, halves to even, in the default rounding mode.
constexpr double RoundingShift = 6755399441055744.0;

// A position rounded to a pixel; positions that do not fit a signed 16-bit
// integer are not drawn (they would otherwise wrap around into the window).
bool RoundToPixel(long double position, int& pixel) {
  if (!(position >= -32768.5L && position <= 32767.5L)) {
    return false;
  }
  const long rounded = RoundHalfEven(position);
  if (rounded > 32767) {
    return false;
  }
  pixel = static_cast<int>(rounded);
  return true;
}

// The pattern dots of one operation: for every dot the operation's matrix
// applied to its cell coordinates, taken to the mirrored plane and scaled by
// the motif factor. Two singles multiply exactly in a double, so these are
// the very products the steps form in extended precision.
struct ScaledDots {
  std::vector<double> x;
  std::vector<double> y;
  double minX, maxX, minY, maxY;  // their extent, to pass over what misses the window
};

std::vector<ScaledDots> TransformedDots(const Matrix2& lattice) {
  std::vector<ScaledDots> ops(State.OpCount);
  const double motifFactor = State.Render.MotifFactor;
  for (int k = 1; k <= State.OpCount; ++k) {
    const SymOp& op = State.Ops[k];
    const Matrix2 matrix{op.m11, op.m12, op.m21, op.m22};
    ScaledDots& dots = ops[k - 1];
    dots.minX = dots.minY = std::numeric_limits<double>::infinity();
    dots.maxX = dots.maxY = -std::numeric_limits<double>::infinity();
    for (int l = 1; l <= State.DotCount; ++l) {
      const Vec2 c =
          CellToMirroredPlaneWith(lattice, MultiplyTermByTerm(matrix, State.DotCellCoords[l]));
      const double x = c.v1 * motifFactor;
      const double y = c.v2 * motifFactor;
      dots.x.push_back(x);
      dots.y.push_back(y);
      dots.minX = std::min(dots.minX, x);
      dots.maxX = std::max(dots.maxX, x);
      dots.minY = std::min(dots.minY, y);
      dots.maxY = std::max(dots.maxY, y);
    }
  }
  return ops;
}

// Whether some dot may land in 0..limit: a pixel needs a sum above -1 and below limit + 1.
bool Overlaps(double low, double high, float cellPosition, int limit) {
  return high + cellPosition > -1.0 && low + cellPosition < limit + 1.0;
}

// Rounds a sum to an integer, halves to even, for sums below 2^51 in size;
// larger ones and NaN come out outside the window.
inline double RoundedSum(double sum) { return (sum + RoundingShift) - RoundingShift; }

// A dot whose double sum fell exactly on a half: the extended sum of the
// steps may lie just beside it, so round that one instead.
void PutTiedDot(double x, double y, float s1, float s2, int colour) {
  int px;
  int py;
  if (RoundToPixel(static_cast<long double>(x) + s1, px) &&
      RoundToPixel(static_cast<long double>(y) + s2, py) && px >= 0 && px <= WindowMaxX &&
      py >= 0 && py <= WindowMaxY) {
    PutPixel(px, py, colour);
  }
}

void DrawOperation(const ScaledDots& dots, Vec2 s) {
  if (!Overlaps(dots.minX, dots.maxX, s.v1, WindowMaxX) ||
      !Overlaps(dots.minY, dots.maxY, s.v2, WindowMaxY)) {
    return;
  }
  const double s1 = s.v1;
  const double s2 = s.v2;
  const size_t count = dots.x.size();
  for (size_t l = 0; l < count; ++l) {
    const double sx = dots.x[l] + s1;
    const double sy = dots.y[l] + s2;
    const double rx = RoundedSum(sx);
    const double ry = RoundedSum(sy);
    // If the even neighbour of a tie lies outside, so does the other one.
    if ((rx >= 0.0) & (rx <= WindowMaxX) & (ry >= 0.0) & (ry <= WindowMaxY)) {
      const int colour = State.MotifDots[l + 1].colour;
      if ((std::fabs(sx - rx) == 0.5) | (std::fabs(sy - ry) == 0.5)) {
        PutTiedDot(dots.x[l], dots.y[l], s.v1, s.v2, colour);
      } else {
        PutPixel(static_cast<int>(rx), static_cast<int>(ry), colour);
      }
    }
  }
}

void DrawCell(int i, int j, const Matrix2& lattice, const std::vector<ScaledDots>& ops) {
  for (size_t k = 0; k < ops.size(); ++k) {
    const SymOp& op = State.Ops[k + 1];
    const Vec2 cell{static_cast<float>(static_cast<long double>(i) + op.t1),
                    static_cast<float>(static_cast<long double>(j) + op.t2)};
    DrawOperation(ops[k], CellToScreenWith(lattice, cell));
  }
}

// What a cell may cover with each operation: its dots around the cell
// position moved by the operation's translation.
std::vector<Footprint> OperationFootprints(const std::vector<ScaledDots>& ops) {
  std::vector<Footprint> footprints;
  for (size_t k = 0; k < ops.size(); ++k) {
    const SymOp& op = State.Ops[k + 1];
    const ScaledDots& dots = ops[k];
    footprints.push_back(
        {ReachPart{Vec2{op.t1, op.t2}, dots.minX, dots.maxX, dots.minY, dots.maxY}});
  }
  return footprints;
}

// Reads a waiting key, if any; true when it is Escape. Other keys are dropped.
bool EscapeTyped() { return KeyPressed() && ReadKey() == EscapeKey; }

// The cells that reach the window, column by column, each column from top to
// bottom; false when Escape stopped them. The keyboard is looked at once per
// cell drawn: the cells passed over put nothing and are not looked at, so
// Escape acts within one cell's drawing however large the range is.
bool DrawReachingCells(const Matrix2& lattice, const std::vector<ScaledDots>& ops) {
  const WindowReach reach = FindWindowReach(lattice, OperationFootprints(ops));
  const CellSpan columns = ReachedColumns(reach);
  for (int i = columns.first; i <= columns.last; ++i) {
    for (const CellSpan& rows : ReachedRows(reach, i)) {
      for (int j = rows.first; j <= rows.last; ++j) {
        if (EscapeTyped()) {
          return false;
        }
        DrawCell(i, j, lattice, ops);
      }
    }
  }
  return true;
}

// The dots of the cells; escaped: Escape came before the first of them.
void DrawDots(bool escaped) {
  // On a degenerate lattice no operation lands anywhere.
  if (LatticeIsDegenerate()) {
    return;
  }
  const Matrix2 lattice = LatticeMatrix();
  const std::vector<ScaledDots> ops = TransformedDots(lattice);
  if (escaped || !DrawReachingCells(lattice, ops)) {
    // After Escape the bottom-right cell of the range is drawn as the last
    // one (it puts nothing when it lies outside the window).
    DrawCell(State.Render.CellRight, State.Render.CellBottom, lattice, ops);
  }
}

// The edges of one cell from its corner along both axes, where the rounded
// corners are 16-bit positions; the line clips them to the window.
void DrawGridCell(int i, int j, const Matrix2& lattice) {
  const Vec2 p00 = CellToScreenWith(lattice, Vec2{static_cast<float>(i), static_cast<float>(j)});
  const Vec2 p10 =
      CellToScreenWith(lattice, Vec2{static_cast<float>(i + 1), static_cast<float>(j)});
  const Vec2 p01 =
      CellToScreenWith(lattice, Vec2{static_cast<float>(i), static_cast<float>(j + 1)});
  int x00, y00, x10, y10, x01, y01;
  const bool corner = RoundToPixel(p00.v1, x00) && RoundToPixel(p00.v2, y00);
  if (corner && RoundToPixel(p10.v1, x10) && RoundToPixel(p10.v2, y10)) {
    Line(x00, y00, x10, y10);
  }
  if (corner && RoundToPixel(p01.v1, x01) && RoundToPixel(p01.v2, y01)) {
    Line(x00, y00, x01, y01);
  }
}

// The grid cells whose edges can reach the window, column by column; false
// when Escape stopped them. A cell covers no more than the box around its
// three corners, and a line draws no pixel outside the box of its ends, so
// the cells passed over would draw nothing, and the XOR of the others is
// unchanged. The keyboard is looked at once per column drawn.
bool DrawGridCells(const Matrix2& lattice) {
  const Footprint corners = {ReachPart{Vec2{0, 0}, 0, 0, 0, 0},
                             ReachPart{Vec2{1, 0}, 0, 0, 0, 0},
                             ReachPart{Vec2{0, 1}, 0, 0, 0, 0}};
  const WindowReach reach = FindWindowReach(lattice, {corners});
  const CellSpan columns = ReachedColumns(reach);
  for (int i = columns.first; i <= columns.last; ++i) {
    const std::vector<CellSpan> rows = ReachedRows(reach, i);
    if (rows.empty()) {
      continue;
    }
    if (EscapeTyped()) {
      return false;
    }
    for (const CellSpan& run : rows) {
      for (int j = run.first; j <= run.last; ++j) {
        DrawGridCell(i, j, lattice);
      }
    }
  }
  return true;
}

}  // namespace

void ComputeDotCellCoords() {
  const Matrix2 inverse = MirroredInverseLattice();
  for (int l = 1; l <= State.DotCount; ++l) {
    const Vec2 m{static_cast<float>(State.MotifDots[l].x),
                 static_cast<float>(State.MotifDots[l].y)};
    State.DotCellCoords[l] = MotifToCellWith(inverse, m);
  }
}

bool DrawLatticeGrid() {
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  SetColor(9);
  SetWriteMode(XorPut);
  const bool finished = LatticeIsDegenerate() || DrawGridCells(LatticeMatrix());
  SetWriteMode(CopyPut);
  return finished;
}

void DrawPatternDots() { DrawDots(false); }

void DrawPattern() {
  ComputeDotCellCoords();
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  // Escape during the grid ends it, and the cells go as after an Escape at
  // their first: only the bottom-right one is drawn.
  const bool escaped = State.GridFlags[State.CurrentGroup] != 0 && !DrawLatticeGrid();
  DrawDots(escaped);
}
