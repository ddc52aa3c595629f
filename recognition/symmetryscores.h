#pragma once
// The candidate symmetries of a lattice and how well the median cell keeps
// each: rotations of order 2, 3, 4 and 6 that the lattice's shape allows,
// and for each candidate reflection axis a mirror and a glide reflection.
// A score is the best correlation of the cell with its transformed self over
// every placement of the element (where the centre or the axis lies).

#include <string>
#include <vector>

#include "recognition/cellcorrelation.h"
#include "recognition/lattice.h"

// How far the lattice may be from a shape and still count as having it:
// the largest change of the vectors' products, relative to |t1|^2.
constexpr double ShapeTolerance = 0.05;

struct ReflectionAxis {
  WholeMatrix reflection;  // in lattice coordinates
  int a1, a2;              // the axis along a1 t1 + a2 t2 (no common factor)
  // Whether the lattice is centred about the axis: then every reflection in
  // it comes with glide reflections between the mirrors, and the two are one
  // test; otherwise a mirror and a glide along it exclude each other.
  bool centred;
  bool shortest;  // along one of the shortest lattice vectors
  double mirror;  // score of a mirror along the axis
  double glide;   // score of a glide along it (a centred axis: the mirror's)
};

struct SymmetryScores {
  // Whether the lattice's shape allows a rotation of each order (index 2,
  // 3, 4, 6), and its score.
  bool allows[7] = {};
  double rotation[7] = {};
  std::vector<ReflectionAxis> axes;
  // The lattice's shape from its vectors: oblique, rectangular, centred
  // rectangular, square or hexagonal.
  std::string shape;
};

// Every isometry of the lattice's shape, in lattice coordinates, other than
// the identity.
std::vector<WholeMatrix> LatticeIsometries(const FoundLattice& lattice);
bool IsIsometry(const WholeMatrix& m, const FoundLattice& lattice);

SymmetryScores ScoreSymmetries(const FoundLattice& lattice, CellCorrelation& correlation);
