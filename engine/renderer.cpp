// The pattern renderer: paper, grid, and the motif put once for every cell,
// operation and dot. Everything that does not change inside a rendering is
// worked out once up front, giving the very singles the per-point steps give.
#include "engine/renderer.h"

#include <vector>

#include "engine/transforms.h"
#include "mouse/mouse.h"
#include "platform/arith.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "shell/mainscreen.h"
#include "toolkit/messages.h"

namespace {

constexpr int WindowMaxX = PatternRight - PatternLeft;  // 512
constexpr int WindowMaxY = PatternBottom - PatternTop;  // 416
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

// One coordinate of a dot: the exact product of the mirrored-plane coordinate
// and the motif factor (two singles multiply exactly in a double) plus the
// single cell position. Rounds the sum as extended precision would; false
// when the pixel lies outside 0..limit.
inline bool WindowCoordinate(double scaledDot, float cellPosition, int limit, int& pixel) {
  const double sum = scaledDot + cellPosition;
  if (!(sum > -1.0 && sum < limit + 1.0)) {
    return false;
  }
  const double rounded = (sum + RoundingShift) - RoundingShift;
  const double offset = sum - rounded;
  if (offset == 0.5 || offset == -0.5) {
    // A tie in double precision: the extended sum may lie just beside it.
    const long double extended = static_cast<long double>(scaledDot) + cellPosition;
    if (!RoundToPixel(extended, pixel)) {
      return false;
    }
  } else {
    pixel = static_cast<int>(rounded);
  }
  return pixel >= 0 && pixel <= limit;
}

struct ScaledDot {
  double x;
  double y;
};

// For every operation and dot: the operation's matrix applied to the dot's
// cell coordinates, taken to the mirrored plane and scaled by the motif factor.
std::vector<ScaledDot> TransformedDots(const Matrix2& lattice) {
  std::vector<ScaledDot> dots;
  dots.reserve(static_cast<size_t>(State.OpCount) * State.DotCount);
  const double motifFactor = State.Render.MotifFactor;
  for (int k = 1; k <= State.OpCount; ++k) {
    const SymOp& op = State.Ops[k];
    const Matrix2 matrix{op.m11, op.m12, op.m21, op.m22};
    for (int l = 1; l <= State.DotCount; ++l) {
      const Vec2 p = MultiplyTermByTerm(matrix, State.DotCellCoords[l]);
      const Vec2 c = CellToMirroredPlaneWith(lattice, p);
      dots.push_back(ScaledDot{c.v1 * motifFactor, c.v2 * motifFactor});
    }
  }
  return dots;
}

void DrawCell(int i, int j, const Matrix2& lattice, const std::vector<ScaledDot>& dots) {
  const int dotCount = State.DotCount;
  for (int k = 1; k <= State.OpCount; ++k) {
    const SymOp& op = State.Ops[k];
    const Vec2 cell{static_cast<float>(static_cast<long double>(i) + op.t1),
                    static_cast<float>(static_cast<long double>(j) + op.t2)};
    const Vec2 s = CellToScreenWith(lattice, cell);
    const ScaledDot* row = dots.data() + static_cast<size_t>(k - 1) * dotCount;
    for (int l = 0; l < dotCount; ++l) {
      int x;
      int y;
      if (WindowCoordinate(row[l].x, s.v1, WindowMaxX, x) &&
          WindowCoordinate(row[l].y, s.v2, WindowMaxY, y)) {
        PutPixel(x, y, State.MotifDots[l + 1].colour);
      }
    }
  }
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

void DrawLatticeGrid() {
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  SetColor(9);
  SetWriteMode(XorPut);
  if (!LatticeIsDegenerate()) {
    const Matrix2 lattice = LatticeMatrix();
    for (int i = State.Render.CellLeft; i <= State.Render.CellRight; ++i) {
      for (int j = State.Render.CellTop; j <= State.Render.CellBottom; ++j) {
        const Vec2 p00 =
            CellToScreenWith(lattice, Vec2{static_cast<float>(i), static_cast<float>(j)});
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
    }
  }
  SetWriteMode(CopyPut);
}

void DrawPatternDots() {
  const Matrix2 lattice = LatticeMatrix();
  // On a degenerate lattice no operation lands anywhere; the cells still pass
  // by so that the keyboard is read as always.
  const std::vector<ScaledDot> dots =
      LatticeIsDegenerate() ? std::vector<ScaledDot>() : TransformedDots(lattice);
  const int right = State.Render.CellRight;
  const int bottom = State.Render.CellBottom;
  for (int i = State.Render.CellLeft; i <= right; ++i) {
    for (int j = State.Render.CellTop; j <= bottom; ++j) {
      if (KeyPressed() && ReadKey() == EscapeKey) {
        i = right;
        j = bottom;
      }
      if (!dots.empty()) {
        DrawCell(i, j, lattice, dots);
      }
    }
  }
}

void RenderPattern() {
  HideMouse();
  DrawPaper();
  ComputeDotCellCoords();
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  if (State.GridFlags[State.CurrentGroup] != 0) {
    DrawLatticeGrid();
  }
  DrawPatternDots();
  SetFullViewport();
  Beep();
  ShowDone();
  ShowMouse();
}
