#pragma once
// The pattern as a picture of its own for the batch commands: any size, N
// times the window's resolution (every length N times larger, every motif dot
// an N x N block), over the configured cells, over every cell that reaches the
// picture, or as one seamless repeat tile. It is drawn a band of rows at a
// time, so that a large picture is never held whole, and can be written as
// vector shapes too. The pattern window and its renderer are not touched.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/elementsdraw.h"
#include "engine/symmetry.h"
#include "engine/transforms.h"

constexpr int MaxPictureScale = 64;
constexpr int MaxPictureSide = 16384;
constexpr int MaxPictureDpi = 10000;

struct PictureRequest {
  int scale = 1;
  int width = 0;  // pixels; 0: the pattern window's times the scale (a tile: the tile's)
  int height = 0;
  bool fill = false;  // every cell that reaches the picture instead of the configured range
  bool tile = false;  // the pattern on the lattice's exact period in whole pixels
  bool elements = false;
  int dpi = 0;  // the resolution the files give, pixels per inch; 0: none
};

// Where a tile repeats: across every cell (width pixels), and down every m
// cells of the second axis with n cells of the first (height pixels). change
// is the largest relative change of a lattice vector that makes the repeat
// exact.
struct TilePeriod {
  int width = 0;
  int height = 0;
  int n = 0;
  int m = 1;
  double change = 0;
  double bx = 0;  // the second lattice vector in pixels, as adjusted
  double by = 0;
};

// A change of the lattice below this is the single-precision lattice's own
// rounding: the tile keeps the lattice as it is, and says nothing.
constexpr double RoundingChange = 1e-6;

// The smallest rectangle of whole pixels that the lattice repeats on within
// 1 % at the scale, no side above MaxPictureSide; false with a one-line reason
// when there is none. Reads the state's lattice and grid factor.
bool FindTilePeriod(int scale, TilePeriod& period, std::string& error);

// A range of cells, first to last both ways; empty when a last is below its first.
struct CellBlock {
  long firstI, lastI, firstJ, lastJ;
};

// Everything a picture needs, worked out once from the state (which is left
// as it was): the dots of every operation, the cells, the grid, the elements.
struct PictureOp {
  std::vector<double> x, y;     // the dots' offsets from the cell position, pixels
  std::vector<int32_t> fx, fy;  // in the vector loop's units, padded to its blocks
  bool fast;                    // every offset fits the vector loop
  double minX, maxX, minY, maxY;
  Vec2 t;  // the operation's translation in cells
};
struct PictureScene {
  int scale = 1;
  int width = 0;
  int height = 0;
  int dpi = 0;
  bool tiled = false;
  TilePeriod period;
  Matrix2 lattice{};  // at the grid factor times the scale
  float gridFactor = 0;
  std::vector<PictureOp> ops;
  std::vector<uint8_t> colours;
  CellBlock cells{0, -1, 0, -1};
  bool grid = false;
  uint8_t paper = 15;
  // The elements: the analysis they come from and where they go; whether
  // they are drawn, and when too many cells reach the picture, why not.
  SymmetryAnalysis analysis;
  ElementFrame elementFrame{};
  bool hasElements = false;
  std::string elementsLeftOut;
};

// The scene of the loaded group; a tile's period as FindTilePeriod found it.
// The analysis is used only with request.elements.
PictureScene BuildPictureScene(const PictureRequest& request, const TilePeriod& period,
                               const SymmetryAnalysis& analysis);

// The most cells, and dots of the motif's images, that a picture may need: no
// real picture comes near them (the largest picture of the shipped settings
// needs about 120 000 cells, and in p6mm with a motif of 3000 dots 4e9 dots),
// while a lattice almost flat or a motif factor in the thousands would keep a
// picture drawing for hours.
constexpr double MaxPictureCells = 0x1p25;
constexpr double MaxPictureDots = 0x1p34;
// At most how many cells drawing the scene visits (with the columns it
// passes) and how many dots it places: of the motif's images, and the grid's
// pixels.
struct PictureWork {
  double cells;
  double dots;
};
PictureWork WorkOf(const PictureScene& scene);
// False with a one-line reason when the scene needs more than that.
bool PictureIsBounded(const PictureScene& scene, std::string& error);

// Rows top..top + rows - 1 of the picture as colour numbers, row by row, into
// out (rows x width).
void DrawPictureBand(const PictureScene& scene, int top, int rows, uint8_t* out);

// The position of a cell's corner moved by a translation, in pixels of the
// picture, as the dots are placed from it.
struct CellPosition {
  double x;
  double y;
};
CellPosition PicturePosition(const PictureScene& scene, long i, long j, Vec2 t);
// Visits the cells of the scene's range that may draw into rows top..bottom
// of the picture (a few more, which draw nothing there, may be among them),
// column by column, each column from the top, as the window does.
void ForEachCellReaching(const PictureScene& scene, double top, double bottom,
                         const std::function<void(long i, long j)>& visit);
// Narrows the line between the points to its part within 2^28 pixels of the
// picture's corner, its ends on whole pixels, where an end lies beyond;
// false when none of it is left. Lines of cells far larger than any picture
// are then drawn and written as far as they can show.
bool ClipToPictureReach(CellPosition& from, CellPosition& to);
// Whether an operation's dots at the position may meet rows top..bottom.
bool OperationMeets(const PictureScene& scene, const PictureOp& op, CellPosition at, double top,
                    double bottom);
