#pragma once
// The pattern page: the pattern window read back from the screen as a framed
// PostScript image with title, group, motif and contact lines.

#include <string>

// PS\ + name. False when the file could not be written: the partial file is
// gone and the user has been told in a message box.
bool ExportPatternPage(const std::string& name);

// The same page into any file (also a host path), for callers without a
// screen to show a message on: false with the reason, such as
// "access denied (5)", in error; a partly written file is removed.
bool WritePatternPage(const std::string& path, std::string& error);
