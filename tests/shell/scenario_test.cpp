// The shell driven as a user drives it: the real program run headless with a
// script, its screen read back as colour numbers.
#include "scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "screens.h"
#include "testhost.h"
#include "toolkit/messages.h"
#include "toolkit/panels.h"

namespace {

using Image = std::vector<uint8_t>;

// Long enough for any command here to finish its pauses, rendering and notice.
const char* const Settle = "wait 2500\n";
// A fixed time of day, far from the next full minute, so the clock field stays
// put; then the first pattern is drawn and the program waits for a click.
const char* const Start = "clock 10:00:00\nwait 2500\n";

// A press held while the command it starts is shown: the shot is taken the
// given time after the press, and the button is let go at the next look.
std::string HeldWhileShot(int x, int y, int milliseconds, const std::string& name) {
  return "press " + std::to_string(x) + " " + std::to_string(y) + "\nwait " +
         std::to_string(milliseconds) + "\nshot " + name + "\nrelease\n";
}

// A shot once the command before it has finished.
std::string ShotAfter(const std::string& name) {
  return std::string(Settle) + "shot " + name + "\n";
}

int At(const Image& shot, int x, int y) { return shot[y * 640 + x]; }

// The group whose marker stands at x = 57, or 0 when there is none or more than one.
int MarkedGroup(const Image& shot) {
  int marked = 0;
  for (int g = 1; g <= 17; ++g) {
    bool whole = true;
    for (int y = 22 * g + 82; y <= 22 * g + 95; ++y) {
      whole = whole && At(shot, 57, y) == 14;
    }
    if (whole) {
      marked = marked == 0 ? g : -1;
    }
  }
  int yellow = 0;
  for (int y = 0; y < 480; ++y) {
    yellow += At(shot, 57, y) == 14 ? 1 : 0;
  }
  return marked > 0 && yellow == 14 ? marked : 0;
}

// Pixels of the pattern window, (116,34)-(628,450).
Image PatternWindow(const Image& shot) {
  Image window;
  for (int y = 34; y <= 450; ++y) {
    window.insert(window.end(), shot.begin() + y * 640 + 116, shot.begin() + y * 640 + 629);
  }
  return window;
}

bool Uniform(const Image& pixels, int colour) {
  for (const uint8_t p : pixels) {
    if (p != colour) {
      return false;
    }
  }
  return true;
}

// What the screen must show when the toolkit has drawn more over a shot: the
// shot painted into an in-process screen, then the drawing.
Image Over(const Image& base, const std::function<void()>& draw) {
  InstallTestHost();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      PutPixel(x, y, At(base, x, y));
    }
  }
  draw();
  return Image(ScreenPixels(), ScreenPixels() + 640 * 480);
}

// The prompt box with its text, as it stands before the first key.
Image WithPrompt(const Image& base, const std::string& prompt) {
  return Over(base, [&prompt] {
    DrawDialogFrame(120, 220, 400, 40, 13);
    PutShadowText(130, 237, 13, prompt);
  });
}

// Puts a new value on the line after a key line of the box's configuration.
void SetConfigValue(const Sandbox& box, const std::string& keyLine, const std::string& value) {
  std::string config = box.Read("system/tilmap.cfg");
  const size_t start = config.find(keyLine + "\r\n") + keyLine.size() + 2;
  config.replace(start, config.find("\r\n", start) - start, value);
  box.Write("system/tilmap.cfg", config);
}

// Runs the script in the box and reads back the named shots (empty when missing).
std::vector<Image> RunAndShoot(const Sandbox& box, const std::string& script,
                               const std::vector<std::string>& shots, RunResult* result = nullptr) {
  const RunResult run = RunScript(box, script);
  EXPECT_EQ(run.status, 0) << run.output;
  if (result != nullptr) {
    *result = run;
  }
  std::vector<Image> images;
  for (const std::string& name : shots) {
    images.push_back(box.Exists(name) ? ReadShot(box.Path(name)) : Image());
  }
  return images;
}

// The start screen of the shipped settings, shared by the tests that compare with it.
class ShellScenario : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Sandbox box;
    RunResult run = RunScript(box, std::string(Start) + ShotAfter("start.png"));
    startOutput_ = new std::string(run.output);
    startScreen_ = new Image(ReadShot(box.Path("start.png")));
  }
  static void TearDownTestSuite() {
    delete startScreen_;
    delete startOutput_;
  }
  static const Image& StartScreen() { return *startScreen_; }

  static Image* startScreen_;
  static std::string* startOutput_;
  Sandbox box_;
};

Image* ShellScenario::startScreen_ = nullptr;
std::string* ShellScenario::startOutput_ = nullptr;

TEST_F(ShellScenario, StartScreen) {
  const Image& shot = StartScreen();
  ASSERT_EQ(shot.size(), 640u * 480u);
  EXPECT_EQ(*startOutput_, "");
  struct Probe {
    const char* what;
    int x, y, colour;
  };
  const Probe probes[] = {
      {"background", 2, 478, 8},
      {"signature cell frame", 0, 0, 2},
      {"signature cell fill", 3, 2, 0},
      {"title cell frame", 300, 0, 2},
      {"exit cell frame", 639, 15, 2},
      {"title band shadow", 200, 17, 0},
      {"group 1 name frame", 5, 100, 11},
      {"group 1 name fill", 6, 101, 3},
      {"group 1 name inner edge", 10, 119, 0},
      {"group 17 number frame", 85, 452, 11},
      {"group 17 number fill", 61, 453, 3},
      {"group 1 grid box frame", 94, 105, 11},
      {"group 1 grid box fill", 96, 107, 3},
      {"group 17 grid box fill", 96, 459, 3},
      {"motif button frame", 115, 460, 11},
      {"options button fill", 215, 462, 3},
      {"random button fill", 6, 23, 3},
      {"B/W and Col shared edge", 55, 45, 11},
      {"load motif fill", 6, 56, 3},
      {"clock field frame", 5, 73, 11},
      {"clock field fill", 7, 75, 0},
      {"paper swatch frame", 94, 73, 11},
      {"paper swatch fill", 97, 80, 15},
      {"paper frame top left", 115, 33, 3},
      {"paper frame bottom right", 630, 452, 3},
      {"paper inner edge bottom", 300, 451, 0},
      {"paper inner edge right", 629, 200, 0},
      {"paper shadow", 632, 454, 0},
      {"motif label bar", 390, 25, 8},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(At(shot, p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
  }
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(At(shot, 310 + 20 * i, 460), 7) << "swatch frame " << i;
    EXPECT_EQ(At(shot, 315 + 20 * i, 465), i) << "swatch " << i;
  }
  EXPECT_EQ(MarkedGroup(shot), 17);
  // Light green digits in the clock field, light grey letters in the motif label.
  int clockGreen = 0;
  int labelGrey = 0;
  for (int y = 74; y < 92; ++y) {
    for (int x = 6; x < 84; ++x) {
      clockGreen += At(shot, x, y) == 10 ? 1 : 0;
    }
  }
  for (int y = 22; y < 30; ++y) {
    for (int x = 120; x < 200; ++x) {
      labelGrey += At(shot, x, y) == 7 ? 1 : 0;
    }
  }
  EXPECT_GT(clockGreen, 0);
  EXPECT_GT(labelGrey, 0);
  // The first pattern is drawn: the window holds more than the white paper.
  EXPECT_FALSE(Uniform(PatternWindow(shot), 15));
}

// The screen with the inside of the pattern window blacked out: what the
// main screen itself draws around the renderer's pixels.
Image Frame(const Image& shot) {
  Image frame = shot;
  for (int y = 34; y <= 450; ++y) {
    std::fill(frame.begin() + y * 640 + 116, frame.begin() + y * 640 + 629, 0);
  }
  return frame;
}

// Every pixel of the main screen around the first pattern: cells, texts,
// stars, marker, clock and label.
TEST_F(ShellScenario, StartScreenFrameMatchesItsGolden) {
  EXPECT_EQ(CompareWithGolden(Frame(StartScreen()), 640, 480, "shell_main_screen"), "");
}

// Without grids at start every toggle box is light grey on dark grey, and
// nothing else of the frame changes.
TEST_F(ShellScenario, GridOffAtStartGreysEveryToggleBox) {
  SetConfigValue(box_, "[start with grid 0-no 1-yes]", "0");
  const std::vector<Image> shots =
      RunAndShoot(box_, std::string(Start) + ShotAfter("start.png"), {"start.png"});
  const Image expected = Over(StartScreen(), [] {
    for (int g = 1; g <= 17; ++g) {
      DrawPanel(94, 22 * g + 83, 10, 10, 1, 7, 8);
    }
  });
  EXPECT_TRUE(SameScreen(Frame(shots[0]), Frame(expected)));
}

TEST_F(ShellScenario, GroupCellsSelectByRowWhateverTheButtonOrEnter) {
  const std::vector<Image> shots =
      RunAndShoot(box_,
                  std::string(Start) + Click(30, 121) + ShotAfter("g1.png") + Click(30, 122) +
                      ShotAfter("g2.png") + Click(30, 472) + ShotAfter("g17.png") + Click(30, 473) +
                      ShotAfter("none.png") + "move 30 300\nkey enter\n" + ShotAfter("enter.png") +
                      Click(30, 344, "right") + ShotAfter("right.png"),
                  {"g1.png", "g2.png", "g17.png", "none.png", "enter.png", "right.png"});
  EXPECT_EQ(MarkedGroup(shots[0]), 1);
  EXPECT_EQ(MarkedGroup(shots[1]), 2);
  EXPECT_EQ(MarkedGroup(shots[2]), 17);
  EXPECT_TRUE(SameScreen(shots[3], shots[2]));
  EXPECT_EQ(MarkedGroup(shots[4]), 10);
  EXPECT_EQ(MarkedGroup(shots[5]), 12);
  // Each selection renders its group: p1, p2 and p6mm give three different pictures,
  // and selecting the start group again gives the start picture.
  EXPECT_NE(PatternWindow(shots[0]), PatternWindow(shots[1]));
  EXPECT_NE(PatternWindow(shots[0]), PatternWindow(shots[2]));
  EXPECT_TRUE(SameScreen(shots[2], StartScreen()));
}

TEST_F(ShellScenario, GridBoxesToggleFromTheirFirstRow) {
  const std::vector<Image> shots =
      RunAndShoot(box_,
                  std::string(Start) + Click(98, 104) + ShotAfter("above.png") + Click(98, 105) +
                      ShotAfter("g1.png") + Click(98, 467) + ShotAfter("g17.png") + Click(98, 105) +
                      ShotAfter("back.png"),
                  {"above.png", "g1.png", "g17.png", "back.png"});
  EXPECT_TRUE(SameScreen(shots[0], StartScreen()));
  EXPECT_EQ(At(shots[1], 94, 105), 7);
  EXPECT_EQ(At(shots[1], 96, 107), 8);
  EXPECT_EQ(At(shots[2], 96, 459), 8);
  EXPECT_EQ(At(shots[3], 96, 107), 3);
  // Toggling does not redraw the pattern.
  EXPECT_EQ(PatternWindow(shots[2]), PatternWindow(StartScreen()));
}

// A number cell shows what the group's database entry makes of the plane in
// the pattern window, the rest of the screen as it was; any click or key puts
// the window back exactly. The key is taken: an Enter that closes the view
// does not open it again.
TEST_F(ShellScenario, GroupNumberCellsShowTheGroupUntilAClickOrAKey) {
  const std::string showP1 = "move 70 110\nkey enter\nwait 1000\n";
  const std::vector<Image> shots = RunAndShoot(
      box_,
      std::string(Start) + showP1 + "shot p1.png\nkey a\n" + ShotAfter("after-key.png") +
          Click(70, 352) + "wait 1000\nshot p4gm.png\n" + Click(300, 200) +
          ShotAfter("after-click.png") + showP1 + "key enter\n" + ShotAfter("after-enter.png") +
          showP1 + "key f1\n" + ShotAfter("after-f1.png"),
      {"p1.png", "after-key.png", "p4gm.png", "after-click.png", "after-enter.png",
       "after-f1.png"});
  const std::pair<int, const char*> views[] = {{0, "screen_groupinfo_p1"},
                                               {2, "screen_groupinfo_p4gm"}};
  for (const auto& [shot, golden] : views) {
    EXPECT_EQ(CompareWithGolden(PatternWindow(shots[shot]), 513, 417, golden), "");
    EXPECT_EQ(Frame(shots[shot]), Frame(StartScreen())) << golden;
  }
  for (const int back : {1, 3, 4, 5}) {
    EXPECT_TRUE(SameScreen(shots[back], StartScreen())) << "shot " << back;
  }
}

TEST_F(ShellScenario, RandomButtonWinsTheRowItSharesWithTheExportButtons) {
  const std::string shipped = box_.Read("MOTIF/random.mtf");
  const std::vector<Image> shots = RunAndShoot(
      box_, std::string(Start) + Click(10, 39) + ShotAfter("random.png"), {"random.png"});
  EXPECT_NE(box_.Read("MOTIF/random.mtf"), shipped);
  EXPECT_FALSE(box_.Exists("PS/PATTERN.PS"));
  EXPECT_NE(PatternWindow(shots[0]), PatternWindow(StartScreen()));
}

TEST_F(ShellScenario, ExitOnlyFromItsOwnArea) {
  // After EXIT the fade and the end take well under the final wait, so its shot is never taken.
  RunResult run;
  const std::vector<Image> shots =
      RunAndShoot(box_,
                  std::string(Start) + Click(539, 5) + ShotAfter("stays.png") + Click(540, 16) +
                      "wait 5000\nshot after.png\n",
                  {"stays.png", "after.png"}, &run);
  EXPECT_TRUE(SameScreen(shots[0], StartScreen()));
  EXPECT_TRUE(shots[1].empty());
  EXPECT_EQ(run.output, "");
}

TEST_F(ShellScenario, PaperSwatchStepsThroughSixteenColours) {
  std::string script = std::string(Start) + Click(98, 80) + ShotAfter("one.png");
  for (int i = 0; i < 15; ++i) {
    script += Click(98, 80) + "wait 600\n";
  }
  script += ShotAfter("sixteen.png");
  const std::vector<Image> shots = RunAndShoot(box_, script, {"one.png", "sixteen.png"});
  EXPECT_EQ(At(shots[0], 97, 80), 0);
  EXPECT_TRUE(Uniform(PatternWindow(shots[0]), 0));
  EXPECT_EQ(At(shots[1], 97, 80), 15);
  EXPECT_TRUE(Uniform(PatternWindow(shots[1]), 15));
}

// A button held down repeats the command under it after each of its pauses,
// where the cursor is at that moment: from white, three paper steps within
// one second, then group 1, where the held button has been moved to.
TEST_F(ShellScenario, HeldButtonRepeatsWhereTheCursorIsAfterEachPause) {
  const std::vector<Image> shots =
      RunAndShoot(box_,
                  std::string(Start) + "press 98 80\nwait 1000\nmove 30 121\nwait 300\nrelease\n" +
                      ShotAfter("held.png"),
                  {"held.png"});
  EXPECT_EQ(At(shots[0], 97, 80), 2);
  EXPECT_EQ(MarkedGroup(shots[0]), 1);
}

TEST_F(ShellScenario, ConfiguredPaperAboveFifteenStepsToBlack) {
  SetConfigValue(box_, "[paper color 0-15]", "20");
  const std::vector<Image> shots =
      RunAndShoot(box_, std::string(Start) + Click(98, 80) + ShotAfter("one.png"), {"one.png"});
  EXPECT_EQ(At(shots[0], 97, 80), 0);
  EXPECT_TRUE(Uniform(PatternWindow(shots[0]), 0));
}

TEST_F(ShellScenario, ConfiguredPaperColourFillsPaperAndSwatch) {
  SetConfigValue(box_, "[paper color 0-15]", "4");
  const std::vector<Image> shots =
      RunAndShoot(box_, std::string(Start) + ShotAfter("start.png"), {"start.png"});
  EXPECT_EQ(At(shots[0], 97, 80), 4);
  // Where the start screen shows white paper, this one shows red.
  const Image window = PatternWindow(shots[0]);
  const Image white = PatternWindow(StartScreen());
  int paper = 0;
  for (size_t i = 0; i < window.size(); ++i) {
    if (white[i] == 15) {
      ++paper;
      ASSERT_EQ(window[i], 4) << "pixel " << i;
    }
  }
  EXPECT_GT(paper, 0);
}

TEST_F(ShellScenario, MissingConfigurationStartsWithTheShippedSettings) {
  RunResult run;
  std::remove(box_.Path("system/tilmap.cfg").c_str());
  const std::vector<Image> shots =
      RunAndShoot(box_, std::string(Start) + ShotAfter("start.png"), {"start.png"}, &run);
  EXPECT_TRUE(SameScreen(shots[0], StartScreen()));
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  EXPECT_NE(run.output.find("system\\tilmap.cfg"), std::string::npos) << run.output;
}

// Rows of the options dialog: row r spans y = 325 + 14r .. 339 + 14r.
std::string OptionsRowClick(int row) { return Click(250, 332 + 14 * row); }

int YellowInCaption(const Image& shot, int row) {
  int yellow = 0;
  for (int y = 328 + 14 * row; y < 336 + 14 * row; ++y) {
    for (int x = 221; x < 330; ++x) {
      yellow += At(shot, x, y) == 14 ? 1 : 0;
    }
  }
  return yellow;
}

// Every way out of the dialog that keeps the settings gives the start screen back.
TEST_F(ShellScenario, OptionsCancelRestoresScreenAndSettings) {
  const std::string openOptions = Click(250, 465) + Settle;
  const std::vector<Image> shots =
      RunAndShoot(box_,
                  std::string(Start) + openOptions + "move 250 374\n" + ShotAfter("row3.png") +
                      "move 250 402\n" + ShotAfter("row5.png") + OptionsRowClick(2) + Settle +
                      "type 45\nkey enter\n" + Settle + OptionsRowClick(1) +
                      ShotAfter("cancel.png") + Click(30, 472) + ShotAfter("again.png") +
                      // Escape cancels; okay without changes renders the same picture.
                      openOptions + "key escape\n" + ShotAfter("escape.png") + openOptions +
                      OptionsRowClick(0) + ShotAfter("okay.png") +
                      // Enter acts on the row under the cursor.
                      openOptions + "move 250 360\nkey enter\n" + ShotAfter("prompt.png") +
                      "type 45\nkey enter\n" + Settle + "key escape\n" + ShotAfter("keys.png"),
                  {"row3.png", "row5.png", "prompt.png", "cancel.png", "again.png", "escape.png",
                   "okay.png", "keys.png"});
  EXPECT_EQ(At(shots[0], 211, 325), 11);  // the first row's frame
  EXPECT_GT(YellowInCaption(shots[0], 3), 0);
  EXPECT_EQ(YellowInCaption(shots[0], 5), 0);
  EXPECT_EQ(YellowInCaption(shots[1], 3), 0);
  EXPECT_GT(YellowInCaption(shots[1], 5), 0);
  EXPECT_EQ(At(shots[2], 118, 218), 13);  // the prompt box's outer frame
  EXPECT_EQ(At(shots[2], 125, 225), 8);   // and its body
  for (size_t i = 3; i < shots.size(); ++i) {
    EXPECT_TRUE(SameScreen(shots[i], StartScreen())) << "shot " << i;
  }
}

TEST_F(ShellScenario, OptionsOkayRendersWithTheNewGridFactor) {
  const std::vector<Image> shots =
      RunAndShoot(box_,
                  std::string(Start) + Click(250, 465) + Settle + OptionsRowClick(2) + Settle +
                      "type 45\nkey enter\n" + Settle + OptionsRowClick(0) + ShotAfter("okay.png"),
                  {"okay.png"});
  // The same picture as a start with 45 pixels per unit in the configuration.
  Sandbox configured;
  SetConfigValue(configured, "[grid factor]", "45");
  const std::vector<Image> expected =
      RunAndShoot(configured, std::string(Start) + ShotAfter("start.png"), {"start.png"});
  EXPECT_TRUE(SameScreen(shots[0], expected[0]));
  EXPECT_NE(PatternWindow(shots[0]), PatternWindow(StartScreen()));
}

// The value texts of rows 2 to 7 as the dialog shows the shipped settings.
const std::vector<std::string> ShippedValues = {"30.00 ", "3.00 ", "-2 ", "8 ", "-2 ", "8 "};

// The dialog as drawn from its table: captions, the values of rows 2 to 7,
// and the row under the cursor in yellow (-1: none).
Image WithOptions(const Image& base, int highlighted,
                  const std::vector<std::string>& values = ShippedValues) {
  const char* const captions[8] = {"        okay", "       cancel", "grid fac. :", "motif fac.:",
                                   "left      :",  "right     :",   "top       :", "bottom    :"};
  return Over(base, [&] {
    for (int row = 0; row < 8; ++row) {
      DrawPanel(211, 325 + 14 * row, 165, 14, 1, 11, 3);
    }
    for (int row = 0; row < 8; ++row) {
      PutShadowText(221, 328 + 14 * row, row == highlighted ? 14 : 11, captions[row]);
    }
    for (int row = 2; row < 8; ++row) {
      PutShadowText(330, 328 + 14 * row, 10, values[row - 2]);
    }
  });
}

// Each value row asks with its own prompt, written as the dialog always wrote
// it. The cursor cannot leave the rows: a press below them is on the last one,
// and a move above them on "okay". The dialog starts with "okay" as its
// highlighted row without drawing it so: a cursor already there when the
// dialog first looks leaves every caption light cyan.
TEST_F(ShellScenario, OptionsRowsHighlightAndAskWithTheirOwnPrompts) {
  struct Row {
    int row;
    int y;  // where the cursor is put
    const char* prompt;
  };
  const Row rows[] = {
      {2, 360, "grid scaling factor [default=30] : "},
      {3, 374, "motif scaling factor [default=3]: "},
      {4, 388, "hrizontal minimum [left]: "},
      {5, 402, "horizontal maximum [right]: "},
      {6, 416, "vertical minimum [top]: "},
      {7, 470, "vertical maximum [bottom]: "},
  };
  std::string script =
      std::string(Start) + Click(250, 465) + "move 250 100\n" + ShotAfter("opened.png");
  std::vector<std::string> names = {"opened.png"};
  for (const Row& r : rows) {
    const std::string n = std::to_string(r.row);
    script += "move 250 " + std::to_string(r.y) + "\n" + ShotAfter("row" + n + ".png") +
              HeldWhileShot(250, r.y, 600, "prompt" + n + ".png") + "key enter\n" +
              ShotAfter("answered" + n + ".png");
    names.insert(names.end(), {"row" + n + ".png", "prompt" + n + ".png", "answered" + n + ".png"});
  }
  script += "move 250 100\n" + ShotAfter("okay.png") + "key escape\n" + Settle;
  names.push_back("okay.png");
  const std::vector<Image> shots = RunAndShoot(box_, script, names);
  EXPECT_TRUE(SameScreen(shots[0], WithOptions(StartScreen(), -1)));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].prompt);
    const Image& highlighted = shots[1 + 3 * i];
    EXPECT_TRUE(SameScreen(highlighted, WithOptions(StartScreen(), rows[i].row)));
    EXPECT_TRUE(SameScreen(shots[2 + 3 * i], WithPrompt(highlighted, rows[i].prompt)));
    // An empty answer keeps the value, and every caption is light cyan again.
    EXPECT_TRUE(SameScreen(shots[3 + 3 * i], WithOptions(StartScreen(), -1)));
  }
  EXPECT_TRUE(SameScreen(shots.back(), WithOptions(StartScreen(), 0)));
}

// "load motif" lists the motifs in the band below the title. A click beside
// the names picks nothing, and the current motif is read again from its file:
// a dot left unsaved by the editor's "Okay" is gone at the next rendering.
TEST_F(ShellScenario, LoadMotifListsBelowTheTitleAndACancelReadsTheFileAgain) {
  const std::string editRedDotThenOkay =
      Click(160, 466) + Settle + Click(395, 466) + Click(318, 253) + Click(560, 439) + Settle;
  const std::vector<Image> shots =
      RunAndShoot(box_,
                  std::string(Start) + editRedDotThenOkay + Click(30, 472) +
                      ShotAfter("edited.png") + Click(50, 60) + ShotAfter("list.png") +
                      Click(400, 100) + Settle + Click(30, 472) + ShotAfter("again.png"),
                  {"edited.png", "list.png", "again.png"});
  EXPECT_NE(PatternWindow(shots[0]), PatternWindow(StartScreen()));
  // Four names in two rows, read column by column; the cursor is held on the
  // first name, which is not lit until the cursor leaves it.
  const Image list = Over(shots[0], [] {
    SetViewport(0, 25, 639, 479);
    DrawDialogFrame(25, 45, 590, 12 * 2 + 25, 14);
    PutShadowText(50, 52, 14, "4 files");
    SetColor(7);
    OutTextXY(50, 70, "leaf.mtf");
    OutTextXY(50, 80, "letter.mtf");
    OutTextXY(200, 70, "random.mtf");
    OutTextXY(200, 80, "spiral.mtf");
  });
  EXPECT_TRUE(SameScreen(shots[1], list));
  EXPECT_TRUE(SameScreen(shots[2], StartScreen()));
}

// Each row's answer goes into its own setting, shown as the row's value, and
// "okay" renders with all six: the picture of a start configured so.
TEST_F(ShellScenario, OptionsOkayRendersWithEveryRowsNewValue) {
  struct Answer {
    int row;
    const char* typed;
    const char* key;    // the configuration's key line
    const char* shown;  // the row's value text
  };
  const Answer answers[] = {
      {2, "45", "[grid factor]", "45.00 "},
      {3, "2", "[motif factor]", "2.00 "},
      {4, "-1", "[left]", "-1 "},
      {5, "3", "[right]", "3 "},
      {6, "0", "[top]", "0 "},
      {7, "4", "[bottom]", "4 "},
  };
  std::string script = std::string(Start) + Click(250, 465) + Settle;
  Sandbox configured;
  std::vector<std::string> shown;
  for (const Answer& a : answers) {
    script += OptionsRowClick(a.row) + Settle + "type " + a.typed + "\nkey enter\n" + Settle;
    SetConfigValue(configured, a.key, a.typed);
    shown.push_back(a.shown);
  }
  script +=
      "move 250 100\n" + ShotAfter("answered.png") + OptionsRowClick(0) + ShotAfter("okay.png");
  const std::vector<Image> shots = RunAndShoot(box_, script, {"answered.png", "okay.png"});
  EXPECT_TRUE(SameScreen(shots[0], WithOptions(StartScreen(), 0, shown)));
  const std::vector<Image> expected =
      RunAndShoot(configured, std::string(Start) + ShotAfter("start.png"), {"start.png"});
  EXPECT_TRUE(SameScreen(shots[1], expected[0]));
}

// The export prompt names the mode; ".PS" is added only where the name holds none.
TEST_F(ShellScenario, ExportPromptsNameTheModeAndPsIsAppendedOnce) {
  const std::vector<Image> shots = RunAndShoot(
      box_,
      std::string(Start) + HeldWhileShot(30, 45, 600, "bw.png") + "type x.ps\nkey enter\n" +
          Settle + HeldWhileShot(80, 45, 600, "col.png") + "type y\nkey enter\n" + Settle,
      {"bw.png", "col.png"});
  EXPECT_TRUE(SameScreen(shots[0], WithPrompt(StartScreen(), "Black/White: save as [*.ps]: ")));
  EXPECT_TRUE(SameScreen(shots[1], WithPrompt(StartScreen(), "COLOR: save as [*.ps]: ")));
  EXPECT_TRUE(box_.Exists("PS/X.PS"));
  EXPECT_FALSE(box_.Exists("PS/X.PS.PS"));
  EXPECT_TRUE(box_.Exists("PS/Y.PS"));
}

// A failed export has told the user so; no "Done !" may follow it.
TEST_F(ShellScenario, FailedExportShowsNoDone) {
  std::remove(box_.Path("PS").c_str());
  box_.Write("PS", "a file where the directory should be");
  // The button is held on the paper from the message's end through the shot,
  // so the shot falls where a "Done !" notice would stand.
  const std::vector<Image> shots =
      RunAndShoot(box_,
                  std::string(Start) + Click(80, 45) + Settle + "type abc\nkey enter\n" + Settle +
                      "press 400 200\nwait 700\nshot after.png\nrelease\n",
                  {"after.png"});
  EXPECT_TRUE(SameScreen(shots[0], StartScreen()));
}

}  // namespace
