#pragma once
// The check of one group entry of a database file: its operations taken as
// the renderer applies them on the screen, and the wallpaper group they
// really form. Shared by the database tests and the check-database command.

#include <string>
#include <vector>

#include "engine/state.h"

// One operation as the renderer applies it on the screen, in the cell
// coordinates of the drawn lattice: x -> n x + t, n a matrix of whole numbers.
struct CellOperation {
  int n11, n12;
  int n21, n22;
  double t1, t2;
};

struct GroupCheckReport {
  bool found = false;       // a line with the group's key exists
  LatticeParams lattice{};  // as read
  int opCount = 0;          // as read (at most MaxOps)
  std::string identified;   // symbol of the group the operations form; empty when they form none
  std::vector<std::string> faults;  // one readable line per fault; empty when the entry is right
  // The faults that name an operation repeated: the group identified is the
  // one the distinct operations form.
  std::vector<std::string> repeats;
  bool ok = false;  // found, no faults, and identified as its own symbol
  // The operations in entry order, and for each why it does not map the
  // lattice onto itself ("" when it does; an operation that does not is left
  // as all zeros).
  std::vector<CellOperation> operations;
  std::vector<std::string> misfits;
};

// Reads the entry of the symbol (e.g. "p4gm") from the file with the program's
// own loader. The program state is left as it was.
GroupCheckReport CheckGroupEntry(const std::string& dosPath, const std::string& symbol);
// The same check of the group the program state holds, as LoadGroup left it
// (found is true); the state is left as it was.
GroupCheckReport CheckLoadedGroup(const std::string& symbol);
