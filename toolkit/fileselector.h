#pragma once
// The file selector: a sorted four-column list of the files of a pattern.

#include <string>

// Draws relative to the caller's viewport, which starts 25 pixels below the
// screen's top. A pick sets fileName to the whole name (no directory); a cancel
// leaves it unchanged.
void SelectFile(const std::string& pattern, std::string& fileName);
