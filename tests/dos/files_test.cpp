// DOS paths on a case-sensitive host, whole files with their error codes and
// their careful replacement, and the directory search with its attribute mask.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "file_limit.h"
#include "platform/carefulfile.h"
#include "platform/dos.h"
#include "scenario.h"

// Faults at chosen moments: the process is killed just before the rename of
// that number (counted from 1) is made, as a SIGKILL or a power cut could
// strike; every folder synced after a rename is noted.
int RenameToKillAt = 0;  // 0: none
int RenamesMade = 0;
bool FolderSyncedSinceRename = false;

extern "C" int rename(const char* from, const char* to) noexcept {
  if (++RenamesMade == RenameToKillAt) {
    raise(SIGKILL);
  }
  FolderSyncedSinceRename = false;
  return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int fsync(int fd) {
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    FolderSyncedSinceRename = true;
  }
  return fdatasync(fd);
}

namespace {

// Every entry of the current directory and below, sorted: "name=contents" for
// a file, "name/" for a folder, "name->destination" for a link.
std::string Listing(const std::string& folder = ".") {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink()) {
      entries.push_back(name + "->" + std::filesystem::read_symlink(entry.path()).string());
    } else if (entry.is_directory()) {
      entries.push_back(name + "/");
    } else {
      std::string bytes;
      ReadWholeFile(entry.path().string(), bytes);
      entries.push_back(name + "=" + bytes);
    }
  }
  std::sort(entries.begin(), entries.end());
  std::string text;
  for (const std::string& entry : entries) {
    text += (text.empty() ? "" : " ") + entry;
  }
  return text;
}

TEST(HostPath, FindsExistingComponentsWithoutRegardToCase) {
  CurrentSandbox dir;
  dir.MakeDir("Motif");
  dir.Write("Motif/Star.MTF", "x");
  dir.MakeDir("system");
  struct Case {
    std::string dos;
    std::string host;
  };
  const Case cases[] = {
      {"MOTIF\\star.mtf", "Motif/Star.MTF"},
      {"motif\\STAR.MTF", "Motif/Star.MTF"},
      {"Motif\\Star.MTF", "Motif/Star.MTF"},
      {"motif/star.mtf", "Motif/Star.MTF"},
      {"MOTIF\\New.mtf", "Motif/New.mtf"},  // a new file keeps the case given
      {"PS\\Pattern.PS", "PS/Pattern.PS"},  // so does everything below a missing folder
      {"nothere\\STAR.MTF", "nothere/STAR.MTF"},
      {"SYSTEM\\tilmap.cfg", "system/tilmap.cfg"},
      {".\\motif\\\\star.mtf", "./Motif/Star.MTF"},
      {"motif\\..\\MOTIF", "Motif/../Motif"},
      {"", "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostPath(c.dos), c.host) << c.dos;
  }
  EXPECT_EQ(HostPath(dir.dir + "\\MOTIF\\STAR.mtf"), dir.dir + "/Motif/Star.MTF");
}

TEST(HostPath, PrefersTheExactNameAmongCaseTwins) {
  CurrentSandbox dir;
  dir.Write("data", "");
  dir.Write("DATA", "");
  dir.Write("Data", "");
  EXPECT_EQ(HostPath("data"), "data");
  EXPECT_EQ(HostPath("Data"), "Data");
  EXPECT_EQ(HostPath("dATA"), "DATA");  // no exact one: the same choice every time
}

TEST(WholeFiles, RoundTripKeepsEveryByteAndFindsTheFolderByCase) {
  CurrentSandbox dir;
  dir.MakeDir("Ps");
  const std::string bytes("a\r\n\0\x1a\xff\n", 7);
  int error = -1;
  ASSERT_TRUE(WriteWholeFile("PS\\OUT.PS", bytes, error));
  EXPECT_EQ(error, 0);
  std::string back;
  ASSERT_TRUE(ReadWholeFile("ps\\out.ps", back, error));
  EXPECT_EQ(back, bytes);
  ASSERT_TRUE(WriteWholeFile("ps\\Out.ps", "", error));  // replaces, not a second file
  ASSERT_TRUE(ReadWholeFile("PS\\OUT.PS", back));
  EXPECT_EQ(back, "");
  EXPECT_EQ(FindFiles("ps\\*", 33), std::vector<std::string>{"OUT.PS"});
  ASSERT_TRUE(EraseFile("Ps\\out.PS", error));
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(FindFiles("ps\\*", 33).empty());
}

TEST(WholeFiles, FailuresGiveTheRunTimeCodes) {
  CurrentSandbox dir;
  dir.MakeDir("sub");
  dir.Write("plain", "x");
  std::string bytes = "left alone";
  int error = 0;
  EXPECT_FALSE(ReadWholeFile("missing", bytes, error));
  EXPECT_EQ(error, DosFileNotFound);
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(ReadWholeFile("nodir\\missing", bytes, error));
  EXPECT_EQ(error, DosPathNotFound);
  EXPECT_FALSE(WriteWholeFile("nodir\\x", "x", error));
  EXPECT_EQ(error, DosPathNotFound);
  EXPECT_FALSE(WriteWholeFile("plain\\x", "x", error));  // a file where a folder should be
  EXPECT_EQ(error, DosPathNotFound);
  EXPECT_FALSE(WriteWholeFile("SUB", "x", error));  // a folder where the file should be
  EXPECT_EQ(error, DosAccessDenied);
  EXPECT_FALSE(EraseFile("missing", error));
  EXPECT_EQ(error, DosFileNotFound);
  EXPECT_FALSE(EraseFile("nodir\\x", error));
  EXPECT_EQ(error, DosPathNotFound);
  EXPECT_FALSE(EraseFile("sub", error));
  EXPECT_EQ(error, DosAccessDenied);
}

TEST(WholeFiles, FileThatCannotBeMadeGivesThePathOrTheAccess) {
  // Nothing is looked up when a file is made, so a missing name is never
  // "file not found"; reading failures are no concern of it.
  const std::pair<int, int> cases[] = {
      {ENOENT, DosPathNotFound},     {ENOTDIR, DosPathNotFound}, {ENAMETOOLONG, DosPathNotFound},
      {EMFILE, DosTooManyOpenFiles}, {EACCES, DosAccessDenied},  {EISDIR, DosAccessDenied},
      {EIO, DosAccessDenied},
  };
  for (const auto& [hostError, code] : cases) {
    EXPECT_EQ(DosCreateErrorOf(hostError), code) << hostError;
  }
}

// What no file of the program can be is refused before it is read: a pipe
// without a writer, an endless device, a folder, a file too large. Each read
// ends at once (the child's leash) with access denied and the reason.
TEST(WholeFiles, EndlessAndSpecialFilesAreRefusedBeforeTheyAreRead) {
  CurrentSandbox dir;
  dir.MakeDir("folder");
  dir.Write("huge", "");
  dir.Write("largest", "");
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  ASSERT_EQ(truncate("huge", MaxFileBytes + 1), 0);
  ASSERT_EQ(truncate("largest", MaxFileBytes), 0);
  const struct {
    const char* path;
    const char* refusal;  // empty: read
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {"pipe", "not a regular file"},
      {"FOLDER", "not a regular file"},
      {"huge", "larger than 16 MB"},
      {"largest", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const RunResult result = RunInChild([&c] {
      std::string bytes = "left alone";
      int error = -1;
      std::string refusal;
      const bool host = ReadHostFile(HostPath(c.path), bytes, error, refusal);
      std::printf("%d %d %zu %s|", host, error, bytes.size(), refusal.c_str());
      const bool whole = ReadWholeFile(c.path, bytes, error);
      DosTextReader reader;
      const bool text = reader.Open(c.path);
      std::printf("%d %d %d %s", whole, error, text, reader.Refusal().c_str());
    });
    const bool read = *c.refusal == '\0';
    // Success and code as every reader gives them.
    const std::string outcome = read ? "1 0" : "0 " + std::to_string(DosAccessDenied);
    const std::string size = read ? std::to_string(MaxFileBytes) : "0";
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, outcome + " " + size + " " + c.refusal + "|" + outcome + " " +
                                 std::to_string(read) + " " + c.refusal);
  }
}

TEST(WholeFiles, FullDiskIsADiskWriteError) {
  int error = 0;
  EXPECT_FALSE(WriteWholeFile("/dev/full", "some bytes", error));
  EXPECT_EQ(error, DosDiskWriteError);
}

TEST(WholeFiles, ReadOnlyFolderDeniesAccess) {
  CurrentSandbox dir;
  dir.MakeDir("ro");
  dir.Write("ro/old", "x");
  chmod(dir.dir.c_str(), 0755);
  chmod((dir.dir + "/ro").c_str(), 0555);
  // Root ignores permission bits, so the attempt runs as nobody.
  const RunResult result = RunInChild([] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(77);
    }
    int writeError = 0;
    int eraseError = 0;
    const bool wrote = WriteWholeFile("RO\\new", "x", writeError);
    const bool erased = EraseFile("RO\\OLD", eraseError);
    std::printf("%d %d %d %d", wrote, writeError, erased, eraseError);
  });
  chmod((dir.dir + "/ro").c_str(), 0755);
  if (result.status == 77) {
    GTEST_SKIP() << "cannot drop privileges";
  }
  EXPECT_EQ(result.output, "0 5 0 5");
}

// On a full disk neither an older file of the name nor a new one is touched,
// and nothing else is left behind.
TEST(WholeFiles, AFailedWriteLeavesTheOlderFileWhole) {
  CurrentSandbox dir;
  dir.MakeDir("Motif");
  dir.Write("Motif/leaf.mtf", "older motif");
  int replaceError = 0;
  int createError = 0;
  bool replaced = true;
  bool created = true;
  {
    FileSizeLimit full(4096);
    replaced = WriteWholeFile("MOTIF\\LEAF.MTF", std::string(10000, 'n'), replaceError);
    created = WriteWholeFile("MOTIF\\NEW.MTF", std::string(10000, 'n'), createError);
  }
  EXPECT_FALSE(replaced);
  EXPECT_EQ(replaceError, DosDiskWriteError);
  EXPECT_FALSE(created);
  EXPECT_EQ(createError, DosDiskWriteError);
  EXPECT_EQ(Listing(), "Motif/ Motif/leaf.mtf=older motif");
}

// The new contents land in the file the old code wrote into: the one found
// without regard to case, or the file a link leads to, which keeps its
// permission bits.
TEST(WholeFiles, AReplacementTakesTheOlderFilesPlace) {
  CurrentSandbox dir;
  dir.MakeDir("Pages");
  dir.Write("Pages/page.ps", "older page");
  ASSERT_EQ(chmod("Pages/page.ps", 0640), 0);
  ASSERT_EQ(symlink("Pages/page.ps", "link.ps"), 0);
  int error = 0;
  ASSERT_TRUE(WriteWholeFile("PAGES\\PAGE.PS", "newer page", error));
  EXPECT_EQ(Listing(), "Pages/ Pages/page.ps=newer page link.ps->Pages/page.ps");
  ASSERT_TRUE(WriteWholeFile("LINK.PS", "through the link", error));
  EXPECT_EQ(Listing(), "Pages/ Pages/page.ps=through the link link.ps->Pages/page.ps");
  struct stat info;
  ASSERT_EQ(stat("Pages/page.ps", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Finished temporaries take their targets' places all together or not at all;
// a failure puts every older file back and removes every temporary.
TEST(ReplaceTogether, EveryTargetIsReplacedOrNone) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name, contents; "name/": a folder
    std::vector<Replacement> replacements;
    bool replaced;
    size_t failed;
    int hostError;
    std::string after;
  };
  const Case cases[] = {
      {"an older and a new file",
       {{"a", "older a"}, {"a.t", "newer a"}, {"b.t", "newer b"}},
       {{"a.t", "a", ""}, {"b.t", "b", ""}},
       true,
       0,
       0,
       "a=newer a b=newer b"},
      {"a folder among the targets",
       {{"a", "older a"}, {"a.t", "newer a"}, {"d/", ""}, {"d.t", "newer d"}},
       {{"a.t", "a", ""}, {"d.t", "d", ""}},
       false,
       1,
       EISDIR,
       "a=older a d/"},
      {"a temporary that is missing",
       {{"n.t", "newer n"}, {"a", "older a"}, {"a.t", "newer a"}},
       {{"n.t", "n", ""}, {"a.t", "a", ""}, {"gone.t", "g", ""}},
       false,
       2,
       ENOENT,
       "a=older a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentSandbox dir;
    for (const auto& file : c.files) {
      if (file.first.back() == '/') {
        dir.MakeDir(file.first);
      } else {
        dir.Write(file.first, file.second);
      }
    }
    size_t failed = 99;
    int hostError = 0;
    EXPECT_EQ(ReplaceTogether(c.replacements, failed, hostError), c.replaced);
    if (!c.replaced) {
      EXPECT_EQ(failed, c.failed);
      EXPECT_EQ(hostError, c.hostError);
    }
    EXPECT_EQ(Listing(), c.after);
  }
}

// Each target is replaced by one rename of its new file, so that a kill at
// any moment leaves every target whole, the older file or the new one; and
// the folder is synced after the last rename, which then is on the disk.
TEST(ReplaceTogether, AKillAtAnyMomentLeavesEveryTargetWhole) {
  for (int killAt = 1; killAt <= 5; ++killAt) {
    SCOPED_TRACE("killed at rename " + std::to_string(killAt));
    CurrentSandbox dir;
    for (const char* name : {"a", "b"}) {
      dir.Write(name, std::string("older ") + name);
      dir.Write(name + std::string(".t"), std::string("newer ") + name);
    }
    const RunResult run = RunInChild([killAt] {
      RenameToKillAt = killAt;
      RenamesMade = 0;
      size_t failed = 0;
      int hostError = 0;
      const bool replaced =
          ReplaceTogether({{"a.t", "a", ""}, {"b.t", "b", ""}}, failed, hostError);
      std::printf("%d %d", replaced, FolderSyncedSinceRename);
    });
    for (const char* name : {"a", "b"}) {
      const std::string bytes = dir.Read(name);
      EXPECT_TRUE(bytes == std::string("older ") + name || bytes == std::string("newer ") + name)
          << name << ": \"" << bytes << "\"";
    }
    if (run.status == 0) {
      EXPECT_EQ(run.output, "1 1");
      EXPECT_EQ(Listing(), "a=newer a b=newer b");
    }
  }
}

class FindFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.MakeDir("Motif/sub.mtf");
    for (const char* name :
         {"A.MTF", "b.mtf", "c.MtF", "ab.mtf", "notes.txt", ".hidden.mtf", "x.mtf.bak"}) {
      dir_.Write(std::string("Motif/") + name, "");
    }
    dir_.Write("top.dat", "");
  }
  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  CurrentSandbox dir_;
};

TEST_F(FindFilesTest, WildcardsAndMask) {
  struct Case {
    std::string pattern;
    int attributes;
    std::vector<std::string> names;  // sorted
  };
  const Case cases[] = {
      {"MOTIF\\*.mtf", 33, {"A.MTF", "ab.mtf", "b.mtf", "c.MtF"}},
      {"motif\\*.MTF", 33, {"A.MTF", "ab.mtf", "b.mtf", "c.MtF"}},
      {"motif\\?.mtf", 33, {"A.MTF", "b.mtf", "c.MtF"}},
      {"motif\\??.mtf", 33, {"ab.mtf"}},
      {"motif\\a*", 33, {"A.MTF", "ab.mtf"}},
      {"motif\\*", 33, {"A.MTF", "ab.mtf", "b.mtf", "c.MtF", "notes.txt", "x.mtf.bak"}},
      {"motif\\*.mtf*", 33, {"A.MTF", "ab.mtf", "b.mtf", "c.MtF", "x.mtf.bak"}},
      {"motif\\*t*t*", 33, {"notes.txt"}},
      {"motif\\b.mtf", 33, {"b.mtf"}},
      {"motif\\*.mtf", 33 | AttrDirectory, {"A.MTF", "ab.mtf", "b.mtf", "c.MtF", "sub.mtf"}},
      {"motif\\*.mtf", 33 | AttrHidden, {".hidden.mtf", "A.MTF", "ab.mtf", "b.mtf", "c.MtF"}},
      {"motif\\", 33, {}},
      {"missing\\*.mtf", 33, {}},
      {"*.dat", 33, {"top.dat"}},
      {"*", 33, {"top.dat"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sorted(FindFiles(c.pattern, c.attributes)), c.names) << c.pattern;
  }
}

TEST_F(FindFilesTest, KeepsTheHostsOrder) {
  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.dir + "/Motif")) {
    const std::string name = entry.path().filename();
    if (entry.is_regular_file() && name[0] != '.') {
      listed.push_back(name);
    }
  }
  EXPECT_EQ(FindFiles("MOTIF\\*", 33), listed);
}

}  // namespace
