#pragma once
// The three transforms between motif-grid, cell and pixel coordinates, built
// from the current lattice and grid factor at every call.

#include "engine/state.h"

constexpr long double DegToRad = 0.01745329L;

Vec2 CellToScreen(Vec2 u);
Vec2 MotifToCell(Vec2 m);
Vec2 CellToMirroredPlane(Vec2 u);
