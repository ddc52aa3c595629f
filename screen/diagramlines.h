#pragma once
// Mirror and glide lines drawn to be read in a small diagram: a line as wide
// across in every direction, and a glide line's dashes laid out so that they
// leave air around the symbols of the rotation centres and around the mirror
// lines they cross.

#include "engine/elementsdraw.h"

// The air the dashes leave around a symbol or a mirror, in pixels, and how
// far from a centre that keeps them at most.
constexpr double DiagramAir = 2;
constexpr double DiagramClearance = SymbolReach + DiagramAir;

// A mirror's line from one pixel to another, in the colour in force; leaves
// thin lines in force.
void DrawWideLine(CellPoint from, CellPoint to);
// A glide line's dashes in the colour in force, clear of the centres and
// mirrors among the shapes; leaves thin lines in force.
void DrawGlideDashes(const ElementSegment& glide, const ElementShapes& shapes);
