#pragma once
// The diagram of the group information: 2 x 2 cells of an entry's lattice,
// turned and mirrored as the pattern shows them and scaled to a box, with
// their edges, the first cell's corner and axes named clear of the symbols,
// and the group's elements drawn to be read at that size: lines as wide
// across in every direction, glide dashes that leave the rotation centres
// free, and the lattice's centring points ringed. Also the key's samples.

#include "engine/symmetry.h"

struct DiagramBox {
  int left;
  int top;
  int width;
  int height;
};

// Draws the diagram of the analysis into the box, in the viewport in force,
// on paper already there: the elements in black ringed in white. False, with
// nothing drawn, when the analysis found no group or its lattice spans no
// cells. Leaves thin lines in force.
bool DrawGroupDiagram(const SymmetryAnalysis& analysis, const DiagramBox& box);

// The key's samples in the colour: a mirror or glide line from left to right
// at the height y, and the ring of a centring point around (x, y).
void PutLineSample(int left, int right, int y, bool mirror, int colour);
void PutCentringMark(int x, int y, int colour);
