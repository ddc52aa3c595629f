// Careful writes: a temporary beside the target, flushed, closed and renamed
// over it; and several such files put in place together, all or none.
#include "platform/carefulfile.h"

#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dos.h"

namespace {

// A long name is cut in the names made from it, which must stay within the
// host's limit for one name.
constexpr size_t MaxStemLength = 200;
constexpr int MaxNameAttempts = 100;
constexpr int MaxLinkHops = 40;  // the host's own limit for a chain of links

unsigned NamesMade = 0;
FileKeeper Keeper = nullptr;

sigset_t TerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaddset(&signals, signal);
  }
  return signals;
}

// While one lives, the termination signals wait: the list of temporaries
// changes, and a file is made and listed, in one step as a handler sees it.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t signals = TerminationSignals();
    sigprocmask(SIG_BLOCK, &signals, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// The temporaries open now, and the folders made for some, oldest first: a
// run that ends meanwhile (a closed window, a termination signal) removes
// them on its way out.
std::vector<std::string> OpenTemporaries;

// Newest first, so a folder goes after what it holds: each is a file, or
// else a folder. Only what a signal's handler may do.
void RemoveListed() {
  for (size_t i = OpenTemporaries.size(); i-- > 0;) {
    const char* name = OpenTemporaries[i].c_str();
    if (unlink(name) != 0) {
      rmdir(name);
    }
  }
}

void RemoveOpenTemporaries() {
  SignalsHeld held;
  RemoveListed();
  OpenTemporaries.clear();
}

void NoteOpened(const std::string& temporary) {
  static bool stepAdded = false;
  if (!stepAdded) {
    AddExitStep(RemoveOpenTemporaries);
    stepAdded = true;
  }
  SignalsHeld held;
  OpenTemporaries.push_back(temporary);
}

void NoteClosed(const std::string& temporary) {
  SignalsHeld held;
  OpenTemporaries.erase(std::remove(OpenTemporaries.begin(), OpenTemporaries.end(), temporary),
                        OpenTemporaries.end());
}

// The handler of RemoveTemporariesOnTerminationSignals.
void RemoveAndEnd(int signal) {
  RemoveListed();
  // Taken off as it ran, the handler is not there for the signal raised
  // again: it ends the program once this returns.
  raise(signal);
}

// The folder part of a path with its final '/', empty for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// target's name with the process and a count appended, in its folder:
// "PS/X.PS" -> "PS/X.PS.tmp123-0".
std::string NameBeside(const std::string& target) {
  const std::string folder = FolderOf(target);
  return folder + target.substr(folder.size(), MaxStemLength) + ".tmp" + std::to_string(getpid()) +
         "-" + std::to_string(NamesMade++);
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

// Where the links at path lead: the first name in the chain that is no link,
// whether anything is there or not.
bool FollowLinks(const std::string& path, std::string& destination, int& hostError) {
  destination = path;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    char link[PATH_MAX];
    const ssize_t length = readlink(destination.c_str(), link, sizeof link);
    if (length < 0) {
      return true;  // no link there, or nothing: the steps that follow tell which
    }
    if (static_cast<size_t>(length) == sizeof link) {
      hostError = ENAMETOOLONG;
      return false;
    }
    const std::string next(link, static_cast<size_t>(length));
    destination = next[0] == '/' ? next : FolderOf(destination) + next;
  }
  hostError = ELOOP;
  return false;
}

// Whether a file may take target's place: there is none, or a regular file
// this user may write (mode: its permission bits, else -1). A folder there is
// refused with EISDIR, anything else with EPERM; a link is not followed.
bool CheckReplaceable(const std::string& target, int& mode, int& hostError) {
  mode = -1;
  struct stat info;
  if (lstat(target.c_str(), &info) != 0) {
    hostError = errno;
    return hostError == ENOENT;  // a new file; its folder is looked at when the temporary is made
  }
  if (!S_ISREG(info.st_mode)) {
    hostError = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
    return false;
  }
  // The rename could replace a file that may not be written; it must not.
  if (access(target.c_str(), W_OK) != 0) {
    hostError = errno;
    return false;
  }
  mode = static_cast<int>(info.st_mode & 07777);
  return true;
}

// The file to replace, or inPlace when anything but a regular file is there.
// False with the error when the target may not be written at all.
bool ChooseTarget(const std::string& target, Links links, CarefulFile& file, bool& inPlace,
                  int& mode, int& hostError) {
  file.target = target;
  if (links == Links::Follow && !FollowLinks(target, file.target, hostError)) {
    return false;
  }
  struct stat info;
  inPlace = lstat(file.target.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
  if (inPlace && links == Links::Refuse) {
    hostError = EPERM;
    return false;
  }
  return inPlace || CheckReplaceable(file.target, mode, hostError);
}

// Opened without waiting: a pipe that nobody reads refuses at once (ENXIO)
// instead of holding the open until a reader comes; then written as usual.
bool OpenInPlace(CarefulFile& file, int& hostError) {
  file.fd = open(file.target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file.fd < 0) {
    hostError = errno;
    return false;
  }
  fcntl(file.fd, F_SETFL, fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
  return true;
}

// A fresh name, never a link that is there: O_EXCL takes only a name that is free.
bool OpenTemporary(CarefulFile& file, int mode, int& hostError) {
  int attempts = 0;
  {
    SignalsHeld held;
    do {
      file.temporary = NameBeside(file.target);
      file.fd =
          open(file.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (file.fd < 0 && errno == EEXIST && ++attempts < MaxNameAttempts);
    if (file.fd < 0) {
      hostError = errno;
      file.temporary.clear();
      return false;
    }
    NoteOpened(file.temporary);
  }
  // The replacement keeps the permissions the older file had.
  if (mode >= 0 && fchmod(file.fd, static_cast<mode_t>(mode)) != 0) {
    hostError = errno;
    AbandonCarefulFile(file);
    return false;
  }
  return true;
}

// A finished temporary is there, a regular file, and takes the permission
// bits of the file it replaces (mode, or -1 for a new one).
bool CheckTemporary(const std::string& temporary, int mode, int& hostError) {
  const int fd = open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    hostError = errno;
    return false;
  }
  struct stat info;
  bool fit = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  hostError = fit ? 0 : EPERM;
  if (fit && mode >= 0 && fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    fit = false;
    hostError = errno;
  }
  close(fd);
  return fit;
}

void AbandonAll(const std::vector<Replacement>& replacements) {
  for (const Replacement& replacement : replacements) {
    AbandonReplacement(replacement);
  }
}

}  // namespace

bool BeginCarefulFile(const std::string& target, CarefulFile& file, int& hostError, Links links) {
  file = CarefulFile{};
  bool inPlace = false;
  int mode = -1;
  if (!ChooseTarget(target, links, file, inPlace, mode, hostError)) {
    return false;
  }
  return inPlace ? OpenInPlace(file, hostError) : OpenTemporary(file, mode, hostError);
}

bool WriteAllBytes(int fd, const char* data, size_t size, int& hostError) {
  size_t done = 0;
  while (done < size) {
    if (TerminationRequested()) {
      hostError = EINTR;
      return false;
    }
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
  if (done && Keeper != nullptr) {
    done = Keeper(file.temporary, file.target, hostError);
  }
  if (done && rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    done = false;
    hostError = errno;
  }
  if (!done) {
    unlink(file.temporary.c_str());
  }
  NoteClosed(file.temporary);
  if (done) {
    SyncFolderOf(file.target);
  }
  return done;
}

void SetFileKeeper(FileKeeper keeper) { Keeper = keeper; }

void AbandonCarefulFile(CarefulFile& file) {
  if (file.fd >= 0) {
    close(file.fd);
    file.fd = -1;
  }
  if (!file.temporary.empty()) {
    unlink(file.temporary.c_str());
    NoteClosed(file.temporary);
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

bool BeginReplacement(const std::string& target, Replacement& replacement, int& hostError) {
  replacement = Replacement{};
  int mode = -1;
  if (!FollowLinks(target, replacement.target, hostError) ||
      !CheckReplaceable(replacement.target, mode, hostError)) {
    return false;
  }
  // Made with only this user's rights (mkdtemp): nobody else can put anything in it.
  std::string folder = FolderOf(replacement.target) + ".ornamenta-XXXXXX";
  SignalsHeld held;
  if (mkdtemp(&folder[0]) == nullptr) {
    hostError = errno;
    return false;
  }
  NoteOpened(folder);
  replacement.folder = folder;
  replacement.temporary =
      folder + "/" + replacement.target.substr(FolderOf(replacement.target).size());
  NoteOpened(replacement.temporary);
  return true;
}

void AbandonReplacement(const Replacement& replacement) {
  SignalsHeld held;
  unlink(replacement.temporary.c_str());
  NoteClosed(replacement.temporary);
  if (!replacement.folder.empty()) {
    rmdir(replacement.folder.c_str());
    NoteClosed(replacement.folder);
  }
}

bool ReplaceTogether(const std::vector<Replacement>& replacements, size_t& failed, int& hostError) {
  const auto fail = [&](size_t at) {
    failed = at;
    AbandonAll(replacements);
    return false;
  };
  for (size_t i = 0; i < replacements.size(); ++i) {
    int mode = -1;
    if (!CheckReplaceable(replacements[i].target, mode, hostError) ||
        !CheckTemporary(replacements[i].temporary, mode, hostError)) {
      return fail(i);
    }
  }
  for (size_t i = 0; i < replacements.size(); ++i) {
    if (rename(replacements[i].temporary.c_str(), replacements[i].target.c_str()) != 0) {
      hostError = errno;
      return fail(i);
    }
  }
  for (const Replacement& replacement : replacements) {
    SyncFolderOf(replacement.target);
  }
  AbandonAll(replacements);  // the temporaries are in place: only their emptied folders are left
  return true;
}

void RemoveTemporariesOnTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  // The others wait while it runs; it is taken off as it runs.
  action.sa_mask = TerminationSignals();
  action.sa_flags = SA_RESETHAND;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaction(signal, &action, nullptr);
  }
}
