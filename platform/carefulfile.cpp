// Careful writes: a temporary beside the target, flushed, closed and renamed
// over it; and the renames of several such files done all or none.
#include "platform/carefulfile.h"

#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/dos.h"

namespace {

// A long name is cut in the names made from it, which must stay within the
// host's limit for one name.
constexpr size_t MaxStemLength = 200;
constexpr int MaxNameAttempts = 100;

unsigned NamesMade = 0;
FileKeeper Keeper = nullptr;

// The temporaries open now: a run that ends meanwhile (a closed window, a
// termination signal during an export) removes them on its way out.
std::vector<std::string> OpenTemporaries;

void RemoveOpenTemporaries() {
  for (const std::string& name : OpenTemporaries) {
    unlink(name.c_str());
  }
  OpenTemporaries.clear();
}

void NoteOpened(const std::string& temporary) {
  static bool stepAdded = false;
  if (!stepAdded) {
    AddExitStep(RemoveOpenTemporaries);
    stepAdded = true;
  }
  OpenTemporaries.push_back(temporary);
}

void NoteClosed(const std::string& temporary) {
  OpenTemporaries.erase(std::remove(OpenTemporaries.begin(), OpenTemporaries.end(), temporary),
                        OpenTemporaries.end());
}

// target's name with a tag, the process and a count appended, in its folder:
// "PS/X.PS" -> "PS/X.PS.tmp123-0".
std::string NameBeside(const std::string& target, const char* tag) {
  const size_t slash = target.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, nameStart) + target.substr(nameStart, MaxStemLength) + "." + tag +
         std::to_string(getpid()) + "-" + std::to_string(NamesMade++);
}

// The rename is on the disk only once the target's folder is: a failure here
// leaves the new file in place all the same, so it is not one of the write.
void SyncFolderOf(std::string path) {
  const int fd = open(dirname(&path[0]), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// A link leads to the file it names; a link to nothing, or a target that is
// no regular file, is written in place. False with the error when the target
// may not be written at all.
// mode: the permission bits of the file replaced, -1 for a new one.
bool ChooseTarget(const std::string& target, CarefulFile& file, bool& inPlace, int& mode,
                  int& hostError) {
  file.target = target;
  struct stat info;
  if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char* resolved = realpath(target.c_str(), nullptr);
    if (resolved == nullptr) {
      inPlace = true;
      return true;
    }
    file.target = resolved;
    std::free(resolved);
  }
  if (stat(file.target.c_str(), &info) != 0) {
    hostError = errno;
    return hostError == ENOENT;  // a new file; its folder is looked at when the temporary is made
  }
  inPlace = !S_ISREG(info.st_mode);
  mode = static_cast<int>(info.st_mode & 07777);
  // The rename could replace a file that may not be written; it must not.
  if (!inPlace && access(file.target.c_str(), W_OK) != 0) {
    hostError = errno;
    return false;
  }
  return true;
}

bool OpenTemporary(CarefulFile& file, int mode, int& hostError) {
  int attempts = 0;
  do {
    file.temporary = NameBeside(file.target, "tmp");
    file.fd = open(file.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (file.fd < 0 && errno == EEXIST && ++attempts < MaxNameAttempts);
  if (file.fd < 0) {
    hostError = errno;
    file.temporary.clear();
    return false;
  }
  NoteOpened(file.temporary);
  // The replacement keeps the permissions the older file had.
  if (mode >= 0 && fchmod(file.fd, static_cast<mode_t>(mode)) != 0) {
    hostError = errno;
    AbandonCarefulFile(file);
    return false;
  }
  return true;
}

void RemoveTemporaries(const std::vector<Replacement>& replacements) {
  for (const Replacement& replacement : replacements) {
    unlink(replacement.temporary.c_str());
  }
}

// A target that is or leads to anything but a regular file is left alone: a
// rename would put a file in place of a folder or a device.
bool Replaceable(const std::string& target, int& hostError) {
  struct stat info;
  if (stat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
    return true;
  }
  hostError = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
  return false;
}

// Undoes the renames up to the one at index at, which failed: each older
// target comes back from aside, and a new one that had none is removed.
bool PutBack(const std::vector<Replacement>& replacements, const std::vector<std::string>& aside,
             size_t at, size_t& failed) {
  for (size_t i = at + 1; i-- > 0;) {
    const std::string& target = replacements[i].target;
    if (!aside[i].empty()) {
      rename(aside[i].c_str(), target.c_str());
    } else if (i < at) {
      unlink(target.c_str());
    }
  }
  RemoveTemporaries(replacements);
  failed = at;
  return false;
}

}  // namespace

bool BeginCarefulFile(const std::string& target, CarefulFile& file, int& hostError) {
  file = CarefulFile{};
  bool inPlace = false;
  int mode = -1;
  if (!ChooseTarget(target, file, inPlace, mode, hostError)) {
    return false;
  }
  if (!inPlace) {
    return OpenTemporary(file, mode, hostError);
  }
  file.fd = open(file.target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file.fd < 0) {
    hostError = errno;
    return false;
  }
  return true;
}

bool WriteAllBytes(int fd, const char* data, size_t size, int& hostError) {
  size_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      hostError = put < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

bool FinishCarefulFile(CarefulFile& file, int& hostError) {
  const int fd = std::exchange(file.fd, -1);
  bool done = file.temporary.empty() || fsync(fd) == 0;
  hostError = done ? 0 : errno;
  if (close(fd) != 0 && done) {
    done = false;
    hostError = errno;
  }
  if (file.temporary.empty()) {
    return done;
  }
  NoteClosed(file.temporary);
  if (done && Keeper != nullptr) {
    done = Keeper(file.temporary, file.target, hostError);
  }
  if (done && rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    done = false;
    hostError = errno;
  }
  if (!done) {
    unlink(file.temporary.c_str());
    return false;
  }
  SyncFolderOf(file.target);
  return true;
}

void SetFileKeeper(FileKeeper keeper) { Keeper = keeper; }

void AbandonCarefulFile(CarefulFile& file) {
  if (file.fd >= 0) {
    close(file.fd);
    file.fd = -1;
  }
  if (!file.temporary.empty()) {
    NoteClosed(file.temporary);
    unlink(file.temporary.c_str());
    file.temporary.clear();
  }
}

bool CompleteCarefulFile(CarefulFile& file, const std::string& bytes, int& hostError) {
  if (!WriteAllBytes(file.fd, bytes.data(), bytes.size(), hostError)) {
    AbandonCarefulFile(file);
    return false;
  }
  return FinishCarefulFile(file, hostError);
}

bool WriteFileCarefully(const std::string& target, const std::string& bytes, std::string& error) {
  CarefulFile file;
  int hostError = 0;
  if (!BeginCarefulFile(target, file, hostError) || !CompleteCarefulFile(file, bytes, hostError)) {
    error = std::strerror(hostError);
    return false;
  }
  return true;
}

bool ReplaceTogether(const std::vector<Replacement>& replacements, size_t& failed, int& hostError) {
  for (size_t i = 0; i < replacements.size(); ++i) {
    if (!Replaceable(replacements[i].target, hostError)) {
      RemoveTemporaries(replacements);
      failed = i;
      return false;
    }
  }
  std::vector<std::string> aside(replacements.size());  // where an older target waits
  for (size_t i = 0; i < replacements.size(); ++i) {
    const Replacement& replacement = replacements[i];
    struct stat info;
    if (lstat(replacement.target.c_str(), &info) == 0) {
      const std::string name = NameBeside(replacement.target, "old");
      if (rename(replacement.target.c_str(), name.c_str()) != 0) {
        hostError = errno;
        return PutBack(replacements, aside, i, failed);
      }
      aside[i] = name;
    }
    if (rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
      hostError = errno;
      return PutBack(replacements, aside, i, failed);
    }
  }
  for (const std::string& name : aside) {
    if (!name.empty()) {
      unlink(name.c_str());
    }
  }
  return true;
}
