#pragma once
// What group is this? The picture's lattice from its autocorrelation, its
// median cell, the scores of the candidate symmetries and the group they
// make; or why no sure answer can be given.

#include <memory>
#include <string>

#include "recognition/cellcorrelation.h"
#include "recognition/flowchart.h"
#include "recognition/lattice.h"
#include "recognition/picturefile.h"
#include "recognition/symmetryscores.h"

// The largest picture worked on; a larger one is first reduced by a whole
// factor (every pixel the mean of a block).
constexpr long WorkPixels = 1L << 20;
// Below this agreement of the median cell with the picture it is no repeat.
constexpr double MinAgreement = 0.5;
// At least about 2 x 2 cells make a repeat.
constexpr double MinCells = 3.5;

struct Identification {
  bool periodic = false;  // a lattice was found and its cell repeats over the picture
  bool sure = false;      // and the group is sure
  std::string refusal;    // one line: why there is no sure answer
  FoundLattice lattice;   // in the file's pixels
  double cells = 0;       // how many cells the picture holds
  double agreement = 0;   // of the median cell repeated with the picture
  SymmetryScores scores;
  GroupVerdict verdict;
  // What the placement of a group's elements needs: the lattice in the
  // reduced picture's pixels, its reduction and the cell's correlations.
  FoundLattice workLattice;
  int reduction = 1;
  std::shared_ptr<CellCorrelation> correlation;
};

Identification Identify(const RgbPicture& picture);
