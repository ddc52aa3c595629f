#pragma once
// The symmetry elements of the current group drawn over the rendered pattern
// in the usual symbols: mirror lines solid and thick, glide lines dashed,
// rotation centres as a filled lens, triangle, square or hexagon for the
// orders 2, 3, 4 and 6, each ringed in the paper colour. Black on light
// paper, white on dark.

#include "engine/symmetry.h"

// Draws the elements of the analysis (of the group in the program state) over
// every cell of the range that reaches the pattern window, where the renderer
// puts that cell: the lines across the whole range, the centres of each
// cell's half-open square and those on the range's far edges. Draws nothing
// when the analysis found no group, on a lattice that spans no cells, or when
// the cells are so small that more than MaxElementCells of them reach the
// window. Leaves the full-screen viewport and thin lines in force.
constexpr long MaxElementCells = 10000;
void DrawSymmetryElements(const SymmetryAnalysis& analysis);
