#pragma once
// The lattice of the picture's repeat, read from the peaks of its
// autocorrelation: the two shortest independent shifts under which the
// picture agrees with itself, refined over every repeat in reach.

#include <string>

#include "recognition/autocorrelation.h"

struct PixelVector {
  double x = 0;
  double y = 0;
};

struct FoundLattice {
  bool found = false;
  // Reduced: |t1| <= |t2|, and 0 <= t1 . t2 <= |t1|^2 / 2 (an angle of 60 to 90 degrees).
  PixelVector t1;
  PixelVector t2;
  double strength = 0;  // the mean autocorrelation at the lattice's points in reach
  std::string why;      // when none is found
};

FoundLattice FindLattice(const Autocorrelation& autocorrelation);

// The two vectors made as short as they go (Lagrange's reduction), as above.
void ReduceBasis(PixelVector& t1, PixelVector& t2);
