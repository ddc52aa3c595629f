#pragma once
// Screen swap files: the whole screen in three bands, on disk while a
// full-screen view is open (bases "v" for the file selector, "vv" around the
// motif editor). Every band is also kept in memory from the save until the
// files are deleted, so a band file that cannot be written, or is gone or
// damaged at the restore, costs nothing: the screen comes back exactly.

#include <string>

void SaveScreenToFiles(const std::string& base);
void RestoreScreenFromFiles(const std::string& base);
void DeleteScreenFiles(const std::string& base);
void SwapFileNames(const std::string& base, std::string& name1, std::string& name2,
                   std::string& name3);
