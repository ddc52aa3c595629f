// The browser build in a real browser (Debian's chromium, headless), driven
// with real mouse and keyboard events by browser.js: each case does the same
// as a headless run of the desktop program and must give the same screens
// and files. The page is built once for all of them (scripts/build-web).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "scenario.h"
#include "screens.h"

namespace {

using Image = std::vector<uint8_t>;

const std::string Site = ORN_SOURCE_DIR "/build-web/site";
const std::string Driver = ORN_SOURCE_DIR "/tests/web/browser.js";

// The page with the time of day stopped where a headless run starts it.
const char Open[] = "open clock=12:00:00\n";
// A headless run up to the same point: the first pattern drawn, its notice gone.
const char Start[] = "wait 4000\n";
const char Settle[] = "wait 2500\n";

// Runs the browser script on the built page; the files it names are the
// sandbox's. Its output (with the first screen's time) goes to the log.
std::string RunInBrowser(const Sandbox& box, const std::string& script) {
  box.Write("browser.txt", script);
  const RunResult run =
      RunCommand("timeout -k 5 300 node " + Quoted(Driver) + " " + Quoted(Site) + " " +
                 Quoted(box.Path("browser.txt")) + " " + Quoted(box.dir) + " 2>&1");
  EXPECT_EQ(run.status, 0) << run.output;
  std::printf("%s", run.output.c_str());
  return run.output;
}

void RunHeadless(const Sandbox& box, const std::string& script) {
  const RunResult run = RunScript(box, script);
  ASSERT_EQ(run.status, 0) << run.output;
}

Image Shown(const Sandbox& box, const std::string& name) {
  const std::string bytes = box.Read(name);
  return Image(bytes.begin(), bytes.end());
}

// A headless click (held a tenth of a second) that has finished its work.
std::string Clicked(int x, int y) { return Click(x, y) + Settle; }

// The pattern window of a screen, row by row.
Image PatternWindow(const Image& screen) {
  Image window;
  for (int y = 34; y <= 450; ++y) {
    window.insert(window.end(), screen.begin() + y * 640 + 116, screen.begin() + y * 640 + 629);
  }
  return window;
}

TEST(Browser, StartScreenIsTheHeadlessOne) {
  Sandbox browser(Sandbox::Empty);
  RunInBrowser(browser, std::string(Open) + "shot start.raw\n");
  Sandbox headless;
  RunHeadless(headless, std::string(Start) + "shot start.png\n");
  EXPECT_TRUE(SameScreen(Shown(browser, "start.raw"), ReadShot(headless.Path("start.png"))));
}

// A group cell (p4gm), its grid toggle (which only marks the box) and the
// cell again (drawn without the grid), clicked with the real mouse; "Save
// picture" then downloads the pattern window as the screen shows it.
TEST(Browser, ClicksOnAGroupAndItsGridGiveTheHeadlessPatterns) {
  Sandbox browser(Sandbox::Empty);
  RunInBrowser(browser, std::string(Open) +
                            "click 30 363\nshot group.raw\nclick 99 352\nshot toggled.raw\n"
                            "click 30 363\nshot grid.raw\ndownload picture.png\npicture\nsettle\n");
  Sandbox headless;
  RunHeadless(headless, std::string(Start) + Clicked(30, 363) + "shot group.png\n" +
                            Clicked(99, 352) + "shot toggled.png\n" + Clicked(30, 363) +
                            "shot grid.png\n");
  const Image group = ReadShot(headless.Path("group.png"));
  const Image grid = ReadShot(headless.Path("grid.png"));
  EXPECT_NE(PatternWindow(group), PatternWindow(grid));
  EXPECT_TRUE(SameScreen(Shown(browser, "group.raw"), group));
  EXPECT_TRUE(SameScreen(Shown(browser, "toggled.raw"), ReadShot(headless.Path("toggled.png"))));
  EXPECT_TRUE(SameScreen(Shown(browser, "grid.raw"), grid));

  int width = 0;
  int height = 0;
  const std::vector<uint32_t> picture = LoadPng(browser.Path("picture.png"), width, height);
  ASSERT_EQ(width, 513);
  ASSERT_EQ(height, 417);
  Image colours;
  for (const uint32_t rgb : picture) {
    colours.push_back(static_cast<uint8_t>(ColourOfRgb(rgb)));
  }
  EXPECT_EQ(Differences(colours, PatternWindow(grid), 513), "");
}

// "Col" chosen with Enter under the pointer, the name typed: the page the
// browser downloads is the desktop program's, byte for byte.
TEST(Browser, AnExportTypedDownloadsTheDesktopPage) {
  Sandbox browser(Sandbox::Empty);
  RunInBrowser(browser, std::string(Open) +
                            "move 80 45\nkey Enter\nsettle\ndownload ABC.PS\ntype abc\n"
                            "key Enter\nsettle\n");
  Sandbox headless;
  RunHeadless(headless, std::string(Start) + "move 80 45\nkey enter\n" + Settle +
                            "type abc\nkey enter\n" + Settle);
  ASSERT_TRUE(headless.Exists("PS/ABC.PS"));
  ASSERT_TRUE(browser.Exists("ABC.PS"));
  EXPECT_TRUE(browser.Read("ABC.PS") == headless.Read("PS/ABC.PS"));
}

// The editor's clicks that draw a dot and save the motif as STAR or BAD.
std::string SaveInEditor(const std::string& name) {
  return "click 160 466\nsettle\nclick 146 81\nsettle\nclick 560 364\nsettle\ntype " + name +
         "\nkey Enter\nsettle\n";
}
std::string SavedInEditor(const std::string& name) {
  return Clicked(160, 466) + Clicked(146, 81) + Clicked(560, 364) + "type " + name +
         "\nkey enter\n" + Settle;
}

// A motif drawn and saved under a new name in the editor; after a reload of
// the page "load motif" lists it, as a second run of the desktop program does.
TEST(Browser, AMotifSavedInTheEditorIsListedAfterAReload) {
  Sandbox browser(Sandbox::Empty);
  RunInBrowser(browser, std::string(Open) + SaveInEditor("star") +
                            "click 506 40\nsettle\nreload\nclick 50 60\nshot list.raw\n");
  Sandbox headless;
  RunHeadless(headless, std::string(Start) + SavedInEditor("star") + Clicked(506, 40));
  ASSERT_TRUE(headless.Exists("MOTIF/STAR.mtf"));
  RunHeadless(headless, std::string(Start) + Clicked(50, 60) + "shot list.png\n");
  EXPECT_TRUE(SameScreen(Shown(browser, "list.raw"), ReadShot(headless.Path("list.png"))));
}

// "Add motif file" puts a file from the user's disk into the motif folder:
// "load motif" lists it, then and after a reload.
TEST(Browser, AnAddedMotifFileIsListed) {
  Sandbox browser(Sandbox::Empty);
  browser.Write("ADDED.mtf", "   10   10   15\r\n");
  RunInBrowser(browser, std::string(Open) +
                            "add ADDED.mtf\nclick 50 60\nshot list.raw\nreload\nclick 50 60\n"
                            "shot again.raw\n");
  Sandbox headless;
  headless.Write("MOTIF/ADDED.mtf", "   10   10   15\r\n");
  RunHeadless(headless, std::string(Start) + Clicked(50, 60) + "shot list.png\n");
  const Image listed = ReadShot(headless.Path("list.png"));
  EXPECT_TRUE(SameScreen(Shown(browser, "list.raw"), listed));
  EXPECT_TRUE(SameScreen(Shown(browser, "again.raw"), listed));
}

// A motif the browser's storage refuses is not saved: the program says so as
// it does for a file the desktop cannot write.
TEST(Browser, AMotifTheStorageRefusesGivesTheProgramsMessage) {
  Sandbox browser(Sandbox::Empty);
  RunInBrowser(browser,
               std::string("storage-full\n") + Open + SaveInEditor("bad") + "shot failed.raw\n");
  Sandbox headless;
  headless.MakeDir("MOTIF/BAD.mtf");  // a folder where the file should be: it cannot be written
  RunHeadless(headless, std::string(Start) + SavedInEditor("bad") + "shot failed.png\n");
  EXPECT_TRUE(SameScreen(Shown(browser, "failed.raw"), ReadShot(headless.Path("failed.png"))));
}

std::string Lower(const std::string& text) {
  std::string lower;
  for (const char c : text) {
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

// The lines of the driver's "files" output that name a file with name in it
// (without regard to case).
std::string FilesAbout(const std::string& files, const std::string& name) {
  std::string about;
  size_t start = 0;
  for (size_t end; (end = files.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = files.substr(start, end + 1 - start);
    if (Lower(line).find(Lower(name)) != std::string::npos) {
      about += line;
    }
  }
  return about;
}

// "Add motif file" with the name of a motif that is there already (a case
// apart, as the program finds names) asks before anything is replaced; the
// answer holds in the motif folder and, after a reload, in the storage.
TEST(Browser, AnAddedMotifWithATakenNameAsksFirst) {
  const char First[] = "   10   10   15\r\n";                      // 17 bytes
  const char Second[] = "   20   20    4\r\n   21   20    4\r\n";  // 34 bytes
  struct Case {
    const char* added;   // the second file's name
    const char* answer;  // the line of the script that answers the question
    const char* files;   // the storage's and the motif folder's files of that name
  };
  const Case cases[] = {
      {"added.mtf", "button Keep both\nstatus added-2.mtf added",
       "stored MOTIF/ADDED.mtf 17\nstored MOTIF/added-2.mtf 34\n"
       "folder ADDED.mtf 17\nfolder added-2.mtf 34\n"},
      {"added.mtf", "button Replace\nstatus ADDED.mtf added",
       "stored MOTIF/ADDED.mtf 34\nfolder ADDED.mtf 34\n"},
      {"added.mtf", "button Cancel\nstatus added.mtf is not added",
       "stored MOTIF/ADDED.mtf 17\nfolder ADDED.mtf 17\n"},
      {"added.mtf", "key Escape\nstatus added.mtf is not added",
       "stored MOTIF/ADDED.mtf 17\nfolder ADDED.mtf 17\n"},
      // A shipped sample's name: the storage keeps the replacement.
      {"LEAF.mtf", "button Replace\nstatus leaf.mtf added",
       "stored MOTIF/leaf.mtf 34\nfolder leaf.mtf 34\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.added) + ": " + c.answer);
    Sandbox browser(Sandbox::Empty);
    browser.Write("ADDED.mtf", First);
    browser.Write(std::string("second/") + c.added, Second);
    RunInBrowser(browser, std::string(Open) + "add ADDED.mtf\nadd second/" + c.added + "\n" +
                              c.answer + "\nfiles now.txt\nreload\nfiles reloaded.txt\n");
    const std::string name = std::string(c.added).substr(0, std::string(c.added).size() - 4);
    EXPECT_EQ(FilesAbout(browser.Read("now.txt"), name), c.files);
    EXPECT_EQ(FilesAbout(browser.Read("reloaded.txt"), name), c.files);
  }
}

// A file larger than the program reads is not added, one of that size is;
// one that an older page kept leaves the storage at the next visit.
TEST(Browser, FilesLargerThanTheProgramReadsAreNotKept) {
  const size_t largest = 16 << 20;
  Sandbox browser(Sandbox::Empty);
  browser.Write("BIG.mtf", std::string(largest + 1, ' '));
  browser.Write("LARGEST.mtf", std::string(largest, ' '));
  RunInBrowser(browser, std::string(Open) +
                            "add BIG.mtf\nstatus BIG.mtf is not added: it is larger than 16 MB\n"
                            "add LARGEST.mtf\nstatus LARGEST.mtf added\n"
                            "keep MOTIF/OLD.mtf " +
                            std::to_string(largest + 1) +
                            "\nreload\nstatus OLD.mtf was larger than 16 MB\nfiles files.txt\n");
  const std::string files = browser.Read("files.txt");
  EXPECT_EQ(FilesAbout(files, "LARGEST"),
            "stored MOTIF/LARGEST.mtf 16777216\n"
            "folder LARGEST.mtf 16777216\n");
  EXPECT_EQ(FilesAbout(files, "BIG.mtf") + FilesAbout(files, "OLD.mtf"), "");
}

// Kept motifs removed from the keyboard alone: Tab reaches "Remove motif"
// and each motif's button, and the closed dialog gives the focus back. A removed motif is gone from
// the motif folder (which "load motif" lists) and the storage; a removed random.mtf gives the
// shipped one back, as a new visit does.
TEST(Browser, KeptMotifsAreRemovedFromTheKeyboard) {
  Sandbox browser(Sandbox::Empty);
  const std::string focused = "focused focus.txt\n";
  RunInBrowser(
      browser,
      std::string(Open) + SaveInEditor("star") +
          "click 506 40\nsettle\nclick 50 30\nsettle\nfiles before.txt\n" + "key Tab\nkey Tab\n" +
          focused + "key Enter\ndialog Motifs kept in this browser\n" + focused +
          "key Shift+Tab\n" + focused + "key Enter\nstatus random.mtf is removed\n" + focused +
          "key Shift+Tab\n" + focused + "key Enter\nstatus STAR.mtf is removed\n" + focused +
          "key Enter\n" + focused + "settle\nfiles after.txt\nreload\nfiles reloaded.txt\n");
  EXPECT_EQ(
      browser.Read("focus.txt"),
      "Remove motif\nClose\nRemove random.mtf\nClose\nRemove STAR.mtf\nClose\nRemove motif\n");
  const std::string before = browser.Read("before.txt");
  EXPECT_NE(FilesAbout(before, "stored MOTIF/STAR.mtf"), "") << before;
  EXPECT_NE(FilesAbout(before, "stored MOTIF/random.mtf"), "") << before;
  const std::string shipped =
      "folder random.mtf " + std::to_string(Sandbox().Read("MOTIF/random.mtf").size()) + "\n";
  for (const char* files : {"after.txt", "reloaded.txt"}) {
    const std::string listed = browser.Read(files);
    EXPECT_EQ(FilesAbout(listed, "random") + FilesAbout(listed, "STAR"), shipped) << files;
  }
}

// The renderer's benchmark page draws the default p6mm scene with a 3000-dot
// motif and tells its time (compared with render_bench's, not held to it here).
TEST(Browser, TheBenchmarkPageTimesTheRenderer) {
  Sandbox browser(Sandbox::Empty);
  EXPECT_NE(RunInBrowser(browser, "bench\n").find("p6mm, 3000 dots: "), std::string::npos);
}

}  // namespace
