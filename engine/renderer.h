#pragma once
// The pattern renderer: the motif repeated over the cell range with every
// operation of the current group, over the lattice grid when it is on.

void RenderPattern();
void ComputeDotCellCoords();
// The grid in XOR mode; false when Escape stopped it.
bool DrawLatticeGrid();
// The cells and dots alone, into the pattern window viewport already set
// (RenderPattern without paper, grid, beep and notice); shared with batch output.
// Uses DotCellCoords as ComputeDotCellCoords left them; Escape stops it as in
// RenderPattern.
void DrawPatternDots();
