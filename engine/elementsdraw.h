#pragma once
// The symmetry elements of the current group drawn over the rendered pattern
// in the usual symbols: mirror lines solid and thick, glide lines dashed,
// rotation centres as a filled lens, triangle, square or hexagon for the
// orders 2, 3, 4 and 6, each ringed in the paper colour. Black on light
// paper, white on dark. The same symbols on a canvas of the caller's (the
// diagram of the group information).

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

// A rectangle along the axes, low corner and high corner.
struct ElementBox {
  CellPoint low;
  CellPoint high;
};

// Where elements go: the cells iFirst..iLast by jFirst..jLast, cell point u
// at the pixel origin + M u of the viewport in force. Nothing is drawn
// outside clip.
struct ElementCanvas {
  long double m11, m12, m21, m22;
  CellPoint origin;
  long iFirst, iLast, jFirst, jLast;
  ElementBox clip;
};

// The pixel of the cell point u.
CellPoint CanvasPoint(const ElementCanvas& canvas, CellPoint u);
// The elements of a group over the cells of the canvas: lines in the colour,
// centres in the colour ringed in ringColour. Leaves thin lines in force.
void DrawElementsOn(const ElementCanvas& canvas, const SymmetryAnalysis& analysis, int colour,
                    int ringColour);
// One line as the elements are drawn in the colour in force: thick, solid for
// a mirror, dashed for a glide. Leaves thin lines in force.
void DrawElementLine(CellPoint from, CellPoint to, bool mirror);
// One centre's symbol at the pixel, ringed.
void PutCentreSymbol(int order, int x, int y, int colour, int ringColour);
