#pragma once
// The folder the program works in. Started in a folder that holds
// system/tilmap.cfg or system/tilmap.dat (a checkout, or a folder laid out as
// the program always had it), it stays there. Otherwise it works in the user's data folder,
// $XDG_DATA_HOME/ornamenta (~/.local/share/ornamenta), or in the folder chosen
// with --data: made when missing and given every shared file of the
// installation it lacks (settings, database, sample motifs) and an empty PS
// folder. Files already there are never replaced.

#include <string>

// Finds or makes the data folder and makes it the current directory; `chosen`
// is the folder given with --data, empty when none was. False with a one-line
// reason (naming the folder) when it cannot be made, filled or written, when
// the installation's shared data it needs is missing, when it belongs to
// another user or every user may write in it, or when a chosen folder holds
// other things and no system, MOTIF or PS folder; whatever this call made is
// removed again then.
bool EnterDataFolder(const std::string& chosen, std::string& error);
// The same for the browser's page, whose folder lives in the page's memory
// with no other user, and holds its stored motifs before it is entered.
bool EnterPageDataFolder(const std::string& folder, std::string& error);

// A path from the command line as the current directory sees it: a relative
// one still names a file from the folder the program was started in.
std::string FromStartFolder(const std::string& path);
