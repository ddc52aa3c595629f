// The data folder: where it is, making and filling it from the installed
// shared data, and changing into it.
#include "shell/datahome.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/dos.h"

namespace {

namespace fs = std::filesystem;

// Where the installed binary finds the shared data, set by the build: the path
// from its own folder, and the configured place as the fallback.
const char SharedFromBinary[] = ORN_SHARED_FROM_BINARY;
const char SharedInstalled[] = ORN_SHARED_INSTALLED;

// Either file marks a folder laid out for the program; a folder that lost one
// of them is still the user's to run in, with the program's usual complaints.
const char* const SystemFiles[] = {"system/tilmap.cfg", "system/tilmap.dat"};
// Any of these marks a data folder the program filled before (or a user laid
// out for it): it may be filled again.
const char* const DataFolderParts[] = {"system", "MOTIF", "PS"};

// The folder the program was started in, once it has moved to another one.
std::string startFolder;

// Whether anything, even a dangling link, stands at the path.
bool Occupied(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The path of `relative` inside `folder`, looked up as the program looks its
// own paths up (without regard to case).
std::string Inside(const std::string& folder, const std::string& relative) {
  return HostPath(folder + "/" + relative);
}

bool HoldsSystemFiles(const std::string& folder) {
  return Occupied(Inside(folder, SystemFiles[0])) || Occupied(Inside(folder, SystemFiles[1]));
}

// Absolute and without ".", ".." or a trailing separator.
std::string Normalised(const std::string& folder) {
  std::error_code ignored;
  fs::path path = fs::absolute(folder, ignored).lexically_normal();
  if (path.filename().empty() && path.has_parent_path() && path != path.root_path()) {
    path = path.parent_path();
  }
  return path.string();
}

// $XDG_DATA_HOME/ornamenta, else ~/.local/share/ornamenta; empty when no home
// is known.
std::string DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {  // a relative value is to be ignored
    return std::string(xdg) + "/ornamenta";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* entry = getpwuid(getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') {
    return "";
  }
  return std::string(home) + "/.local/share/ornamenta";
}

// The places the shared data may be installed, the binary's own tree first.
std::vector<std::string> SharedCandidates() {
  std::vector<std::string> candidates;
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    candidates.push_back(Normalised((binary.parent_path() / SharedFromBinary).string()));
  }
  if (candidates.empty() || candidates.front() != SharedInstalled) {
    candidates.push_back(SharedInstalled);
  }
  return candidates;
}

// The installed shared data folder, empty when there is none; `places` lists
// where it was looked for.
std::string SharedDataFolder(std::string& places) {
  std::string shared;
  for (const std::string& candidate : SharedCandidates()) {
    if (shared.empty() && HoldsSystemFiles(candidate)) {
      shared = candidate;
    }
    places += (places.empty() ? "" : ", ") + candidate;
  }
  return shared;
}

bool LooksLikeDataFolder(const std::string& folder) {
  for (const char* part : DataFolderParts) {
    if (Occupied(Inside(folder, part))) {
      return true;
    }
  }
  return false;
}

// A folder named with --data that holds anything else is the user's for
// something else (their home, the root): filling it would scatter the
// program's folders among their files.
bool FillableAsChosen(const std::string& folder, std::string& why) {
  std::error_code error;
  if (!fs::is_directory(folder, error) || fs::is_empty(folder, error) ||
      LooksLikeDataFolder(folder)) {
    return true;
  }
  why =
      "it is not empty and is no data folder (it holds no system, MOTIF or PS folder): name "
      "an empty or a new folder";
  return false;
}

// The program writes its swap files and temporaries into the data folder: a
// folder that another user owns, or that every user may write in, would let
// someone else put a link where one of them goes.
bool OwnAndClosed(const std::string& folder, std::string& why) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (info.st_uid != geteuid()) {
    why = "it belongs to another user";
    return false;
  }
  if ((info.st_mode & S_IWOTH) != 0) {
    why = "every user may write in it";
    return false;
  }
  return true;
}

// Makes the folder and every missing folder above it, noting each one made;
// false with the path that failed and why. They are made closed to others'
// writing, whatever the mask of permissions says.
bool MakeFolders(const std::string& folder, std::vector<std::string>& made, std::string& why) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) {
      why = folder + ": " + std::strerror(ENOTDIR);
      return false;
    }
    return true;
  }
  const size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash), made, why)) {
    return false;
  }
  if (mkdir(folder.c_str(), 0755) == 0) {
    made.push_back(folder);
    return true;
  }
  if (errno == EEXIST) {  // made by someone else meanwhile
    return true;
  }
  why = folder + ": " + std::strerror(errno);
  return false;
}

// Copies a shared file to a path where nothing stands yet, under a temporary
// name first so that no half-copied file is ever seen under the real one. The
// copy is the user's to edit, whatever the installed file's permissions.
bool CopyNew(const fs::path& from, const std::string& to, std::string& why) {
  const std::string part = to + ".part" + std::to_string(getpid());
  std::error_code error;
  fs::copy_file(from, part, fs::copy_options::overwrite_existing, error);
  if (!error) {
    fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    error);
  }
  if (!error) {
    fs::rename(part, to, error);
  }
  if (error) {
    std::error_code ignored;
    fs::remove(part, ignored);
    why = to + ": " + error.message();
    return false;
  }
  return true;
}

// Gives the folder what it lacks of the shared data (nothing when `shared` is
// empty) and the PS folder, noting what was made; false with the reason.
bool Fill(const std::string& shared, const std::string& folder, std::vector<std::string>& made,
          std::string& why) {
  std::error_code error;
  if (!shared.empty()) {
    for (fs::recursive_directory_iterator entry(shared, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string target = Inside(folder, entry->path().lexically_relative(shared).string());
      if (Occupied(target)) {
        continue;
      }
      if (entry->is_directory()) {
        if (!MakeFolders(target, made, why)) {
          return false;
        }
      } else if (CopyNew(entry->path(), target, why)) {
        made.push_back(target);
      } else {
        return false;
      }
    }
  }
  if (error) {
    why = shared + ": " + error.message();
    return false;
  }
  return MakeFolders(Inside(folder, "PS"), made, why);
}

bool Writable(const std::string& folder, std::string& why) {
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

// Removes what a failed start made, the last made first.
void Unmake(const std::vector<std::string>& made) {
  std::error_code ignored;
  for (auto path = made.rbegin(); path != made.rend(); ++path) {
    fs::remove(*path, ignored);
  }
}

// Finds or makes the folder (the default one when none was chosen), fills
// it and enters it. usersOwn: a folder of the user's, chosen with --data or
// the default one, which must be theirs alone, and when chosen empty or a
// data folder already; the browser's page keeps its folder in its own memory,
// where no other user exists, and puts its stored motifs there first.
bool EnterFolder(const std::string& chosen, bool usersOwn, std::string& error) {
  const std::string wanted = chosen.empty() ? DefaultDataFolder() : chosen;
  if (wanted.empty()) {
    error = "no data folder: neither XDG_DATA_HOME nor a home folder is known";
    return false;
  }
  const std::string folder = Normalised(wanted);
  std::string places;
  const std::string shared = SharedDataFolder(places);
  // A folder that is already complete does without the shared data.
  if (shared.empty() && !HoldsSystemFiles(folder)) {
    error = "the installation has no shared data (looked in " + places + ") to fill " + folder;
    return false;
  }
  std::error_code ignored;
  const std::string start = fs::current_path(ignored).string();
  std::vector<std::string> made;
  std::string why;
  const bool usable = (!usersOwn || chosen.empty() || FillableAsChosen(folder, why)) &&
                      MakeFolders(folder, made, why) && (!usersOwn || OwnAndClosed(folder, why)) &&
                      Fill(shared, folder, made, why) && Writable(folder, why) &&
                      chdir(folder.c_str()) == 0;
  if (!usable) {
    why = why.empty() ? std::strerror(errno) : why;
    Unmake(made);
    error = "cannot use the data folder " + folder + ": " + why;
    return false;
  }
  startFolder = start;
  return true;
}

}  // namespace

bool EnterDataFolder(const std::string& chosen, std::string& error) {
  if (chosen.empty() && HoldsSystemFiles(".")) {
    return true;
  }
  return EnterFolder(chosen, true, error);
}

bool EnterPageDataFolder(const std::string& folder, std::string& error) {
  return EnterFolder(folder, false, error);
}

std::string FromStartFolder(const std::string& path) {
  if (startFolder.empty() || path.empty() || path[0] == '/' || path[0] == '\\') {
    return path;
  }
  return startFolder + "/" + path;
}
