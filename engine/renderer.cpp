// The pattern renderer: the grid, and the motif put once for every cell,
// operation and dot. Everything that does not change inside a rendering is
// worked out once up front, giving the very singles the per-point steps give.
// Only the cells that can reach the window are drawn (engine/reach.h), each
// with the groups of dots that can reach it (engine/dotgroups.h); the others
// would put nothing, so the pixels are those of every cell. The cells passed
// over still read their keys, as every cell does.
// The dots go straight into the screen rows: their positions are summed in
// 32-bit fixed point a block at a time, in a loop the compiler turns into
// vector code, and the few that come within a hair of a half pixel take the
// exact step in extended precision (DrawFixedDots says why the others land
// where the exact step puts them).
#include "engine/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/dotgroups.h"
#include "engine/reach.h"
#include "engine/transforms.h"
#include "engine/vectorclones.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

constexpr char EscapeKey = 27;

// Adding and taking away 1.5 * 2^52 rounds a double of magnitude below 2^51
// to an integer, halves to even, in the default rounding mode.
constexpr double RoundingShift = 6755399441055744.0;

double RoundedDouble(double value) { return (value + RoundingShift) - RoundingShift; }

// A position rounded to a pixel, halves to even; positions that do not fit a
// signed 16-bit integer are not drawn (they would otherwise wrap around into
// the window). rint rounds as the run time does in its default mode, in one
// instruction on the x87 (nearbyint saves and restores the FPU state).
bool RoundToPixel(long double position, int& pixel) {
  if (!(position >= -32768.5L && position <= 32767.5L)) {
    return false;
  }
  const long rounded = static_cast<long>(std::rint(position));
  if (rounded > 32767) {
    return false;
  }
  pixel = static_cast<int>(rounded);
  return true;
}

// The pixels the dots may take: those of the window that the viewport shows
// on the screen, corner being pixel (left, top); none when right < left or
// bottom < top.
struct Clip {
  uint8_t* corner;
  int left, top, right, bottom;
};

// Taken once per cell: the pixels written through it are one change of the
// screen, seen by the host at the next look at the keyboard.
Clip OpenClip() {
  const ViewportRows rows = OpenViewportRows();
  const long long left = std::max(rows.left, 0LL);
  const long long top = std::max(rows.top, 0LL);
  const long long right = std::min(rows.right, static_cast<long long>(WindowMaxX));
  const long long bottom = std::min(rows.bottom, static_cast<long long>(WindowMaxY));
  if (right < left || bottom < top) {
    return Clip{rows.corner, 0, 0, -1, -1};
  }
  return Clip{rows.corner + (top - rows.top) * ScreenWidth + (left - rows.left),
              static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
              static_cast<int>(bottom)};
}

// Puts a colour on pixel (x, y) of the window when the clip holds it.
void PutClipped(const Clip& clip, int x, int y, uint8_t colour) {
  if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom) {
    clip.corner[(y - clip.top) * ScreenWidth + (x - clip.left)] = colour;
  }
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

// The fixed-point dots go through the vector loop this many at a time; their
// arrays are padded with one block more.
constexpr int Block = 64;

// The same positions in units of 2^-shift pixels, each rounded to the nearest
// unit; whole: every one of them was a whole number of units already.
struct FixedDots {
  int shift;  // 0: the positions do not fit, and every dot takes the exact step
  bool wholeX, wholeY;
  std::vector<int32_t> x, y;
};

// One operation's dots, in groups that lie apart (engine/dotgroups.h), with
// the colours they put in the same order.
struct OperationDots {
  ScaledDots scaled;
  FixedDots fixed;
  std::vector<uint8_t> colours;
  std::vector<DotGroup> groups;
};

// One group of one operation's dots, 1-based as the operations are.
struct GroupRef {
  int op;
  size_t group;
};

// What a rendering works out once: every operation's dots, and every group
// of them in the order of the operations.
struct PatternDots {
  std::vector<OperationDots> ops;
  std::vector<GroupRef> groups;
};

// The products in place: the arrays keep their room from one rendering to
// the next (see TransformedDots). The matrix steps are taken for all dots
// first, their singles held in the arrays meanwhile, so that the chains of
// steps of many dots overlap.
void ScaleDots(const Matrix2& lattice, const SymOp& op, size_t count, ScaledDots& dots) {
  const Matrix2 matrix{op.m11, op.m12, op.m21, op.m22};
  dots.x.resize(count);
  dots.y.resize(count);
  for (size_t l = 0; l < count; ++l) {
    const Vec2 p = MultiplyTermByTerm(matrix, State.DotCellCoords[l + 1]);
    dots.x[l] = p.v1;
    dots.y[l] = p.v2;
  }
  const double motifFactor = State.Render.MotifFactor;
  dots.minX = dots.minY = std::numeric_limits<double>::infinity();
  dots.maxX = dots.maxY = -std::numeric_limits<double>::infinity();
  for (size_t l = 0; l < count; ++l) {
    const Vec2 p{static_cast<float>(dots.x[l]), static_cast<float>(dots.y[l])};
    const Vec2 c = CellToMirroredPlaneWith(lattice, p);
    const double x = c.v1 * motifFactor;
    const double y = c.v2 * motifFactor;
    dots.x[l] = x;
    dots.y[l] = y;
    dots.minX = std::min(dots.minX, x);
    dots.maxX = std::max(dots.maxX, x);
    dots.minY = std::min(dots.minY, y);
    dots.maxY = std::max(dots.maxY, y);
  }
}

// The most fractional bits, up to 18, that keep every position within 2^28
// units; 0 when that leaves fewer than 4, or a position is not a number.
int FixedShift(const ScaledDots& dots) {
  const auto finite = [](double v) { return std::isfinite(v); };
  if (!std::all_of(dots.x.begin(), dots.x.end(), finite) ||
      !std::all_of(dots.y.begin(), dots.y.end(), finite)) {
    return 0;
  }
  const double farthest = std::max({-dots.minX, dots.maxX, -dots.minY, dots.maxY, 0.0});
  int shift = 0;
  while (shift < 18 && std::ldexp(farthest, shift + 1) <= 0x1p28) {
    ++shift;
  }
  return shift >= 4 ? shift : 0;
}

// One axis in units, padded with a block of zeros, so that a block may start
// at any dot; true when every position was whole already.
bool ToUnits(const std::vector<double>& positions, int shift, std::vector<int32_t>& units) {
  units.resize(positions.size() + Block);
  std::fill(units.begin() + static_cast<std::ptrdiff_t>(positions.size()), units.end(), 0);
  const double unit = std::ldexp(1.0, shift);
  bool whole = true;
  for (size_t l = 0; l < positions.size(); ++l) {
    const double scaled = positions[l] * unit;
    const double rounded = RoundedDouble(scaled);
    units[l] = static_cast<int32_t>(rounded);
    whole = whole && rounded == scaled;
  }
  return whole;
}

// Splits the dots into groups when they spread wider or taller than the
// window, and takes the box around those that remain.
void GroupOperationDots(OperationDots& op) {
  ScaledDots& dots = op.scaled;
  op.groups = GroupDots(dots.x, dots.y, op.colours,
                        DotBox{dots.minX, dots.maxX, dots.minY, dots.maxY}, WindowMaxX, WindowMaxY);
  dots.minX = dots.minY = std::numeric_limits<double>::infinity();
  dots.maxX = dots.maxY = -std::numeric_limits<double>::infinity();
  for (const DotGroup& group : op.groups) {
    dots.minX = std::min(dots.minX, group.box.minX);
    dots.maxX = std::max(dots.maxX, group.box.maxX);
    dots.minY = std::min(dots.minY, group.box.minY);
    dots.maxY = std::max(dots.maxY, group.box.maxY);
  }
}

void ToFixed(const ScaledDots& dots, FixedDots& fixed) {
  fixed.shift = FixedShift(dots);
  if (fixed.shift != 0) {
    fixed.wholeX = ToUnits(dots.x, fixed.shift, fixed.x);
    fixed.wholeY = ToUnits(dots.y, fixed.shift, fixed.y);
  }
}

// The dots of every operation, in arrays that are kept from one rendering to
// the next: they are sized, and their memory touched, once, not at every
// rendering.
const PatternDots& TransformedDots(const Matrix2& lattice) {
  static PatternDots pattern;
  const size_t count = static_cast<size_t>(std::max<int>(State.DotCount, 0));
  pattern.ops.resize(State.OpCount);
  pattern.groups.clear();
  for (size_t k = 0; k < pattern.ops.size(); ++k) {
    OperationDots& op = pattern.ops[k];
    ScaleDots(lattice, State.Ops[k + 1], count, op.scaled);
    op.colours.resize(count);
    for (size_t l = 0; l < count; ++l) {
      op.colours[l] = static_cast<uint8_t>(State.MotifDots[l + 1].colour & 15);
    }
    GroupOperationDots(op);
    ToFixed(op.scaled, op.fixed);
    for (size_t g = 0; g < op.groups.size(); ++g) {
      pattern.groups.push_back(GroupRef{static_cast<int>(k + 1), g});
    }
  }
  return pattern;
}

// Whether some dot may land in 0..limit: a pixel needs a sum above -1 and below limit + 1.
bool Overlaps(double low, double high, float cellPosition, int limit) {
  return high + cellPosition > -1.0 && low + cellPosition < limit + 1.0;
}

// The pixel of d + s as the exact step rounds it; false beyond 16 bits. The
// double sum rounds to the same pixel unless it is a half itself: the
// extended sum rounds otherwise only when the real sum lies so close to a
// half that the double sum, rounded more coarsely on either side of it, falls
// on that half. On a half the double sum still decides when it is exact (the
// rounding error that Knuth's two-sum finds is 0): a real tie, which both
// send to the even pixel. Only a sum just beside a half takes the extended
// step. Double sums of 2^51 and more, and NaN, come out beyond 16 bits.
bool ExactPixel(double position, float cellPosition, int& pixel) {
  const double sum = position + cellPosition;
  const double rounded = RoundedDouble(sum);
  if (std::fabs(sum - rounded) == 0.5) {
    const double cellPart = sum - position;
    const double error = (position - (sum - cellPart)) + (cellPosition - cellPart);
    if (error != 0.0) {
      return RoundToPixel(static_cast<long double>(position) + cellPosition, pixel);
    }
  }
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
    return false;
  }
  pixel = static_cast<int>(rounded);
  return true;
}

// The exact step for one dot.
void PutExactDot(const ScaledDots& dots, size_t l, Vec2 s, uint8_t colour, const Clip& clip) {
  int px;
  int py;
  if (ExactPixel(dots.x[l], s.v1, px) && ExactPixel(dots.y[l], s.v2, py)) {
    PutClipped(clip, px, py, colour);
  }
}

// One axis of an operation at one cell, for dot positions d in units: the
// sum g = d + offset lands on the clip's pixel g >> shift when 0 <= g <=
// last, that is on the window's pixel first + (g >> shift), and lies within
// band units of a half pixel when ((g + band) & mask) < 2 band + 1.
struct AxisPlacement {
  int32_t offset;  // the cell position in units, plus half a pixel, less the clip's first pixel
  int32_t last;
  int32_t mask;
  int32_t band;
  int32_t width;  // 2 band + 1
  int first;
};

struct Placement {
  int shift;
  AxisPlacement x, y;
};

// False when the cell position is beyond 2^29 units (or not a number). Where
// the operation's dots reach the window it lies within 2^28 units and 514
// pixels.
bool PlaceAxis(float cell, int shift, bool wholeDots, int first, int last, AxisPlacement& axis) {
  const int32_t unit = int32_t{1} << shift;
  const double scaled = std::ldexp(static_cast<double>(cell), shift);
  if (!(std::fabs(scaled) <= 0x1p29)) {
    return false;
  }
  const double rounded = RoundedDouble(scaled);
  const int32_t band = wholeDots && rounded == scaled ? 0 : 1;
  axis = AxisPlacement{static_cast<int32_t>(rounded) + unit / 2 - first * unit,
                       (last - first + 1) * unit - 1,
                       unit - 1,
                       band,
                       2 * band + 1,
                       first};
  return true;
}

bool Place(const FixedDots& fixed, Vec2 s, const Clip& clip, Placement& at) {
  at.shift = fixed.shift;
  return fixed.shift != 0 &&
         PlaceAxis(s.v1, fixed.shift, fixed.wholeX, clip.left, clip.right, at.x) &&
         PlaceAxis(s.v2, fixed.shift, fixed.wholeY, clip.top, clip.bottom, at.y);
}

// Negative when the sum lies within the axis' band of a half pixel.
ORN_ALWAYS_INLINE int32_t HalfDistance(int32_t sum, const AxisPlacement& axis) {
  return ((sum + axis.band) & axis.mask) - axis.width;
}

// The window's pixel along one axis of a dot near a half: the block loop's
// pixel unless the dot is near a half on this axis.
bool NearDotAxisPixel(int32_t units, const AxisPlacement& axis, int shift, double position,
                      float cellPosition, int& pixel) {
  const int32_t sum = units + axis.offset;
  if (HalfDistance(sum, axis) < 0) {
    return ExactPixel(position, cellPosition, pixel);
  }
  pixel = axis.first + (sum >> shift);
  return true;
}

void PutNearDot(const OperationDots& op, size_t l, const Placement& at, Vec2 s, uint8_t colour,
                const Clip& clip) {
  int px;
  int py;
  if (NearDotAxisPixel(op.fixed.x[l], at.x, at.shift, op.scaled.x[l], s.v1, px) &&
      NearDotAxisPixel(op.fixed.y[l], at.y, at.shift, op.scaled.y[l], s.v2, py)) {
    PutClipped(clip, px, py, colour);
  }
}

// What the block loop makes of a dot: its pixel's offset from the clip's
// corner, below NearMark; with NearMark flipped in when the dot is near a
// half; Outside when it lies outside the clip and is not near.
constexpr uint32_t NearMark = uint32_t{1} << 30;
constexpr uint32_t Outside = ~uint32_t{0};

ORN_ALWAYS_INLINE void PlaceBlock(const int32_t* x, const int32_t* y, const Placement& at,
                                  uint32_t* index) {
  for (int l = 0; l < Block; ++l) {
    const int32_t gx = x[l] + at.x.offset;
    const int32_t gy = y[l] + at.y.offset;
    const int32_t outside = (gx | gy | (at.x.last - gx) | (at.y.last - gy)) >> 31;
    const int32_t near = (HalfDistance(gx, at.x) | HalfDistance(gy, at.y)) >> 31;
    const uint32_t pixel =
        static_cast<uint32_t>(gy >> at.shift) * ScreenWidth + static_cast<uint32_t>(gx >> at.shift);
    index[l] = (pixel | static_cast<uint32_t>(outside)) ^ (static_cast<uint32_t>(near) & NearMark);
  }
}

// Why a dot that is not near a half lands where the exact step puts it. The
// exact step rounds RN(d + s) to a pixel, halves to even, where d is the
// dot's position (a double, exact), s the cell position (a single) and RN the
// rounding to long double, of 53 bits or more. With U = 2^shift units to the
// pixel, the units D and S are within half a unit of d U and s U, and equal
// to them when whole, so F = D + S lies within e units of the real sum
// (d + s) U: e = 0 when both are whole (band 0), else e <= 1 (band 1).
// - Every half pixel h = (k + 1/2) U is a whole number of units, as F is. A
//   dot is near when |F - h| <= band for some h, and takes the exact step
//   (with band 0 only a real tie is near). Otherwise |F - h| >= band + 1 for
//   every h, so the real sum lies on F's side of every half, at least one
//   unit (2^-shift pixels) from it.
// - RN keeps it on that side: RN is monotonic, every half is a long double,
//   and RN moves the sum by at most half an ulp, at most 2^(30 - shift - 53)
//   pixels as the sum is below 2^30 units. So RN(d + s) rounds to the pixel
//   nearest F, (F + U/2) >> shift, the loop's pixel.
// - Range: |D| <= 2^28 units (FixedShift) and |S| <= 2^29 (PlaceAxis); the
//   offset adds half a pixel and takes away the clip's first pixel (at most
//   2^27 units), so |g| < 2^30 and last - g < 2^31: no sum overflows 32 bits.
//   Shifts of negative numbers are arithmetic, as on every compiler (and in
//   C++20).
// - A pixel of the clip is far inside 16 bits, and both axes are tested
//   against the clip, as the exact step tests both against 16 bits.
ORN_VECTOR_CLONES void DrawFixedDots(const OperationDots& op, const DotGroup& group,
                                     const Placement& at, Vec2 s, const Clip& clip) {
  uint8_t* const corner = clip.corner;  // held: a byte store might alias the clip
  for (size_t first = group.begin; first < group.end; first += Block) {
    uint32_t index[Block];
    PlaceBlock(&op.fixed.x[first], &op.fixed.y[first], at, index);
    const size_t n = std::min<size_t>(Block, group.end - first);
    const uint8_t* colour = &op.colours[first];
    for (size_t l = 0; l < n; ++l) {
      if (index[l] < NearMark) {
        corner[index[l]] = colour[l];
      } else if (index[l] != Outside) {
        PutNearDot(op, first + l, at, s, colour[l], clip);
      }
    }
  }
}

// One group of an operation's dots at the cell position s; placed: `at`
// holds the operation's fixed-point placement there.
void DrawGroup(const OperationDots& op, const DotGroup& group, bool placed, const Placement& at,
               Vec2 s, const Clip& clip) {
  const DotBox& box = group.box;
  if (!Overlaps(box.minX, box.maxX, s.v1, WindowMaxX) ||
      !Overlaps(box.minY, box.maxY, s.v2, WindowMaxY)) {
    return;
  }
  if (placed) {
    DrawFixedDots(op, group, at, s, clip);
    return;
  }
  for (size_t l = group.begin; l < group.end; ++l) {
    PutExactDot(op.scaled, l, s, op.colours[l], clip);
  }
}

// The given groups of one cell, in the order of the operations; each
// operation's cell position and placement serve all its groups.
void DrawCell(int i, int j, const Matrix2& lattice, const PatternDots& pattern,
              const std::vector<GroupRef>& groups) {
  const Clip clip = OpenClip();
  if (clip.right < clip.left || clip.bottom < clip.top) {
    return;
  }
  int placedOp = 0;
  Vec2 s{};
  Placement at{};
  bool placed = false;
  for (const GroupRef& ref : groups) {
    const OperationDots& op = pattern.ops[ref.op - 1];
    if (ref.op != placedOp) {
      const SymOp& symOp = State.Ops[ref.op];
      const Vec2 cell{static_cast<float>(static_cast<long double>(i) + symOp.t1),
                      static_cast<float>(static_cast<long double>(j) + symOp.t2)};
      s = CellToScreenWith(lattice, cell);
      placed = Place(op.fixed, s, clip, at);
      placedOp = ref.op;
    }
    DrawGroup(op, op.groups[ref.group], placed, at, s, clip);
  }
}

// What a cell may cover with each group of dots: the group around the cell
// position moved by its operation's translation.
std::vector<Footprint> GroupFootprints(const PatternDots& pattern) {
  std::vector<Footprint> footprints;
  for (const GroupRef& ref : pattern.groups) {
    const SymOp& op = State.Ops[ref.op];
    const DotBox& box = pattern.ops[ref.op - 1].groups[ref.group].box;
    footprints.push_back({ReachPart{Vec2{op.t1, op.t2}, box.minX, box.maxX, box.minY, box.maxY}});
  }
  return footprints;
}

// Reads a waiting key, if any; true when it is Escape. Other keys are dropped.
bool EscapeTyped() { return KeyPressed() && ReadKey() == EscapeKey; }

// The keys of that many cells passed over: each cell reads one waiting key,
// as the loop over every cell does; true when one is Escape. The looks end at
// the first cell that finds none: passing over cells takes no time, so no key
// comes meanwhile.
bool EscapeAmongCells(long long cells) {
  for (long long n = 0; n < cells; ++n) {
    if (!KeyPressed()) {
      return false;
    }
    if (ReadKey() == EscapeKey) {
      return true;
    }
  }
  return false;
}

// The cells of the range numbered in the loop's order, column by column,
// each column from top to bottom.
struct CellOrder {
  long long left, top, rows, count;
};

CellOrder OrderOfRange() {
  const RenderSettings& range = State.Render;
  const long long columns =
      std::max(0LL, static_cast<long long>(range.CellRight) - range.CellLeft + 1);
  const long long rows =
      std::max(0LL, static_cast<long long>(range.CellBottom) - range.CellTop + 1);
  return CellOrder{range.CellLeft, range.CellTop, rows, columns * rows};
}

long long Number(const CellOrder& order, int i, int j) {
  return (i - order.left) * order.rows + (j - order.top);
}

// Every cell of the range in the loop's order: those where a group of dots
// may reach the window are drawn, each with those groups, and those passed
// over only read their keys; false when Escape stopped them. The keyboard is
// looked at once per cell drawn and once per run of cells passed over (more
// while keys wait), so Escape acts within one cell's drawing however large
// the range and however far the dots spread.
bool DrawCells(const Matrix2& lattice, const PatternDots& pattern) {
  const WindowReach reach = FindWindowReach(lattice, GroupFootprints(pattern));
  ReachSweep sweep(reach);
  const CellOrder order = OrderOfRange();
  long long unread = 0;  // the first cell that has not read its key
  std::vector<GroupRef> groups;
  int i = 0;
  int j = 0;
  while (sweep.Next(i, j)) {
    const long long cell = Number(order, i, j);
    if (EscapeAmongCells(cell - unread) || EscapeTyped()) {
      return false;
    }
    unread = cell + 1;
    groups.clear();
    for (const size_t f : sweep.Meeting()) {
      groups.push_back(pattern.groups[f]);
    }
    DrawCell(i, j, lattice, pattern, groups);
  }
  return !EscapeAmongCells(order.count - unread);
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

// The grid cells whose edges can reach the window, column by column. A cell
// covers no more than the box around its three corners, and a line draws no
// pixel outside the box of its ends, so the cells passed over would draw
// nothing, and the XOR of the others is unchanged. The grid reads no key:
// Escape acts in the cell loop. The host still looks at its events once per
// column drawn, so that the window stays current and a termination signal is
// taken however many cells the window holds; the keys stay waiting.
void DrawGridCells(const Matrix2& lattice) {
  const Footprint corners = {ReachPart{Vec2{0, 0}, 0, 0, 0, 0}, ReachPart{Vec2{1, 0}, 0, 0, 0, 0},
                             ReachPart{Vec2{0, 1}, 0, 0, 0, 0}};
  const WindowReach reach = FindWindowReach(lattice, {corners});
  const CellSpan columns = ReachedColumns(reach);
  for (int i = columns.first; i <= columns.last; ++i) {
    const std::vector<CellSpan> rows = ReachedRows(reach, i);
    if (rows.empty()) {
      continue;
    }
    KeyPressed();
    for (const CellSpan& run : rows) {
      for (int j = run.first; j <= run.last; ++j) {
        DrawGridCell(i, j, lattice);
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
    DrawGridCells(LatticeMatrix());
  }
  SetWriteMode(CopyPut);
}

void DrawPatternDots() {
  // On a degenerate lattice no operation lands anywhere: the cells only read their keys.
  if (LatticeIsDegenerate()) {
    EscapeAmongCells(OrderOfRange().count);
    return;
  }
  const Matrix2 lattice = LatticeMatrix();
  const PatternDots& pattern = TransformedDots(lattice);
  if (!DrawCells(lattice, pattern)) {
    // After Escape the bottom-right cell of the range is drawn as the last
    // one (it puts nothing when it lies outside the window).
    DrawCell(State.Render.CellRight, State.Render.CellBottom, lattice, pattern, pattern.groups);
  }
}

bool ExactDotPixel(double position, float cellPosition, int& pixel) {
  return ExactPixel(position, cellPosition, pixel);
}

void OperationDotOffsets(const Matrix2& lattice, const SymOp& op, std::vector<double>& x,
                         std::vector<double>& y) {
  ScaledDots dots;
  ScaleDots(lattice, op, static_cast<size_t>(std::max<int>(State.DotCount, 0)), dots);
  x = std::move(dots.x);
  y = std::move(dots.y);
}

void DrawPattern() {
  ComputeDotCellCoords();
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  if (State.GridFlags[State.CurrentGroup] != 0) {
    DrawLatticeGrid();
  }
  DrawPatternDots();
}
