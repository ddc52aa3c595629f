#pragma once
// The three transforms between motif-grid, cell and pixel coordinates, built
// from the current lattice and grid factor at every call.

#include "engine/state.h"

// pi / 180 cut short as the program always had it: dots on slanted lattices round by it.
constexpr long double DegToRad = 0.01745329L;

Vec2 CellToScreen(Vec2 u);
Vec2 MotifToCell(Vec2 m);
Vec2 CellToMirroredPlane(Vec2 u);

// The pieces the three are made of, for callers that build the matrices once
// and apply them many times with the very same singles.
struct Matrix2 {
  float m11, m12;
  float m21, m22;
};
Matrix2 LatticeMatrix();  // L from the current lattice, entries stored as singles
Matrix2 LatticeMatrixOf(const LatticeParams& lattice);  // the same L of any lattice
Matrix2 MirroredInverseLattice();  // the inverse of L with its second column negated
// m u summed term by term, every step stored as a single.
Vec2 MultiplyTermByTerm(const Matrix2& m, Vec2 u);
Vec2 CellToScreenWith(const Matrix2& lattice, Vec2 u);
// CellToScreenWith at another grid factor.
Vec2 CellToScreenAt(const Matrix2& lattice, float gridFactor, Vec2 u);
Vec2 MotifToCellWith(const Matrix2& mirroredInverse, Vec2 m);
Vec2 CellToMirroredPlaneWith(const Matrix2& lattice, Vec2 u);
// a = 0, b = 0 or sin G = 0: the lattice spans no cells and nothing is drawn on it.
bool LatticeIsDegenerate();
