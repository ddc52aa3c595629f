#pragma once
// The pattern renderer: the motif repeated over the cell range with every
// operation of the current group, over the lattice grid when it is on.

#include <vector>

#include "engine/transforms.h"

// The pattern over what the pattern window holds: the dots' cell coordinates,
// the grid when the current group's flag is on, then the dots; Escape stops
// the dots. Leaves the pattern window's viewport set. (The main screen's
// RenderPattern puts the paper under it and the notice after it.)
void DrawPattern();
void ComputeDotCellCoords();
// The grid in XOR mode, whole: it reads no key.
void DrawLatticeGrid();
// The cells and dots alone, into the pattern window viewport already set
// (DrawPattern without the grid). Uses DotCellCoords as ComputeDotCellCoords
// left them; Escape stops it as in DrawPattern.
void DrawPatternDots();

// Where the dots of one operation land, in pixels from the cell's position,
// as the renderer puts them: the operation's matrix applied to DotCellCoords,
// taken to the mirrored plane and scaled by the motif factor.
void OperationDotOffsets(const Matrix2& lattice, const SymOp& op, std::vector<double>& x,
                         std::vector<double>& y);
// The pixel of a dot at that offset from that cell position as the exact
// step of the renderer rounds the sum (halves to even); false beyond 16 bits.
bool ExactDotPixel(double position, float cellPosition, int& pixel);
