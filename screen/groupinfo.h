#pragma once
// The group information view of a group number cell: inside the pattern
// window, a diagram of 2 x 2 cells of the group's lattice with its symmetry
// elements, the group's facts and its operations in words, all read from the
// group's entry in the database.

#include <string>

// Shows the view of group 1..17 as its entry in the group database stands,
// each of its pages until a click or a key, then puts the pattern window
// back as it was.
void ShowGroupInfo(int group);
// Page 0.. of the view of the entry of group 1..17 in the database file,
// drawn into the pattern window; gives the number of pages the view has.
// Leaves the full-screen viewport in force.
int DrawGroupInfo(const std::string& dosPath, int group, int page = 0);
