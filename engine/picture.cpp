// The picture renderer. Positions are summed in fixed point (cells in 64-bit
// units, dots in a vector loop in 32-bit units relative to the band): a dot
// lands on the pixel that rounds its offset plus its cell's position, as in
// the window; a sum that comes within a hair of a half pixel takes the
// window's exact step, so that at scale 1 every dot lands where the window
// puts it. A tile places its cells on the lattice's exact period instead (see
// PlaceCell), so that its pattern repeats to the pixel, and takes the exact
// step of its first period.
#include "engine/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/reach.h"
#include "engine/renderer.h"
#include "engine/state.h"
#include "engine/vectorclones.h"

namespace {

constexpr int UnitBits = 20;
constexpr int64_t Unit = int64_t{1} << UnitBits;
constexpr int64_t Half = Unit / 2;
// Sums within this many units of a half pixel take the exact step: the units
// of an offset and of a position each lie within one unit of the real values
// (half a unit in 64-bit units), so a sum farther away rounds as the real one.
constexpr int64_t NearHalf = 2;
constexpr double FarAway = 0x1p30;  // pixels; a position beyond never reaches a picture
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to an integer.
constexpr double RoundingShift = 6755399441055744.0;
constexpr int GridColour = 9;
constexpr double MaxRelativeChange = 0.01;

int64_t ToUnits(double pixels) {
  if (!(std::fabs(pixels) < FarAway)) {
    return pixels < 0 ? -static_cast<int64_t>(FarAway * Unit)
                      : static_cast<int64_t>(FarAway * Unit);
  }
  return static_cast<int64_t>((pixels * Unit + RoundingShift) - RoundingShift);
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The pixel of a position as the units round it, a half up: the same for
// the position moved by whole pixels, wherever its double's last bits fall.
long UnitPixel(double pixels) { return static_cast<long>((ToUnits(pixels) + Half) >> UnitBits); }

// The map of cell coordinates to the picture's pixels: the first lattice
// vector (ax, 0) and the second (bx, by).
struct PixelLattice {
  double ax, bx, by;
};

PixelLattice PixelsOf(const PictureScene& scene) {
  if (scene.tiled) {
    return {static_cast<double>(scene.period.width), scene.period.bx, scene.period.by};
  }
  const double f = scene.gridFactor;
  return {f * scene.lattice.m11, f * scene.lattice.m12, f * scene.lattice.m22};
}

// A cell index, or a number of cells, within what any picture could hold.
long ClampCells(double cells) {
  const double limit = 1e9;
  return std::isnan(cells) ? 0 : static_cast<long>(std::clamp(cells, -limit, limit));
}

// The cells whose corner lies within the box x0..x1, y0..y1, one more all round.
CellBlock CellsInBox(const PixelLattice& l, double x0, double x1, double y0, double y1) {
  const double det = l.ax * l.by;
  if (!std::isfinite(det) || det == 0) {
    return {0, -1, 0, -1};
  }
  double uLow = INFINITY, uHigh = -INFINITY, vLow = INFINITY, vHigh = -INFINITY;
  for (const double x : {x0, x1}) {
    for (const double y : {y0, y1}) {
      const double v = y / l.by;
      const double u = (x - v * l.bx) / l.ax;
      uLow = std::min(uLow, u);
      uHigh = std::max(uHigh, u);
      vLow = std::min(vLow, v);
      vHigh = std::max(vHigh, v);
    }
  }
  return {ClampCells(std::floor(uLow) - 1), ClampCells(std::ceil(uHigh) + 1),
          ClampCells(std::floor(vLow) - 1), ClampCells(std::ceil(vHigh) + 1)};
}

CellBlock Intersect(CellBlock a, CellBlock b) {
  return {std::max(a.firstI, b.firstI), std::min(a.lastI, b.lastI), std::max(a.firstJ, b.firstJ),
          std::min(a.lastJ, b.lastJ)};
}

// The cells of a range whose corner lies within a box, visited column by
// column: on a slanted lattice the box's cells in each column are a short
// run, far fewer than the rows of the block around them all.
struct BoxCells {
  PixelLattice l;
  double x0, x1;
  CellBlock block;  // the columns and rows any of them lies in
};

BoxCells CellsWithin(const PixelLattice& l, double x0, double x1, double y0, double y1,
                     const CellBlock& range) {
  return {l, x0, x1, Intersect(range, CellsInBox(l, x0, x1, y0, y1))};
}

// The rows of the column whose corner may lie within the box's width, one
// more each way.
CellBlock RowsOfColumn(const BoxCells& cells, long i) {
  CellBlock rows = cells.block;
  if (cells.l.bx != 0) {
    const double a = (cells.x0 - static_cast<double>(i) * cells.l.ax) / cells.l.bx;
    const double b = (cells.x1 - static_cast<double>(i) * cells.l.ax) / cells.l.bx;
    rows.firstJ = std::max(rows.firstJ, ClampCells(std::floor(std::min(a, b)) - 1));
    rows.lastJ = std::min(rows.lastJ, ClampCells(std::ceil(std::max(a, b)) + 1));
  }
  return rows;
}

template <typename Visit>
void ForEachCellOf(const BoxCells& cells, Visit visit) {
  for (long i = cells.block.firstI; i <= cells.block.lastI; ++i) {
    const CellBlock rows = RowsOfColumn(cells, i);
    for (long j = rows.firstJ; j <= rows.lastJ; ++j) {
      visit(i, j);
    }
  }
}

// At most how many cells the visit meets, and the columns it passes, summed:
// each row of the block holds no more cells than the box's width takes.
double CellSteps(const BoxCells& cells) {
  const CellBlock& b = cells.block;
  if (b.lastI < b.firstI || b.lastJ < b.firstJ) {
    return 0;
  }
  const double columns = static_cast<double>(b.lastI) - b.firstI + 1;
  const double rows = static_cast<double>(b.lastJ) - b.firstJ + 1;
  const double perRow =
      (cells.x1 - cells.x0 + 2 * std::fabs(cells.l.bx)) / std::fabs(cells.l.ax) + 3;
  return columns + rows * std::min(columns, perRow);
}

// How far from a cell's corner anything the cell draws may lie: its dots,
// moved by the operations' translations, their blocks, its grid edges and a
// pixel more.
double Margin(const PictureScene& scene) {
  const PixelLattice l = PixelsOf(scene);
  double margin = std::fabs(l.ax) + std::fabs(l.bx) + std::fabs(l.by);
  for (const PictureOp& op : scene.ops) {
    const double shift = std::fabs(op.t.v1 * l.ax + op.t.v2 * l.bx) + std::fabs(op.t.v2 * l.by);
    margin = std::max(margin, shift + std::max({-op.minX, op.maxX, -op.minY, op.maxY, 0.0}));
  }
  return std::min(margin, FarAway) + scene.scale + 2;
}

// The cells of the scene's range that may draw into rows top..bottom of the
// picture (a few more, which draw nothing there, may be among them).
BoxCells CellsNear(const PictureScene& scene, double top, double bottom) {
  const double margin = Margin(scene);
  return CellsWithin(PixelsOf(scene), -margin, scene.width + margin, top - margin, bottom + margin,
                     scene.cells);
}

// A cell's position moved by a translation, in units; for the exact step,
// the position as the window computes it (a single), or on a tile that of
// its part within the first period, and the whole pixels of the periods
// that move it from there.
struct PlacedCell {
  int64_t ux, uy;
  float x, y;
  int64_t shiftX, shiftY;
};

// On a tile a cell's position is a whole multiple of the period from one of
// the cells 0..m - 1 of the first column, so that the pattern repeats to the
// unit: cell (i, j) is cell (0, j - q m) moved i - q n cells across and q
// periods down. Its dots near a half pixel take the window's exact step at
// that first cell, so they round as the window's do there, and alike in
// every period.
PlacedCell PlaceCell(const PictureScene& scene, long i, long j, Vec2 t) {
  if (!scene.tiled) {
    const Vec2 s = CellToScreenAt(scene.lattice, scene.gridFactor,
                                  Vec2{static_cast<float>(static_cast<long double>(i) + t.v1),
                                       static_cast<float>(static_cast<long double>(j) + t.v2)});
    return {ToUnits(s.v1), ToUnits(s.v2), s.v1, s.v2, 0, 0};
  }
  const TilePeriod& p = scene.period;
  const int64_t q = FloorDiv(j, p.m);
  const int64_t j0 = j - q * p.m;
  const int64_t across = (i - q * p.n) * p.width;
  const double v = static_cast<double>(j0) + t.v2;
  const Vec2 s = CellToScreenAt(scene.lattice, scene.gridFactor, Vec2{t.v1, static_cast<float>(v)});
  return {across * Unit + ToUnits(v * p.bx + t.v1 * p.width),
          q * p.height * Unit + ToUnits(v * p.by),
          s.v1,
          s.v2,
          across,
          q * p.height};
}

// The pixel of a sum of units, or where it is near a half, the window's
// exact step at the cell, moved by shift (a sum beyond 16 bits lies outside
// every picture).
int64_t PixelOf(int64_t offsetUnits, int64_t cellUnits, double offset, float cell, int64_t shift) {
  const int64_t g = offsetUnits + cellUnits + Half;
  if (((g + NearHalf) & (Unit - 1)) <= 2 * NearHalf) {
    int pixel = 0;
    return ExactDotPixel(offset, cell, pixel) ? pixel + shift : int64_t{1} << 40;
  }
  return g >> UnitBits;
}

// A band of the picture being drawn, with room around it for the blocks of
// dots that start beside it: picture pixel (x, y) is at
// pixels[(y - top) * stride + x - left].
struct Band {
  uint8_t* pixels;
  long stride;
  long left, top, right, bottom;  // the room, picture coordinates
  long rowsTop, rowsBottom;       // the band's own rows
  int side;                       // of a dot's block
};

// Sets one pixel of the band, copying or inverting, when the room holds it.
void Touch(const Band& band, long x, long y, uint8_t colour, bool invert) {
  if (x < band.left || x > band.right || y < band.top || y > band.bottom) {
    return;
  }
  uint8_t& pixel = band.pixels[(y - band.top) * band.stride + (x - band.left)];
  pixel = invert ? static_cast<uint8_t>(pixel ^ colour) : colour;
}

// A line from (x1, y1) to (x2, y2) as the window's line puts its pixels,
// side pixels wide: at every pixel of it a square of side pixels (a grid line
// at the scale, whose joints then meet as the window's do), or as the
// window's thick line a run of side pixels across it, its first offset from
// the pixel. Each pixel of the band that the line covers is set once.
struct Stroke {
  int side;
  int offset;
  bool square;
  uint8_t colour;
  bool invert;
};

// A line's pixels: along its major axis from a1 to a2, and across it at each
// place along the window's rounding between its end pixels, or for a line
// on a tile the rounding of the exact line there (its units, a half rounded
// up), which every repeat of the line has alike.
struct LinePath {
  bool xMajor;
  long a1, a2;
  long c1, rise;  // the window's: the first end's pixel across, and the rise to the last
  bool exact;
  double ea, ec, slope;  // the exact line's: a point of it, and its rise a pixel along
  long Across(long a) const {
    if (exact) {
      return UnitPixel(ec + (static_cast<double>(a) - ea) * slope);
    }
    const long length = a2 - a1;
    return length == 0 ? c1
                       : c1 + static_cast<long>(FloorDiv(2 * (a - a1) * rise + length, 2 * length));
  }
};

LinePath WindowPath(long x1, long y1, long x2, long y2) {
  const bool xMajor = std::labs(x2 - x1) > std::labs(y2 - y1);
  long a1 = xMajor ? x1 : y1, c1 = xMajor ? y1 : x1;
  long a2 = xMajor ? x2 : y2, c2 = xMajor ? y2 : x2;
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(c1, c2);
  }
  return {xMajor, a1, a2, c1, c2 - c1, false, 0, 0, 0};
}

LinePath ExactPath(CellPoint from, CellPoint to) {
  const bool xMajor = ToUnits(std::fabs(to.x - from.x)) > ToUnits(std::fabs(to.y - from.y));
  double a1 = xMajor ? from.x : from.y, c1 = xMajor ? from.y : from.x;
  double a2 = xMajor ? to.x : to.y, c2 = xMajor ? to.y : to.x;
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(c1, c2);
  }
  return {xMajor,
          UnitPixel(a1),
          UnitPixel(a2),
          0,
          0,
          true,
          a1,
          c1,
          a2 > a1 ? (c2 - c1) / (a2 - a1) : 0.0};
}

void StrokeLine(const Band& band, const LinePath& line, const Stroke& stroke) {
  const bool xMajor = line.xMajor;
  const long a1 = line.a1;
  const long a2 = line.a2;
  const auto across = [&line](long a) { return line.Across(a); };
  const long roomLow = xMajor ? band.left : band.top;
  const long roomHigh = xMajor ? band.right : band.bottom;
  const long alongOffset = stroke.square ? stroke.offset : 0;
  const long alongReach = stroke.square ? stroke.side - 1 : 0;
  const long from = std::max(a1 + alongOffset, roomLow);
  const long to = std::min(a2 + alongOffset + alongReach, roomHigh);
  for (long a = from; a <= to; ++a) {
    // The line's pixels whose squares or runs reach this place along it.
    const long first = std::max(a - alongOffset - alongReach, a1);
    const long last = std::min(a - alongOffset, a2);
    const long acrossFirst = across(first);
    const long acrossLast = last == first ? acrossFirst : across(last);
    const long low = std::min(acrossFirst, acrossLast) + stroke.offset;
    const long high = std::max(acrossFirst, acrossLast) + stroke.offset + stroke.side - 1;
    for (long c = low; c <= high; ++c) {
      if (xMajor) {
        Touch(band, a, c, stroke.colour, stroke.invert);
      } else {
        Touch(band, c, a, stroke.colour, stroke.invert);
      }
    }
  }
}

// Halves to even, as the window rounds the elements' ends and centres.
long Nearest(double value) { return static_cast<long>(std::nearbyint(value)); }

CellPosition CornerPixel(const PlacedCell& at, bool window) {
  if (window) {
    return {std::rint(static_cast<double>(at.x)), std::rint(static_cast<double>(at.y))};
  }
  return {static_cast<double>((at.ux + Half) >> UnitBits),
          static_cast<double>((at.uy + Half) >> UnitBits)};
}

// A grid edge between two corners' pixels: where a corner lies far beyond
// any picture, only the part of the edge within reach of it.
void GridEdge(const Band& band, CellPosition from, CellPosition to, const Stroke& stroke) {
  if (ClipToPictureReach(from, to)) {
    StrokeLine(band,
               WindowPath(static_cast<long>(from.x), static_cast<long>(from.y),
                          static_cast<long>(to.x), static_cast<long>(to.y)),
               stroke);
  }
}

// The grid as the window draws it, in XOR mode: from every cell's corner its
// edge along each axis, every pixel of the line a square of the scale's side.
void DrawGrid(const PictureScene& scene, const Band& band) {
  const Stroke stroke{scene.scale, 0, true, static_cast<uint8_t>(GridColour), true};
  const bool window = !scene.tiled;
  ForEachCellOf(CellsNear(scene, band.rowsTop, band.rowsBottom), [&](long i, long j) {
    const CellPosition corner = CornerPixel(PlaceCell(scene, i, j, Vec2{0, 0}), window);
    GridEdge(band, corner, CornerPixel(PlaceCell(scene, i + 1, j, Vec2{0, 0}), window), stroke);
    GridEdge(band, corner, CornerPixel(PlaceCell(scene, i, j + 1, Vec2{0, 0}), window), stroke);
  });
}

// A dot's block, side x side pixels from its corner at the room's pixel of
// that index; Side 0: any side.
template <int Side>
ORN_ALWAYS_INLINE void PutBlock(uint8_t* pixels, long stride, int side, size_t corner,
                                uint8_t colour) {
  uint8_t* at = pixels + corner;
  if (Side == 1) {
    *at = colour;
    return;
  }
  const int length = Side != 0 ? Side : side;
  for (int row = 0; row < length; ++row) {
    std::memset(at + row * stride, colour, static_cast<size_t>(length));
  }
}

// The dots go through a loop the compiler turns into vector code: their
// offsets in 32-bit units of 2^-FastBits pixels, the cell's position relative
// to the band's room in the same units (rounded down from the 64-bit units,
// which keeps a tile's period whole), a pixel per dot as an index into the
// room, marked where the sum comes near a half pixel (the exact step is taken
// there), or Outside. The sums stay within 2^31 where the offsets
// and the position lie within 2^29 units; other cells take the 64-bit steps.
constexpr int FastBits = 14;
constexpr int64_t FastLimit = int64_t{1} << 29;
constexpr int FastBlock = 64;  // the offsets are padded to whole blocks
constexpr uint32_t NearMark = uint32_t{1} << 30;
constexpr uint32_t Outside = ~uint32_t{0};

struct FastPlace {
  int32_t x, y;          // the position in room units, with half a pixel added
  int32_t lastX, lastY;  // the last block corners in the room, pixels
  int32_t stride;
};

// A block of FastBlock dots; its fixed length lets the compiler make vector
// code of it.
ORN_ALWAYS_INLINE void PlaceFastBlock(const int32_t* dx, const int32_t* dy, const FastPlace& at,
                                      uint32_t* index) {
  constexpr int32_t mask = (int32_t{1} << FastBits) - 1;
  constexpr int32_t band = NearHalf;
  constexpr int32_t width = 2 * band + 1;
  for (int l = 0; l < FastBlock; ++l) {
    const int32_t gx = dx[l] + at.x;
    const int32_t gy = dy[l] + at.y;
    const int32_t px = gx >> FastBits;
    const int32_t py = gy >> FastBits;
    const int32_t outside = (px | py | (at.lastX - px) | (at.lastY - py)) >> 31;
    const int32_t near = ((((gx + band) & mask) - width) | (((gy + band) & mask) - width)) >> 31;
    const uint32_t pixel =
        static_cast<uint32_t>(py) * static_cast<uint32_t>(at.stride) + static_cast<uint32_t>(px);
    index[l] = (pixel | static_cast<uint32_t>(outside)) ^ (static_cast<uint32_t>(near) & NearMark);
  }
}

ORN_VECTOR_CLONES void PlaceFastDots(const int32_t* dx, const int32_t* dy, size_t count,
                                     const FastPlace& at, uint32_t* index) {
  for (size_t first = 0; first < count; first += FastBlock) {
    uint32_t block[FastBlock];  // local: no store of it can touch what the loop reads
    PlaceFastBlock(dx + first, dy + first, at, block);
    std::memcpy(index + first, block, sizeof block);
  }
}

template <int Side>
void PutDot(const PictureOp& op, size_t l, const PlacedCell& at, const Band& band, uint8_t colour) {
  const int64_t x = PixelOf(ToUnits(op.x[l]), at.ux, op.x[l], at.x, at.shiftX);
  const int64_t y = PixelOf(ToUnits(op.y[l]), at.uy, op.y[l], at.y, at.shiftY);
  const long spare = band.side - 1;
  if (x >= band.left && x <= band.right - spare && y >= band.top && y <= band.bottom - spare) {
    PutBlock<Side>(band.pixels, band.stride, band.side,
                   static_cast<size_t>((y - band.top) * band.stride + (x - band.left)), colour);
  }
}

// The cell's position for the vector loop; false where the sums might not fit.
bool PlaceFast(const PlacedCell& at, const Band& band, FastPlace& place) {
  constexpr int drop = UnitBits - FastBits;
  constexpr int64_t unit = int64_t{1} << FastBits;
  const int64_t x = (at.ux >> drop) - band.left * unit + unit / 2;
  const int64_t y = (at.uy >> drop) - band.top * unit + unit / 2;
  if (!(std::llabs(x) < FastLimit && std::llabs(y) < FastLimit)) {
    return false;
  }
  const long spare = band.side - 1;
  place = FastPlace{static_cast<int32_t>(x), static_cast<int32_t>(y),
                    static_cast<int32_t>(band.right - spare - band.left),
                    static_cast<int32_t>(band.bottom - spare - band.top),
                    static_cast<int32_t>(band.stride)};
  return true;
}

// One axis of a dot that the vector loop found near a half pixel on some
// axis: the room's pixel, by the exact step where this axis is the near one.
int64_t NearAxisPixel(int32_t offset, int32_t position, double exactOffset, float cell,
                      int64_t shift, long roomFirst) {
  constexpr int32_t mask = (int32_t{1} << FastBits) - 1;
  const int32_t g = offset + position;
  if (((g + NearHalf) & mask) - (2 * NearHalf + 1) >= 0) {
    return g >> FastBits;
  }
  int pixel = 0;
  return ExactDotPixel(exactOffset, cell, pixel) ? pixel + shift - roomFirst : int64_t{-1};
}

template <int Side>
void PutNearDot(const PictureOp& op, size_t l, const PlacedCell& at, const FastPlace& place,
                const Band& band, uint8_t colour) {
  const int64_t x = NearAxisPixel(op.fx[l], place.x, op.x[l], at.x, at.shiftX, band.left);
  const int64_t y = NearAxisPixel(op.fy[l], place.y, op.y[l], at.y, at.shiftY, band.top);
  if (x >= 0 && x <= place.lastX && y >= 0 && y <= place.lastY) {
    PutBlock<Side>(band.pixels, band.stride, band.side, static_cast<size_t>(y * band.stride + x),
                   colour);
  }
}

// Dots of one pixel (scale 1) put a block at a time as soon as they are
// placed, the block's indices still at hand, as the window's renderer does.
ORN_VECTOR_CLONES void PutFastPixels(const PictureOp& op, const uint8_t* colours, size_t count,
                                     const PlacedCell& at, const FastPlace& place,
                                     const Band& band) {
  uint8_t* const pixels = band.pixels;  // held: a byte store might alias the band
  for (size_t first = 0; first < count; first += FastBlock) {
    uint32_t index[FastBlock];
    PlaceFastBlock(&op.fx[first], &op.fy[first], place, index);
    const size_t n = std::min<size_t>(FastBlock, count - first);
    for (size_t l = 0; l < n; ++l) {
      if (index[l] < NearMark) {
        pixels[index[l]] = colours[first + l];
      } else if (index[l] != Outside) {
        PutNearDot<1>(op, first + l, at, place, band, colours[first + l]);
      }
    }
  }
}

template <int Side>
void PutOperation(const PictureOp& op, const std::vector<uint8_t>& colours, const PlacedCell& at,
                  const Band& band, std::vector<uint32_t>& index) {
  FastPlace place;
  if (!op.fast || !PlaceFast(at, band, place)) {
    for (size_t l = 0; l < colours.size(); ++l) {
      PutDot<Side>(op, l, at, band, colours[l]);
    }
    return;
  }
  if constexpr (Side == 1) {
    PutFastPixels(op, colours.data(), colours.size(), at, place, band);
    return;
  }
  index.resize(op.fx.size());
  PlaceFastDots(op.fx.data(), op.fy.data(), op.fx.size(), place, index.data());
  // Held in locals: a byte store might alias anything the loop reads.
  const uint32_t* const placed = index.data();
  const uint8_t* const colour = colours.data();
  uint8_t* const pixels = band.pixels;
  const long stride = band.stride;
  const int side = band.side;
  const size_t count = colours.size();
  for (size_t l = 0; l < count; ++l) {
    if (placed[l] < NearMark) {
      PutBlock<Side>(pixels, stride, side, placed[l], colour[l]);
    } else if (placed[l] != Outside) {
      PutNearDot<Side>(op, l, at, place, band, colour[l]);
    }
  }
}

template <int Side>
void DrawDots(const PictureScene& scene, const Band& band) {
  std::vector<uint32_t> index;
  ForEachCellOf(CellsNear(scene, band.rowsTop, band.rowsBottom), [&](long i, long j) {
    for (const PictureOp& op : scene.ops) {
      const PlacedCell at = PlaceCell(scene, i, j, op.t);
      if (OperationMeets(
              scene, op,
              CellPosition{static_cast<double>(at.ux) / Unit, static_cast<double>(at.uy) / Unit},
              band.rowsTop, band.rowsBottom)) {
        PutOperation<Side>(op, scene.colours, at, band, index);
      }
    }
  });
}

// The pixels of a symbol at the scale around its centre pixel, 2 reach + 1
// a side, each tested at its middle in pixels of scale 1.
struct SymbolMask {
  long reach;
  std::vector<uint8_t> inside;
};

SymbolMask MaskOf(int order, int scale, double grow) {
  SymbolMask mask{static_cast<long>(SymbolReach + 1) * scale, {}};
  const long side = 2 * mask.reach + 1;
  mask.inside.resize(static_cast<size_t>(side * side));
  for (long dy = -mask.reach; dy <= mask.reach; ++dy) {
    for (long dx = -mask.reach; dx <= mask.reach; ++dx) {
      mask.inside[static_cast<size_t>((dy + mask.reach) * side + dx + mask.reach)] =
          InSymbol(order, (dx + 0.5) / scale - 0.5, (dy + 0.5) / scale - 0.5, grow);
    }
  }
  return mask;
}

void PutSymbol(const Band& band, const SymbolMask& mask, long cx, long cy, uint8_t colour) {
  const long side = 2 * mask.reach + 1;
  const long top = std::max(-mask.reach, band.top - cy);
  const long bottom = std::min(mask.reach, band.bottom - cy);
  for (long dy = top; dy <= bottom; ++dy) {
    for (long dx = -mask.reach; dx <= mask.reach; ++dx) {
      if (mask.inside[static_cast<size_t>((dy + mask.reach) * side + dx + mask.reach)] != 0) {
        Touch(band, cx + dx, cy + dy, colour, false);
      }
    }
  }
}

// Whether a segment, so wide, may reach the band's room.
bool SegmentMeets(const Band& band, const ElementSegment& s, int width) {
  return std::max(s.from.y, s.to.y) + width >= band.top &&
         std::min(s.from.y, s.to.y) - width <= band.bottom;
}

// The elements that reach the band: found for the band alone, each shape
// as the whole picture has it.
void DrawElements(const PictureScene& scene, const Band& band) {
  ElementFrame frame = scene.elementFrame;
  frame.bandTop = band.top;
  frame.bandBottom = band.bottom;
  ElementShapes shapes;
  if (!FindElementShapes(scene.analysis, frame, shapes)) {
    return;
  }
  const int width = ElementLineWidth * scene.scale;
  // Each pixel of scale 1 a block: the line covers the blocks of the window's
  // line, its own block in the middle, where the symbols' middles lie too.
  const Stroke stroke{width, -(ElementLineWidth / 2) * scene.scale, false,
                      static_cast<uint8_t>(shapes.colour), false};
  // A tile's elements round alike in every repeat; a picture's as the window's.
  const auto pixel = scene.tiled ? UnitPixel : Nearest;
  const auto draw = [&](const ElementSegment& s) {
    if (SegmentMeets(band, s, width)) {
      StrokeLine(band,
                 scene.tiled ? ExactPath(s.from, s.to)
                             : WindowPath(Nearest(s.from.x), Nearest(s.from.y), Nearest(s.to.x),
                                          Nearest(s.to.y)),
                 stroke);
    }
  };
  for (const GlideLine& glide : shapes.glides) {
    for (const ElementSegment& dash : GlideDashes(glide)) {
      draw(dash);
    }
  }
  for (const ElementSegment& mirror : shapes.mirrors) {
    draw(mirror);
  }
  // The symbols of each order, ringed and plain, worked out once a band.
  SymbolMask masks[7][2];
  for (const ElementSymbol& centre : shapes.centres) {
    SymbolMask* both = masks[std::clamp(centre.order, 0, 6)];
    if (both[0].inside.empty()) {
      both[0] = MaskOf(centre.order, scene.scale, SymbolRing);
      both[1] = MaskOf(centre.order, scene.scale, 0);
    }
    const long cx = pixel(centre.at.x);
    const long cy = pixel(centre.at.y);
    PutSymbol(band, both[0], cx, cy, scene.paper);
    PutSymbol(band, both[1], cx, cy, static_cast<uint8_t>(shapes.colour));
  }
}

// The dots of every operation at the state's lattice and grid factor.
void AddOperations(PictureScene& scene) {
  const size_t count = static_cast<size_t>(std::max<int>(State.DotCount, 0));
  scene.colours.resize(count);
  for (size_t l = 0; l < count; ++l) {
    scene.colours[l] = static_cast<uint8_t>(State.MotifDots[l + 1].colour & 15);
  }
  if (LatticeIsDegenerate()) {
    return;
  }
  ComputeDotCellCoords();
  scene.ops.reserve(State.OpCount);
  for (int k = 1; k <= State.OpCount; ++k) {
    PictureOp op;
    OperationDotOffsets(scene.lattice, State.Ops[k], op.x, op.y);
    op.t = Vec2{State.Ops[k].t1, State.Ops[k].t2};
    op.minX = op.minY = INFINITY;
    op.maxX = op.maxY = -INFINITY;
    op.fast = true;
    const size_t padded = (count + FastBlock - 1) / FastBlock * FastBlock;
    op.fx.assign(padded, 0);
    op.fy.assign(padded, 0);
    for (size_t l = 0; l < count; ++l) {
      constexpr int drop = UnitBits - FastBits;
      const int64_t x = ToUnits(op.x[l]) >> drop;
      const int64_t y = ToUnits(op.y[l]) >> drop;
      op.fast = op.fast && std::llabs(x) < FastLimit && std::llabs(y) < FastLimit;
      op.fx[l] = static_cast<int32_t>(std::clamp(x, -FastLimit, FastLimit));
      op.fy[l] = static_cast<int32_t>(std::clamp(y, -FastLimit, FastLimit));
      op.minX = std::min(op.minX, op.x[l]);
      op.maxX = std::max(op.maxX, op.x[l]);
      op.minY = std::min(op.minY, op.y[l]);
      op.maxY = std::max(op.maxY, op.y[l]);
    }
    scene.ops.push_back(std::move(op));
  }
}

// The lattice of the tile's exact period, as the state holds a lattice.
void SetTileLattice(const TilePeriod& period, float gridFactor) {
  State.Lattice.a = static_cast<float>(period.width / static_cast<double>(gridFactor));
  State.Lattice.b = static_cast<float>(std::hypot(period.bx, period.by) / gridFactor);
  State.Lattice.gamma =
      static_cast<float>(std::atan2(period.by, -period.bx) / static_cast<double>(DegToRad));
}

// Where the elements go, and whether they are drawn: not when the operations
// form no group, nor when more cells reach the picture than its share, by
// its area, of the window's MaxElementCells.
void PlaceElements(PictureScene& scene, const SymmetryAnalysis& analysis) {
  const PixelLattice l = PixelsOf(scene);
  const double windowArea = static_cast<double>(WindowMaxX + 1) * (WindowMaxY + 1);
  const double pictures =
      static_cast<double>(scene.width) * scene.height / (windowArea * scene.scale * scene.scale);
  scene.elementFrame = ElementFrame{l.ax,
                                    l.bx,
                                    0,
                                    l.by,
                                    {0, 0},
                                    scene.width - 1.0,
                                    scene.height - 1.0,
                                    scene.cells.firstI,
                                    scene.cells.lastI,
                                    scene.cells.firstJ,
                                    scene.cells.lastJ,
                                    scene.scale,
                                    static_cast<long>(MaxElementCells * std::max(1.0, pictures))};
  scene.elementFrame.anchoredDashes = true;
  scene.analysis = analysis;
  scene.elementsLeftOut = analysis.isGroup ? TooManyElementCells(scene.elementFrame) : "";
  scene.hasElements = analysis.isGroup && scene.elementsLeftOut.empty();
}

}  // namespace

bool FindTilePeriod(int scale, TilePeriod& period, std::string& error) {
  const Matrix2 l = LatticeMatrix();
  const double f = static_cast<double>(State.Render.GridFactor) * scale;
  const double ax = f * l.m11, bx = f * l.m12, by = f * l.m22;
  error = "no rectangle of whole pixels up to " + std::to_string(MaxPictureSide) +
          " on a side repeats this lattice within 1 %";
  if (LatticeIsDegenerate() || !std::isfinite(ax * by) || ax <= 0 || by <= 0) {
    return false;
  }
  const double width = std::round(ax);
  const double aChange = std::fabs(width - ax) / ax;
  if (width < 1 || width > MaxPictureSide || aChange > MaxRelativeChange) {
    return false;
  }
  const double length = std::hypot(bx, by);
  // A tile m cells high holds m cells: past the cells of any picture the
  // search ends.
  const double lastM = std::min((MaxPictureSide + 0.5) / by, MaxPictureCells);
  for (double m = std::max(1.0, std::ceil(0.5 / by)); m <= lastM; ++m) {
    const double n = std::round(-m * bx / ax);
    const double height = std::round(m * by);
    const double newBx = -n * width / m;
    const double newBy = height / m;
    const double change = std::max(aChange, std::hypot(newBx - bx, newBy - by) / length);
    if (height >= 1 && height <= MaxPictureSide && change <= MaxRelativeChange &&
        std::fabs(n) <= MaxPictureCells) {
      period = TilePeriod{static_cast<int>(width),
                          static_cast<int>(height),
                          static_cast<int>(n),
                          static_cast<int>(m),
                          change,
                          newBx,
                          newBy};
      return true;
    }
  }
  return false;
}

PictureScene BuildPictureScene(const PictureRequest& request, const TilePeriod& period,
                               const SymmetryAnalysis& analysis) {
  const RenderSettings render = State.Render;
  const LatticeParams lattice = State.Lattice;
  PictureScene scene;
  scene.scale = request.scale;
  scene.dpi = request.dpi;
  scene.tiled = request.tile;
  scene.period = period;
  scene.gridFactor = static_cast<float>(static_cast<double>(render.GridFactor) * request.scale);
  // A lattice that needs no adjustment keeps its dots where the window has them.
  if (request.tile && period.change >= RoundingChange) {
    SetTileLattice(period, scene.gridFactor);
  }
  State.Render.GridFactor = scene.gridFactor;
  scene.lattice = LatticeMatrix();
  AddOperations(scene);
  scene.width = request.width != 0 ? request.width
                : request.tile     ? period.width
                                   : (WindowMaxX + 1) * request.scale;
  scene.height = request.height != 0 ? request.height
                 : request.tile      ? period.height
                                     : (WindowMaxY + 1) * request.scale;
  scene.grid = State.GridFlags[State.CurrentGroup] != 0;
  scene.paper = static_cast<uint8_t>(State.PaperColour & 15);
  if (request.fill || request.tile) {
    const double margin = Margin(scene);
    scene.cells =
        CellsInBox(PixelsOf(scene), -margin, scene.width + margin, -margin, scene.height + margin);
  } else {
    scene.cells = CellBlock{render.CellLeft, render.CellRight, render.CellTop, render.CellBottom};
  }
  if (request.elements) {
    PlaceElements(scene, analysis);
  }
  State.Render = render;
  State.Lattice = lattice;
  ComputeDotCellCoords();
  return scene;
}

bool ClipToPictureReach(CellPosition& from, CellPosition& to) {
  constexpr double reach = 0x1p28;  // pixels; far beyond any picture, and sums of it fit
  const auto within = [](CellPosition p) {
    return std::fabs(p.x) <= reach && std::fabs(p.y) <= reach;
  };
  if (within(from) && within(to)) {
    return true;
  }
  const CellPoint start{from.x, from.y};
  const CellPoint step{to.x - from.x, to.y - from.y};
  double first = 0;
  double last = 1;
  if (!ClipSegment(start, step, {-reach, -reach}, {reach, reach}, first, last)) {
    return false;
  }
  const CellPosition a{std::rint(from.x + first * step.x), std::rint(from.y + first * step.y)};
  to = {std::rint(from.x + last * step.x), std::rint(from.y + last * step.y)};
  from = a;
  return within(from) && within(to);
}

void ForEachCellReaching(const PictureScene& scene, double top, double bottom,
                         const std::function<void(long i, long j)>& visit) {
  ForEachCellOf(CellsNear(scene, top, bottom), visit);
}

PictureWork WorkOf(const PictureScene& scene) {
  const double cells = CellSteps(CellsNear(scene, 0, scene.height - 1));
  double perCell = static_cast<double>(scene.ops.size() * scene.colours.size());
  if (scene.grid) {
    // Each cell's two edges, as far as a picture can hold them, every pixel
    // of them a square of the scale's side.
    const PixelLattice l = PixelsOf(scene);
    const double most = std::max(scene.width, scene.height) + 2.0 * scene.scale;
    perCell += (std::min(std::fabs(l.ax), most) + std::min(std::hypot(l.bx, l.by), most) + 2) *
               scene.scale;
  }
  return {cells, cells * perCell};
}

bool PictureIsBounded(const PictureScene& scene, std::string& error) {
  const auto [cells, dots] = WorkOf(scene);
  char text[160];
  if (cells > MaxPictureCells) {
    std::snprintf(text, sizeof text,
                  "too many cells for the picture: %.2g of them may reach it, more than the "
                  "%.2g of any real picture",
                  cells, MaxPictureCells);
  } else if (dots > MaxPictureDots) {
    std::snprintf(text, sizeof text,
                  "too many dots for the picture: %.2g of the motif's and the grid's may reach it, "
                  "more than the %.2g of any real picture",
                  dots, MaxPictureDots);
  } else {
    return true;
  }
  error = text;
  return false;
}

bool OperationMeets(const PictureScene& scene, const PictureOp& op, CellPosition at, double top,
                    double bottom) {
  const double spare = scene.scale + 1;
  return at.x + op.maxX > -spare && at.x + op.minX < scene.width + 1 &&
         at.y + op.maxY > top - spare && at.y + op.minY < bottom + 1;
}

CellPosition PicturePosition(const PictureScene& scene, long i, long j, Vec2 t) {
  const PlacedCell at = PlaceCell(scene, i, j, t);
  if (!scene.tiled) {
    return {at.x, at.y};
  }
  return {static_cast<double>(at.ux) / Unit, static_cast<double>(at.uy) / Unit};
}

void DrawPictureBand(const PictureScene& scene, int top, int rows, uint8_t* out) {
  const long spare = scene.scale - 1;
  const long stride = scene.width + 2 * spare;
  // Kept from one band to the next: its memory is taken once.
  static std::vector<uint8_t> room;
  room.assign(static_cast<size_t>(stride) * (rows + 2 * spare), scene.paper);
  const Band band{room.data(),
                  stride,
                  -spare,
                  top - spare,
                  scene.width - 1 + spare,
                  top + rows - 1 + spare,
                  top,
                  top + rows - 1,
                  scene.scale};
  if (scene.grid) {
    DrawGrid(scene, band);
  }
  switch (scene.scale) {
    case 1:
      DrawDots<1>(scene, band);
      break;
    case 2:
      DrawDots<2>(scene, band);
      break;
    case 4:
      DrawDots<4>(scene, band);
      break;
    case 8:
      DrawDots<8>(scene, band);
      break;
    default:
      DrawDots<0>(scene, band);
  }
  if (scene.hasElements) {
    DrawElements(scene, band);
  }
  for (int row = 0; row < rows; ++row) {
    std::memcpy(out + static_cast<size_t>(row) * scene.width,
                room.data() + (row + spare) * stride + spare, static_cast<size_t>(scene.width));
  }
}
