#pragma once
// Files written the careful way: the new contents go to a temporary file
// beside the target, are flushed to the disk and closed, and only then renamed
// over the target, so that the old file changes at the rename alone, and
// whole. On any failure the temporary is removed and the target left as it
// was. Temporaries are made with names nobody else can take first: a link
// planted beside a target is never written through. Paths here are host
// paths; failures give the host's errno value.

#include <cstddef>
#include <string>
#include <vector>

// One file being written. A target that exists but is not a regular file (a
// device such as /dev/full, a pipe, a folder) cannot be replaced: it is opened
// and written in place, with no temporary, and fails as it always did; it is
// opened without waiting, so a pipe that nobody reads fails at once (ENXIO).
struct CarefulFile {
  int fd = -1;
  std::string temporary;  // empty: written in place
  std::string target;     // a link is followed: the file it leads to is replaced
};

// How a target that is a link is taken: a user's file is written where the
// link leads; a file of the program's own never goes through a link, and
// anything but a regular file at its name is refused (EPERM).
enum class Links { Follow, Refuse };

// Opens the temporary. Fails as opening the target itself for writing would
// for a missing folder or a file that may not be written; an existing file's
// permission bits pass to its replacement.
bool BeginCarefulFile(const std::string& target, CarefulFile& file, int& hostError,
                      Links links = Links::Follow);
// All of the bytes, or false; a write that moves nothing counts as a full disk.
// A run asked to end (a termination signal) stops writing (EINTR): a pipe
// whose reader takes nothing would otherwise hold it for ever.
bool WriteAllBytes(int fd, const char* data, size_t size, int& hostError);
// Flushes the temporary to the disk, closes it and renames it over the target.
bool FinishCarefulFile(CarefulFile& file, int& hostError);
// Where finished files are kept besides this machine's disk (the browser's
// storage, the user's downloads): called with the flushed temporary before it
// is renamed over its target; false with the host's errno fails the write.
// None unless a host sets one.
using FileKeeper = bool (*)(const std::string& temporary, const std::string& target,
                            int& hostError);
void SetFileKeeper(FileKeeper keeper);

// Closes and removes the temporary; the target stays as it was.
void AbandonCarefulFile(CarefulFile& file);
// Writes the bytes into a begun file and finishes it, or abandons it.
bool CompleteCarefulFile(CarefulFile& file, const std::string& bytes, int& hostError);
// A whole file written the careful way; false with the host's reason in words.
bool WriteFileCarefully(const std::string& target, const std::string& bytes, std::string& error);

// Several files that take the places of their targets together, for a
// command whose outputs are made all or none. Each is written whole, by any
// writer that takes a path, to its temporary: a name in a folder of its own
// beside the target that only this user may enter, so nothing can be planted
// there, and short, so any target's name will do.
struct Replacement {
  std::string temporary;
  std::string target;  // a link is followed: the file it leads to is replaced
  std::string folder;  // the temporary's own folder; empty: none
};
// Checks the target as ReplaceTogether will (a link followed first) and makes
// the temporary's folder; false with the host's errno when the target cannot
// be replaced.
bool BeginReplacement(const std::string& target, Replacement& replacement, int& hostError);
// Removes the temporary and its folder; the target stays as it was.
void AbandonReplacement(const Replacement& replacement);
// First every target is checked: one that is a folder is refused with EISDIR,
// anything else but a regular file with EPERM, one that may not be written
// with EACCES, and every temporary must be there. Only then is each temporary
// renamed over its target, one rename each, so that the older file goes in
// the same step and a kill at any moment leaves every target whole; a
// replaced file keeps its permission bits, and the folders are synced after
// the last rename. False with the index of the one that failed: after a
// failed check no target has changed and every temporary is removed.
bool ReplaceTogether(const std::vector<Replacement>& replacements, size_t& failed, int& hostError);

// For runs that take no termination request at a poll of the console (the
// batch commands): a termination signal (SIGTERM, SIGINT, SIGHUP) removes the
// temporaries open then and ends the program by that signal.
void RemoveTemporariesOnTerminationSignals();
