#pragma once
// Motif files (.mtf): one dot per line, three right-aligned numbers.

#include <string>

void ReadMotifFile(const std::string& name);     // "MOTIF\" + name
void ReadMotifPath(const std::string& dosPath);  // the same from a path as given
bool WriteMotifFile(const std::string& path);    // false when the file could not be written
void LoadMotif(const std::string& name);
