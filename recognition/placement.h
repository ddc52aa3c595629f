#pragma once
// Where a group's symmetry elements lie on the picture: the group database's
// entry of the identified group, placed on the found lattice. The entry's
// cell is matched to the lattice by a whole-number change of basis (of
// determinant 2 for a centred cell), and its origin is put where the median
// cell keeps every operation of the entry best.

#include "engine/elementsdraw.h"
#include "engine/symmetry.h"
#include "recognition/identify.h"

struct ElementPlacement {
  // The entry's cell coordinate u at the file's pixel origin + M u.
  long double m11 = 0, m12 = 0, m21 = 0, m22 = 0;
  CellPoint origin{0, 0};
  double score = 0;  // the weakest correlation of any operation so placed
};

// False when the entry forms no group or cannot lie on the lattice.
bool PlaceGroup(const Identification& identification, const SymmetryAnalysis& analysis,
                ElementPlacement& placement);
