#pragma once
// The file selector: a sorted four-column list of the files of a pattern.

#include <string>

void SelectFile(const std::string& pattern, std::string& fileName);
