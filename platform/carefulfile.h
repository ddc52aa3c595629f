#pragma once
// Files written the careful way: the new contents go to a temporary file
// beside the target, are flushed to the disk and closed, and only then renamed
// over the target, so that the old file changes at the rename alone, and
// whole. On any failure the temporary is removed and the target left as it
// was. Paths here are host paths; failures give the host's errno value.

#include <cstddef>
#include <string>
#include <vector>

// One file being written. A target that exists but is not a regular file (a
// device such as /dev/full, a pipe, a folder) cannot be replaced: it is opened
// and written in place, with no temporary, and fails as it always did.
struct CarefulFile {
  int fd = -1;
  std::string temporary;  // empty: written in place
  std::string target;     // a link is followed: the file it points to is replaced
};

// Opens the temporary. Fails as opening the target itself for writing would
// for a missing folder or a file that may not be written; an existing file's
// permission bits pass to its replacement.
bool BeginCarefulFile(const std::string& target, CarefulFile& file, int& hostError);
// All of the bytes, or false; a write that moves nothing counts as a full disk.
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

// Several finished temporaries put in place of their targets together: first
// every target is checked (one that is, or leads to, a folder is refused with
// EISDIR, anything else but a regular file with EPERM), then each older
// target is kept aside until all the renames are done. False with the index
// of the one that failed: then every target is as it was before and every
// temporary is removed.
struct Replacement {
  std::string temporary;
  std::string target;
};
bool ReplaceTogether(const std::vector<Replacement>& replacements, size_t& failed, int& hostError);
