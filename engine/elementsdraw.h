#pragma once
// The symmetry elements of the current group drawn over the rendered pattern
// in the usual symbols: mirror lines solid and thick, glide lines dashed,
// rotation centres as a filled lens, triangle, square or hexagon for the
// orders 2, 3, 4 and 6, each ringed in the paper colour. Black on light
// paper, white on dark. The same symbols on a canvas of the caller's (the
// diagram of the group information).

#include <cmath>
#include <string>
#include <vector>

#include "engine/symmetry.h"

// Draws the elements of the analysis (of the group in the program state) over
// every cell of the range that reaches the pattern window, where the renderer
// puts that cell: the lines across the whole range, the centres of each
// cell's half-open square and those on the range's far edges. Draws nothing
// when the analysis found no group or on a lattice that spans no cells; nor
// when the cells are so small that more than MaxElementCells of them reach
// the window, and then returns why in words (otherwise ""). Leaves the
// full-screen viewport and thin lines in force.
constexpr long MaxElementCells = 10000;
std::string DrawSymmetryElements(const SymmetryAnalysis& analysis);

// Where elements go in a picture of any size and resolution: the map of cell
// coordinates to its pixels (grid factor and scale included; cell point u at
// origin + M u), its largest pixel coordinates, the cells of its range, the
// scale (line widths, dashes and symbols grow with it) and the most cells
// that may reach it.
struct ElementFrame {
  long double m11, m12, m21, m22;
  CellPoint origin;
  double maxX, maxY;
  long firstI, lastI, firstJ, lastJ;
  int scale;
  long maxCells;
  // Only the shapes within a symbol's reach of rows bandTop..bandBottom; a
  // line still ends where it leaves the picture, whatever the band, so that
  // a picture drawn a band at a time has the pixels of one drawn whole.
  double bandTop = -INFINITY;
  double bandBottom = INFINITY;
  // Dashes anchored on the lattice: a whole number of periods to a repeat of
  // the line, the first starting at a point that every translation of the
  // lattice carries to the matching point of the line it lands on, so that
  // dashes continue across the edges of tiles and bands. Otherwise each
  // line's dashes start at its own start.
  bool anchoredDashes = false;
};
// The frame of the pattern window: the state's lattice, grid factor and range.
// False on a lattice that spans no cells.
bool WindowElementFrame(ElementFrame& frame);

// The elements as shapes in the frame's pixels: the glide lines in dashes,
// the mirror lines, and the centres, drawn in this order in one colour over
// rings of the paper colour.
struct ElementSegment {
  CellPoint from;
  CellPoint to;
};
// A glide line, drawn in dashes of DashLength / (DashLength + DashGap) of
// each period (pixels); phase is how far into a period the line starts, as a
// share of the period.
struct GlideLine {
  ElementSegment line;
  double period;
  double phase;
};
struct ElementSymbol {
  int order;
  CellPoint at;
};
struct ElementShapes {
  int colour = 0;
  std::vector<GlideLine> glides;
  std::vector<ElementSegment> mirrors;
  std::vector<ElementSymbol> centres;
};
// False, with no shapes, where DrawSymmetryElements would draw nothing.
bool FindElementShapes(const SymmetryAnalysis& analysis, const ElementFrame& frame,
                       ElementShapes& shapes);
// Empty when the frame's cells are few enough for the elements to be drawn;
// else why they are not, in words.
std::string TooManyElementCells(const ElementFrame& frame);
// The dashes of a glide line, each as far as it lies on the line.
std::vector<ElementSegment> GlideDashes(const GlideLine& glide);

// Narrows from..to to the part of the segment p + s d (s from..to) within the
// rectangle low..high; false when nothing is left.
bool ClipSegment(CellPoint p, CellPoint d, CellPoint low, CellPoint high, double& from, double& to);
// The pixel of the cell point u.
CellPoint FramePoint(const ElementFrame& frame, CellPoint u);
// One centre's symbol at the pixel, ringed.
void PutCentreSymbol(int order, int x, int y, int colour, int ringColour);

// The symbols' sizes at scale 1: the line width of mirrors and glides, the
// dash and the gap between dashes, the farthest pixel of a symbol from its
// centre, the ring around a symbol.
constexpr int ElementLineWidth = 3;
constexpr int DashLength = 8;
constexpr int DashGap = 5;
constexpr int SymbolReach = 11;
constexpr double SymbolRing = 1.5;
// Whether a pixel offset (dx, dy), in pixels of scale 1, lies in the symbol of
// a centre of that order, grown by the given pixels: a lens lying flat, a
// triangle standing on its base, an upright square, a hexagon with a flat top.
bool InSymbol(int order, double dx, double dy, double grow);
// The symbol's outline at scale 1 around (0, 0): a polygon's corners, or for
// the lens (order 2) its two radii as the one point.
std::vector<CellPoint> SymbolOutline(int order, double grow);
