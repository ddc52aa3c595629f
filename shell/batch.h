#pragma once
// Commands that run without a window and without a user: one group rendered to
// a PNG or a PostScript page, a sheet of all seventeen groups, and a check of
// a group database. Every pixel they write is drawn by the program's own code.

#include <string>

// True for the words that start a batch command (render, sheet, check-database).
bool IsBatchCommand(const std::string& word);

// Runs the command named by argv[1]; returns the exit status: 0 done, 1 an
// input or output file failed, 2 the command line cannot be used. Messages go
// to standard error as one line each.
int RunBatchCommand(int argc, char** argv);

// The usage text of the batch commands, for --help.
extern const char BatchUsage[];
