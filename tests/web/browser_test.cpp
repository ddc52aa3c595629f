// The browser build in a real browser (Debian's chromium, headless), driven
// with real mouse and keyboard events by browser.js: each case does the same
// as a headless run of the desktop program and must give the same screens
// and files. The page is built once for all of them (scripts/build-web).
#include <gtest/gtest.h>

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

// The renderer's benchmark page draws the default p6mm scene with a 3000-dot
// motif and tells its time (compared with render_bench's, not held to it here).
TEST(Browser, TheBenchmarkPageTimesTheRenderer) {
  Sandbox browser(Sandbox::Empty);
  EXPECT_NE(RunInBrowser(browser, "bench\n").find("p6mm, 3000 dots: "), std::string::npos);
}

}  // namespace
