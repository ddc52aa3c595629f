#pragma once
// The picture's repeating cell: the picture sampled in lattice coordinates,
// each sample the median of that point in every cell the picture holds, so
// that noise and stray marks in a few cells do not count. One cell for each
// colour: two colours of one brightness must not pass for each other.

#include <vector>

#include "recognition/greypicture.h"
#include "recognition/lattice.h"

struct MedianCell {
  int n = 0;  // samples along each lattice vector
  // For each colour, value[c][q n + p] at (p / n) t1 + (q / n) t2.
  std::vector<std::vector<float>> value;
  double cells = 0;  // how many cells the picture holds
  // How well the cell repeated over the picture matches it: the correlation
  // of the two, 1 for an exact repeat, near 0 for a picture with none.
  double agreement = 0;

  float At(size_t c, int p, int q) const {
    return value[c][static_cast<size_t>((q % n + n) % n) * n + (p % n + n) % n];
  }
};

// The samples per vector for a lattice: about one a pixel along the longer
// vector, a multiple of 6 (so the centres of 2-, 3-, 4- and 6-fold rotations
// at a cell's halves, thirds and quarters lie near samples), 24 to 96.
int CellSamples(const FoundLattice& lattice);

// The cell of each picture, all of one size (the colours of one picture).
MedianCell MedianCellOf(const std::vector<GreyPicture>& colours, const FoundLattice& lattice,
                        int n);
