// Screen swap files: the band files byte for byte, an exact restore across the
// band seams, the copy in memory that stands in for a file that cannot be
// written or read, and no file left by a run that ends while a view is open.
#include "toolkit/swapfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "mousedriver.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "screens.h"
#include "toolkit/panels.h"
#include "toolkit_helpers.h"

namespace {

namespace fs = std::filesystem;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class SwapFilesTest : public ToolkitTest {
 protected:
  CurrentSandbox dir;
};

TEST(SwapFileNamesTest, AppendsTheBandNumbers) {
  std::string a, b, c;
  SwapFileNames("vv", a, b, c);
  EXPECT_EQ(std::vector<std::string>({a, b, c}),
            std::vector<std::string>({"vv_1", "vv_2", "vv_3"}));
}

TEST_F(SwapFilesTest, BandFilesHaveTheirSizesAndHeaders) {
  SaveScreenToFiles("v");
  struct Band {
    const char* name;
    uintmax_t size;
    const char* header;
  };
  const Band bands[] = {{"v_1", 51526, "\x7F\x02\xA0\x00"},
                        {"v_2", 51206, "\x7F\x02\x9F\x00"},
                        {"v_3", 50886, "\x7F\x02\x9E\x00"}};
  for (const Band& band : bands) {
    const std::string bytes = FileBytes(dir.Path(band.name));
    EXPECT_EQ(bytes.size(), band.size) << band.name;
    EXPECT_EQ(bytes.substr(0, 4), std::string(band.header, 4)) << band.name;
  }
  DeleteScreenFiles("v");
  for (const Band& band : bands) {
    EXPECT_FALSE(fs::exists(dir.Path(band.name))) << band.name;
  }
}

TEST_F(SwapFilesTest, RestorePutsBackEveryPixelIncludingTheSeams) {
  const std::vector<uint8_t> before = Screen();
  const int hidden = MouseHiddenCount();
  SaveScreenToFiles("vv");
  ClearViewport();
  RestoreScreenFromFiles("vv");
  EXPECT_TRUE(SameScreen(Screen(), before));
  EXPECT_EQ(MouseHiddenCount(), hidden);
  DeleteScreenFiles("vv");
}

TEST_F(SwapFilesTest, RestoreBelowTheTitleViewportCutsTheLastBandAtTheScreenEdge) {
  const std::vector<uint8_t> before = Screen();
  SetViewport(0, 25, 639, 479);
  SaveScreenToFiles("v");
  ClearViewport();
  RestoreScreenFromFiles("v");
  DeleteScreenFiles("v");
  SetViewport(0, 0, 639, 479);
  EXPECT_TRUE(SameScreen(Screen(), before));
}

TEST_F(SwapFilesTest, SavingTwiceOverwritesAndBasesAreIndependent) {
  SaveScreenToFiles("vv");
  const std::vector<uint8_t> first = Screen();
  FillBox(0, 150, 639, 200, 9);
  const std::vector<uint8_t> second = Screen();
  SaveScreenToFiles("v");
  SaveScreenToFiles("v");
  ClearViewport();
  RestoreScreenFromFiles("v");
  EXPECT_TRUE(SameScreen(Screen(), second));
  DeleteScreenFiles("v");
  RestoreScreenFromFiles("vv");
  EXPECT_TRUE(SameScreen(Screen(), first));
  DeleteScreenFiles("vv");
}

// Each way a band file can fail; the screen must come back exactly all the same.
TEST_F(SwapFilesTest, ScreenComesBackFromMemoryWhenAFileFails) {
  struct Case {
    const char* what;
    const char* base;
    void (*spoil)(const CurrentSandbox&);
  };
  const Case cases[] = {
      {"cannot be written: its directory is a regular file", "block\\v",
       [](const CurrentSandbox& d) { (void)d; }},
      {"vanished", "v", [](const CurrentSandbox& d) { fs::remove(d.Path("v_2")); }},
      {"cut short", "v", [](const CurrentSandbox& d) { fs::resize_file(d.Path("v_3"), 1000); }},
      {"damaged header", "v",
       [](const CurrentSandbox& d) {
         std::fstream f(d.Path("v_1"), std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(2);
         f.put('\x10');
       }},
  };
  std::ofstream(dir.Path("block")) << "not a directory";
  for (const Case& c : cases) {
    PaintBusyScreen();
    const std::vector<uint8_t> before = Screen();
    SaveScreenToFiles(c.base);
    c.spoil(dir);
    ClearViewport();
    RestoreScreenFromFiles(c.base);
    EXPECT_TRUE(SameScreen(Screen(), before)) << c.what;
    DeleteScreenFiles(c.base);
    for (const char* name : {"v_1", "v_2", "v_3"}) {
      EXPECT_FALSE(fs::exists(dir.Path(name))) << c.what << ": " << name;
    }
  }
}

// A link at a swap file's name (planted to make the program overwrite the
// file it leads to) or a pipe there is never written through, waited on or
// removed: one line says so, and the screen comes back from memory.
TEST_F(SwapFilesTest, ALinkOrPipeAtASwapFilesNameIsLeftAlone) {
  std::ofstream(dir.Path("precious")) << "the user's own file";
  for (const char* base : {"v", "vv"}) {
    for (const char* band : {"_1", "_2", "_3"}) {
      for (const bool pipe : {false, true}) {
        const std::string name = std::string(base) + band;
        SCOPED_TRACE(name + (pipe ? " (a pipe)" : " (a link)"));
        ASSERT_EQ(pipe ? mkfifo(name.c_str(), 0644) : symlink("precious", name.c_str()), 0);
        PaintBusyScreen();
        const std::vector<uint8_t> before = Screen();
        testing::internal::CaptureStderr();
        SaveScreenToFiles(base);
        ClearViewport();
        RestoreScreenFromFiles(base);
        DeleteScreenFiles(base);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ornamenta: cannot write " + name +
                      (pipe ? " (not a regular file)" : " (a link)") +
                      "; the screen is kept in memory\n");
        EXPECT_TRUE(SameScreen(Screen(), before));
        EXPECT_TRUE(FileBytes(dir.Path("precious")) == "the user's own file") << "overwritten";
        const fs::file_status status = fs::symlink_status(dir.Path(name));
        EXPECT_EQ(status.type(), pipe ? fs::file_type::fifo : fs::file_type::symlink);
        fs::remove(dir.Path(name));
      }
    }
  }
}

// Runs the check as it is, or, when the test runs as root (which writes
// anywhere), in a child process as an unprivileged user.
bool AsUnprivilegedUser(const std::function<bool()>& check) {
  if (geteuid() != 0) {
    return check();
  }
  const pid_t child = fork();
  if (child < 0) {
    return false;
  }
  if (child == 0) {
    const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
    _exit(dropped && check() ? 0 : 1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SwapFilesTest, ScreenComesBackFromMemoryInAReadOnlyDirectory) {
  fs::permissions(dir.dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  EXPECT_TRUE(AsUnprivilegedUser([] {
    const std::vector<uint8_t> before = Screen();
    SaveScreenToFiles("v");
    const bool noFile = !fs::exists("v_1") && !fs::exists("v_2");
    ClearViewport();
    RestoreScreenFromFiles("v");
    DeleteScreenFiles("v");
    return noFile && Screen() == before;
  }));
}

// A band file of an earlier screen that cannot be overwritten is still a
// readable band: the restore must not take it for the one just saved.
TEST_F(SwapFilesTest, OlderBandFileThatCannotBeReplacedIsNotRestored) {
  ClearViewport();
  SaveScreenToFiles("v");
  fs::permissions(dir.Path("v_1"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir.dir, fs::perms::all);
  PaintBusyScreen();
  EXPECT_TRUE(AsUnprivilegedUser([] {
    const std::vector<uint8_t> before = Screen();
    SaveScreenToFiles("v");
    ClearViewport();
    RestoreScreenFromFiles("v");
    DeleteScreenFiles("v");
    return Screen() == before && !fs::exists("v_1");
  }));
}

// The end of the run through its exit steps (a closed window, a termination
// signal, the end of a headless script) while views are open.
TEST_F(SwapFilesTest, AnEndWhileAViewIsOpenRemovesItsFiles) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveScreenToFiles("vv");
    SaveScreenToFiles("v");
    ExitProgram(fs::exists("vv_1") && fs::exists("v_3") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the files were written";
  EXPECT_TRUE(fs::is_empty(dir.dir));
}

TEST_F(SwapFilesTest, RestoreWithoutFilesOrSaveLeavesTheScreenAlone) {
  const std::vector<uint8_t> before = Screen();
  RestoreScreenFromFiles("nothing");
  DeleteScreenFiles("nothing");
  EXPECT_TRUE(SameScreen(Screen(), before));
}

}  // namespace
