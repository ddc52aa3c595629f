// The default scene (cells -2..8 both ways, p6mm with its 12 operations, a
// 3000-dot motif: 4.36 million points) drawn by the renderer, by the renderer
// as it was before it summed in fixed point (kept here for the ratio), and by
// the plain per-point steps it is held to. The counter gives the time per
// point. Goals: at most 3 ms, at least 4 times as fast as before and 700
// times as fast as the plain steps; the picture renderer of the batch
// commands within 20 % of the renderer per point. And the whole rendering of the widest
// range the settings hold, which must take well under a second: only the
// cells near the window cost anything.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/groupdb.h"
#include "engine/picture.h"
#include "engine/reach.h"
#include "engine/renderer.h"
#include "engine/state.h"
#include "engine/transforms.h"
#include "platform/arith.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "reference_renderer.h"
#include "scene.h"
#include "screen/mainscreen.h"

// The renderer's dots as they were drawn before: sums in double, every pixel
// through PutPixel, ties rounded by the run time's nearbyint.
namespace before {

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

// DrawPatternDots as it was.
void DrawPatternDots() { DrawDots(false); }

}  // namespace before

namespace {

void Measure(benchmark::State& state, void (*compute)(), void (*draw)()) {
  SetUpDefaultScene();
  const double points = 11.0 * 11.0 * State.OpCount * State.DotCount;
  for (auto _ : state) {
    compute();
    draw();
  }
  state.counters["per_point"] = benchmark::Counter(
      points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["points"] = points;
}

void BM_RenderDefaultScene(benchmark::State& state) {
  Measure(state, ComputeDotCellCoords, DrawPatternDots);
}
BENCHMARK(BM_RenderDefaultScene)->Unit(benchmark::kMillisecond);

void BM_RenderDefaultSceneBefore(benchmark::State& state) {
  Measure(state, ComputeDotCellCoords, before::DrawPatternDots);
}
BENCHMARK(BM_RenderDefaultSceneBefore)->Unit(benchmark::kMillisecond);

void BM_RenderDefaultScenePlainSteps(benchmark::State& state) {
  Measure(state, ReferenceComputeDotCellCoords, ReferenceDrawPatternDots);
}
BENCHMARK(BM_RenderDefaultScenePlainSteps)->Unit(benchmark::kMillisecond);

// The picture renderer of the batch commands on the same scene, at scale 1
// (the window's pixels) and at scale 8 (every dot an 8 x 8 block, 64 times
// the pixels): the cost of a point at scale 1 within 20 % of the window
// renderer's, at scale 8 that plus the block. Building the scene (every
// operation's dots, once a picture) is measured apart from the drawing.
// With built: the scene is built once, and only the drawing measured.
void MeasurePicture(benchmark::State& state, int scale, bool built) {
  SetUpDefaultScene();
  State.GridFlags[State.CurrentGroup] = 0;
  const double points = 11.0 * 11.0 * State.OpCount * State.DotCount;
  PictureRequest request;
  request.scale = scale;
  std::vector<uint8_t> pixels(static_cast<size_t>(WindowMaxX + 1) * (WindowMaxY + 1) * scale *
                              scale);
  const PictureScene once = BuildPictureScene(request, TilePeriod{}, SymmetryAnalysis{});
  for (auto _ : state) {
    if (built) {
      DrawPictureBand(once, 0, once.height, pixels.data());
    } else {
      const PictureScene scene = BuildPictureScene(request, TilePeriod{}, SymmetryAnalysis{});
      DrawPictureBand(scene, 0, scene.height, pixels.data());
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["per_point"] = benchmark::Counter(
      points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PictureDefaultScene(benchmark::State& state) { MeasurePicture(state, 1, false); }
BENCHMARK(BM_PictureDefaultScene)->Unit(benchmark::kMillisecond);

void BM_PictureDefaultSceneDrawingOnly(benchmark::State& state) { MeasurePicture(state, 1, true); }
BENCHMARK(BM_PictureDefaultSceneDrawingOnly)->Unit(benchmark::kMillisecond);

void BM_PictureDefaultSceneScale8(benchmark::State& state) { MeasurePicture(state, 8, false); }
BENCHMARK(BM_PictureDefaultSceneScale8)->Unit(benchmark::kMillisecond);

// Paper, grid, dots, beep and notice (on the headless host's virtual clock)
// over cells -32768..32767 both ways. Goal: under one second.
void BM_RenderWholeSixteenBitRange(benchmark::State& state) {
  SetUpDefaultScene();
  State.Render = RenderSettings{30, 3, -32768, 32767, -32768, 32767};
  State.CurrentGroup = 17;
  State.GridFlags[17] = 1;
  for (auto _ : state) {
    RenderPattern();
  }
}
BENCHMARK(BM_RenderWholeSixteenBitRange)->Unit(benchmark::kMillisecond);

}  // namespace
