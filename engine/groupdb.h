#pragma once
// The group database system\tilmap.dat: find a group's entry by its key and
// parse its lattice and symmetry operations into the program state.

#include <string>

#include "engine/state.h"

constexpr const char* GroupDatabasePath = "system\\tilmap.dat";

void LoadGroup(const std::string& key);
void LoadGroupFrom(const std::string& dosPath,
                   const std::string& key);  // LoadGroup with another file
// Whether the file opens and holds a line with the key (the search of LoadGroup).
bool FindGroupEntry(const std::string& dosPath, const std::string& key);
void ParseSymOp(const std::string& line, SymOp& op);
float ParseFraction(const std::string& text);
