#pragma once
// The pattern page: the pattern window read back from the screen as a framed
// PostScript image with title, group, motif and contact lines.

#include <string>

void ExportPatternPage(const std::string& name);
