#pragma once
// An operation's dots split into groups that lie apart, so that a cell whose
// position puts one group into the pattern window is not made to go through
// the others. At a large motif factor the dots spread far wider than the
// window, and one box around all of them would make every cell near any dot
// go through every dot.

#include <cstddef>
#include <cstdint>
#include <vector>

// Dot positions in pixels from a cell's position, with their extent.
struct DotBox {
  double minX, maxX, minY, maxY;
};

// The dots begin..end-1 of the reordered arrays and the box around them.
struct DotGroup {
  size_t begin;
  size_t end;
  DotBox box;
};

// Groups the dots at (x[l], y[l]) with their colours. When their extent fits
// within width x height pixels they stay as they are, in one group (the box
// given). Otherwise the arrays are reordered so that each group is a run of
// them, the dots of a group in their first order, and dots with a position
// that is not a number or infinite (which never put a pixel) are left out.
// Any two dots of different groups lie 2 pixels or more apart along an axis,
// so in one cell they never put the same pixel: the order in which the groups
// are drawn cannot change the picture.
std::vector<DotGroup> GroupDots(std::vector<double>& x, std::vector<double>& y,
                                std::vector<uint8_t>& colours, const DotBox& box, double width,
                                double height);
