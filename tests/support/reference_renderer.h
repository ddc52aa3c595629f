#pragma once
// The pattern dots drawn by the plain per-point steps, every transform called
// afresh for every point: the yardstick the fast renderer is held to, pixel
// for pixel, and the baseline of its benchmark.

// As ComputeDotCellCoords: MotifToCell for every dot.
void ReferenceComputeDotCellCoords();
// As DrawLatticeGrid: every cell of the range, its edges in XOR mode.
void ReferenceDrawLatticeGrid();
// As DrawPatternDots, into the viewport already set.
void ReferenceDrawPatternDots();
