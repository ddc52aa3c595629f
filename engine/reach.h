#pragma once
// The cells of the range that can put anything into the pattern window, found
// without visiting the others. Along a column of cells, and along a row, a
// cell's position only grows or only shrinks (every step of the transform
// keeps the order of its input), so the cells that reach the window form one
// run per column and are found by bisection: the cost of a rendering follows
// what it can show, not the size of the range.

#include <cstddef>
#include <vector>

#include "engine/state.h"
#include "engine/transforms.h"

// The largest pixel coordinates of the pattern window, relative to its corner.
constexpr int WindowMaxX = PatternRight - PatternLeft;  // 512
constexpr int WindowMaxY = PatternBottom - PatternTop;  // 416

// A run of cell indices, first to last; empty when last < first.
struct CellSpan {
  int first;
  int last;
};

// One part of what a cell may cover: a box around the cell's position with
// the part's offset added to the cell indices (an operation's translation, a
// corner of the cell), its sides relative to that position.
struct ReachPart {
  Vec2 offset;
  double minX, maxX, minY, maxY;
};

// All that one cell may cover: the box around its parts' boxes. A part whose
// box is empty (minX > maxX or minY > maxY) covers nothing.
using Footprint = std::vector<ReachPart>;

struct FootprintReach {
  Footprint parts;
  CellSpan columns;  // the columns where the footprint may meet the window
  CellSpan rows;     // the rows where it meets the window's height
};

// The footprints over the cell range of RenderSettings on this lattice.
struct WindowReach {
  Matrix2 lattice;
  std::vector<FootprintReach> footprints;
};

// A footprint meets the window where its box at the cell comes closer than
// one pixel to 0..WindowMaxX and 0..WindowMaxY: its high side above -1 and
// its low side below the largest coordinate + 1, summed in double from the
// cell position the renderer computes. For a footprint of one part this is
// exactly the renderer's test of an operation in a cell, wherever the cell's
// position is a number.
WindowReach FindWindowReach(const Matrix2& lattice, const std::vector<Footprint>& footprints);
// The columns of the range where some footprint may meet the window.
CellSpan ReachedColumns(const WindowReach& reach);
// The cells of one column where some footprint meets the window, top to
// bottom, as runs that neither overlap nor touch.
std::vector<CellSpan> ReachedRows(const WindowReach& reach, int column);

// The cells where the footprints meet the window one by one in the
// renderer's order (column by column, each column from top to bottom), each
// with the footprints that meet it. Only the footprints that may meet a
// column are looked at there, and columns that none may meet are jumped
// over: the cost follows the cells met, however many footprints there are
// and however far apart they lie.
class ReachSweep {
 public:
  explicit ReachSweep(const WindowReach& reach);
  // The next cell met; false after the last.
  bool Next(int& column, int& row);
  // The footprints that meet the cell Next gave, as indices into
  // reach.footprints, ascending.
  const std::vector<size_t>& Meeting() const { return meeting_; }

 private:
  struct RowSpan {
    long long first;
    long long last;
    size_t footprint;
  };
  bool NextColumn();
  bool NextRow(int& row);

  const WindowReach& reach_;
  std::vector<size_t> byFirstColumn_;  // the footprints that meet some column
  size_t pending_ = 0;                 // the first of them not yet active
  std::vector<size_t> active_;         // those whose columns hold the column
  long long column_ = 0;
  bool started_ = false;
  std::vector<RowSpan> spans_;  // the column's rows per footprint, by first row
  size_t nextSpan_ = 0;
  std::vector<RowSpan> live_;  // the spans that hold the row, by footprint
  long long row_ = 0;
  std::vector<size_t> meeting_;
};
