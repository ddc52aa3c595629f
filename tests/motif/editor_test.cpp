// The motif editor driven through the real program, as a user would: cells
// hit at the edges of the field, the dot count, saving, recolouring, the
// eraser, the shifts, the 3000-dot limit, loading through the file selector
// and the main screen put back afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "scenario.h"
#include "screens.h"

namespace {

// Screen positions of the editor's controls (the centres of their areas).
const std::string OpenEditor = Click(160, 466);
const std::string NewMotif = Click(560, 289);
const std::string LoadMotif = Click(560, 314);
const std::string Save = Click(560, 339);
const std::string SaveAs = Click(560, 364);
const std::string Eraser = Click(560, 389);
const std::string ClearAll = Click(560, 414);
const std::string Okay = Click(560, 439);
const std::string CloseBox = Click(506, 40);
const std::string ShiftUp = Click(560, 177);
const std::string ShiftLeft = Click(550, 202);
const std::string ShiftRight = Click(605, 202);
const std::string ShiftDown = Click(560, 227);
// Long enough for any command's pauses and notices to be over.
const std::string Settle = "wait 1500\n";

// A click in the middle of field cell (x, y).
std::string Cell(int x, int y) { return Click(118 + 4 * x, 53 + 4 * y); }

std::string Palette(int colour) { return Click(315 + 20 * colour, 466); }

std::string Shot(const std::string& name) { return Settle + "shot " + name + "\n"; }

std::string Line(int x, int y, int colour) {
  char text[24];
  std::snprintf(text, sizeof text, "%5d%5d%5d\r\n", x, y, colour);
  return text;
}

// The start motif of the sandbox's configuration.
constexpr const char* StartMotif = "MOTIF/random.mtf";

class EditorTest : public ::testing::Test {
 protected:
  // Runs the script once the first pattern is drawn, at a fixed time of day
  // far from the next full minute, so the clock field stays put.
  void Run(const std::string& script) {
    const RunResult result = RunScript(box_, "clock 10:00:00\nwait 2500\n" + script);
    ASSERT_EQ(result.status, 0) << result.output;
  }

  std::vector<uint8_t> ShotOf(const std::string& name) const {
    std::vector<uint8_t> pixels = ReadShot(box_.Path(name));
    EXPECT_EQ(pixels.size(), size_t{640 * 480}) << name;
    pixels.resize(640 * 480);
    return pixels;
  }

  // The part of a shot between two corners, both included.
  std::vector<uint8_t> Area(const std::string& name, int x1, int y1, int x2, int y2) const {
    const std::vector<uint8_t> shot = ShotOf(name);
    std::vector<uint8_t> area;
    for (int y = y1; y <= y2; ++y) {
      area.insert(area.end(), shot.begin() + y * 640 + x1, shot.begin() + y * 640 + x2 + 1);
    }
    return area;
  }

  void ExpectGolden(const std::string& shot, int x1, int y1, int x2, int y2,
                    const std::string& golden) const {
    EXPECT_EQ(CompareWithGolden(Area(shot, x1, y1, x2, y2), x2 - x1 + 1, y2 - y1 + 1, golden), "");
  }

  // Every pixel of field cell (x, y), grid lines around it included, in one colour.
  void ExpectCell(const std::string& shot, int x, int y, int colour) const {
    const std::vector<uint8_t> pixels =
        Area(shot, 116 + 4 * x, 51 + 4 * y, 120 + 4 * x, 55 + 4 * y);
    for (uint8_t pixel : pixels) {
      ASSERT_EQ(pixel, colour) << shot << ": cell " << x << ", " << y;
    }
  }

  int Pixel(const std::string& shot, int x, int y) const { return ShotOf(shot)[y * 640 + x]; }

  void RemoveSampleMotifs() const {
    for (const auto& entry : std::filesystem::directory_iterator(box_.Path("MOTIF"))) {
      std::filesystem::remove(entry.path());
    }
  }

  Sandbox box_;
};

TEST_F(EditorTest, ScreenShowsTheMotifFromItsFile) {
  // Dots outside 0..99 are clipped by the field; of two dots in one cell the
  // later one shows.
  box_.Write(StartMotif, Line(0, 0, 14) + Line(99, 99, 9) + Line(100, 50, 12) + Line(-1, 10, 12) +
                             Line(50, 50, 2) + Line(50, 50, 10));
  Run(OpenEditor + Shot("open.png"));
  ExpectGolden("open.png", 115, 32, 633, 456, "motif_editor_screen");
  ExpectCell("open.png", 50, 50, 10);
  EXPECT_EQ(Pixel("open.png", 516, 253), 12);
  EXPECT_EQ(Pixel("open.png", 517, 253), 0);
}

TEST_F(EditorTest, CellsAtTheEdgesOfTheField) {
  box_.Write(StartMotif, "");
  // Just outside the field first: nothing is painted or stored.
  Run(OpenEditor + Click(116, 51) + Click(116, 52) + Click(117, 51) + Click(516, 451) +
      Click(516, 450) + Click(515, 451) + Shot("outside.png") + Click(117, 52) + Click(515, 450) +
      Shot("edges.png") + Save + Settle);
  ExpectGolden("outside.png", 525, 252, 633, 280, "motif_no_dots");
  EXPECT_EQ(Pixel("outside.png", 118, 53), 0);
  EXPECT_EQ(Pixel("outside.png", 514, 449), 0);
  ExpectCell("edges.png", 0, 0, 15);
  ExpectCell("edges.png", 99, 99, 15);
  ExpectGolden("edges.png", 525, 252, 633, 280, "motif_two_dots");
  EXPECT_EQ(box_.Read(StartMotif), Line(0, 0, 15) + Line(99, 99, 15));
}

TEST_F(EditorTest, RecolourAndEraseEveryDotOfACell) {
  // More dots in one cell than a held click repeats itself, so one click has
  // to take them all.
  std::string start;
  for (int i = 0; i < 100; ++i) {
    start += Line(5, 5, i % 16);
  }
  box_.Write(StartMotif, start + Line(6, 6, 4));
  Run(OpenEditor + Palette(12) + Cell(6, 6) + Eraser + Cell(5, 5) + Shot("erased.png") + Eraser +
      Cell(7, 7) + Save + Settle);
  ExpectCell("erased.png", 5, 5, 0);
  ExpectGolden("erased.png", 525, 252, 633, 280, "motif_one_dot");
  EXPECT_EQ(box_.Read(StartMotif), Line(6, 6, 12) + Line(7, 7, 12));
}

TEST_F(EditorTest, ShiftedDotsLeaveTheFieldAndComeBack) {
  const std::string start = Line(0, 0, 15) + Line(99, 50, 4) + Line(127, -128, 2);
  box_.Write(StartMotif, start);
  Run(OpenEditor + ShiftLeft + Shot("left.png") + SaveAs + "type a\nkey enter\n" + Settle +
      ShiftRight + ShiftRight + SaveAs + "type b\nkey enter\n" + Settle + ShiftLeft + ShiftUp +
      ShiftDown + SaveAs + "type c\nkey enter\n" + Settle);
  ExpectCell("left.png", 98, 50, 4);
  EXPECT_EQ(Pixel("left.png", 118, 53), 0) << "cell (0, 0) should be empty";
  EXPECT_EQ(box_.Read("MOTIF/A.mtf"), Line(-1, 0, 15) + Line(98, 50, 4) + Line(126, -128, 2));
  EXPECT_EQ(box_.Read("MOTIF/B.mtf"), Line(1, 0, 15) + Line(100, 50, 4) + Line(-128, -128, 2));
  EXPECT_EQ(box_.Read("MOTIF/C.mtf"), start);
}

TEST_F(EditorTest, ClearAllEmptiesTheMotifAndKeepsTheName) {
  box_.Write(StartMotif, Line(1, 1, 1) + Line(2, 2, 2));
  Run(OpenEditor + ClearAll + Shot("cleared.png") + Save + Settle);
  // Only the grid is left: dark grey lines on black.
  EXPECT_EQ(Pixel("cleared.png", 122, 57), 0);
  EXPECT_EQ(Pixel("cleared.png", 120, 57), 8);
  ExpectGolden("cleared.png", 525, 252, 633, 280, "motif_no_dots");
  EXPECT_EQ(box_.Read(StartMotif), "");
}

TEST_F(EditorTest, NewMotifThenOkayKeepsItInMemoryOnly) {
  const std::string start = Line(1, 1, 1);
  box_.Write(StartMotif, start);
  Run(Shot("main.png") + OpenEditor + NewMotif + Shot("new.png") + Cell(3, 3) + Okay +
      Shot("closed.png") + OpenEditor + Shot("again.png") + Okay + Settle);
  // The main screen comes back exactly, and the swap files are gone.
  EXPECT_TRUE(SameScreen(ShotOf("closed.png"), ShotOf("main.png")));
  for (const char* swap : {"vv_1", "vv_2", "vv_3", "v_1", "v_2", "v_3"}) {
    EXPECT_FALSE(box_.Exists(swap)) << swap;
  }
  EXPECT_FALSE(box_.Exists("MOTIF/new.mtf"));
  EXPECT_EQ(box_.Read(StartMotif), start);
  // The next run reads the missing new.mtf: an empty field under the name
  // new.mtf, as right after "new motif" (the main screen's label above the
  // editor differs, so only the editor's part is compared).
  EXPECT_EQ(Area("new.png", 0, 32, 639, 479), Area("again.png", 0, 32, 639, 479));
}

TEST_F(EditorTest, CloseBoxSavesAndPutsTheMainScreenBack) {
  box_.Write(StartMotif, "");
  Run(Shot("main.png") + OpenEditor + Cell(10, 20) + CloseBox + Shot("closed.png"));
  EXPECT_TRUE(SameScreen(ShotOf("closed.png"), ShotOf("main.png")));
  EXPECT_EQ(box_.Read(StartMotif), Line(10, 20, 15));
  for (const char* swap : {"vv_1", "vv_2", "vv_3"}) {
    EXPECT_FALSE(box_.Exists(swap)) << swap;
  }
}

TEST_F(EditorTest, RightButtonAndEnterWorkTheControlsButNeverDraw) {
  box_.Write(StartMotif, "");
  const std::string bothButtons =
      "press 142 77 right\npress 142 77 left\nwait 100\nrelease left\nrelease right\n";
  Run(OpenEditor + Click(130, 65, "right") + bothButtons + Settle + Click(395, 466, "right") +
      Cell(4, 4) + Settle + "move 130 65\nkey enter\n" + Settle + "move 506 40\nkey enter\n" +
      Settle);
  EXPECT_EQ(box_.Read(StartMotif), Line(4, 4, 4));
}

// The clock redraws itself in the full screen at a new minute and must hand
// the field back, or the next cell would be painted near the screen's corner.
TEST_F(EditorTest, TheClockLeavesTheFieldInPlace) {
  box_.Write(StartMotif, "");
  Run(OpenEditor + "clock 10:00:59\n" + Shot("before.png") + Cell(10, 10) + Shot("ticked.png") +
      CloseBox + Settle);
  ExpectCell("ticked.png", 10, 10, 15);
  EXPECT_EQ(Area("ticked.png", 40, 40, 44, 44), Area("before.png", 40, 40, 44, 44));
  EXPECT_EQ(box_.Read(StartMotif), Line(10, 10, 15));
}

TEST_F(EditorTest, SaveAsAppendsTheExtension) {
  const std::string start = Line(4, 5, 6);
  box_.Write(StartMotif, start);
  Run(OpenEditor + SaveAs + "type star\nkey enter\n" + Shot("saved.png") + Cell(1, 1) + CloseBox +
      Settle);
  ExpectGolden("saved.png", 135, 32, 495, 47, "motif_name_star");
  EXPECT_EQ(box_.Read("MOTIF/STAR.mtf"), start + Line(1, 1, 15));
  EXPECT_EQ(box_.Read(StartMotif), start);
}

TEST_F(EditorTest, TheThreeThousandthDotShowsTheLimit) {
  std::string full;
  for (int i = 1; i < 3000; ++i) {
    full += Line(50, 50, 1);
  }
  box_.Write(StartMotif, full);
  // The message waits for a click; the next click on the field after it
  // paints the cell but stores nothing.
  Run(OpenEditor + Cell(10, 10) + Shot("limit.png") + Click(300, 200) + Settle + Cell(20, 20) +
      Settle + Click(300, 200) + Shot("painted.png") + Save + Settle);
  ExpectGolden("limit.png", 115, 295, 525, 345, "motif_limit_message");
  ExpectCell("painted.png", 20, 20, 15);
  const std::string saved = box_.Read(StartMotif);
  EXPECT_EQ(saved.size(), 3000u * 17u);
  EXPECT_TRUE(saved == full + Line(10, 10, 15));
}

TEST_F(EditorTest, AtTheLimitTheEraserStillWorksAfterTheMessage) {
  std::string full;
  for (int i = 1; i < 3000; ++i) {
    full += Line(50, 50, 1);
  }
  box_.Write(StartMotif, full + Line(10, 10, 2));
  Run(OpenEditor + Eraser + Cell(10, 10) + Shot("limit.png") + Click(300, 200) + Settle + Save +
      Settle);
  ExpectGolden("limit.png", 115, 295, 525, 345, "motif_limit_message");
  EXPECT_TRUE(box_.Read(StartMotif) == full);
}

// Every control answers on the edges of its area and not one pixel beyond.
// One dot, shifted about by the four shift buttons, shows which click acted.
TEST_F(EditorTest, ControlsAnswerWithinTheirAreasOnly) {
  struct Step {
    const char* what;
    int x, y;
    int dotX, dotY;  // where the dot is afterwards
    int dotColour;   // 0: cell (50, 50) is empty
    int boxColour;   // the drawing colour shown in the colour box
  };
  const Step steps[] = {
      {"up, top left", 525, 167, 50, 49, 9, 15},
      {"up, bottom right", 630, 187, 50, 48, 9, 15},
      {"above up", 560, 166, 50, 48, 9, 15},
      {"between up and left", 560, 191, 50, 48, 9, 15},
      {"left, top left", 525, 192, 49, 48, 9, 15},
      {"left, bottom right", 575, 212, 48, 48, 9, 15},
      {"between left and right", 576, 202, 48, 48, 9, 15},
      {"between left and right", 579, 202, 48, 48, 9, 15},
      {"right, top left", 580, 192, 49, 48, 9, 15},
      {"right, bottom right", 630, 212, 50, 48, 9, 15},
      {"right of right", 631, 202, 50, 48, 9, 15},
      {"between left and down", 560, 216, 50, 48, 9, 15},
      {"down, top left", 525, 217, 50, 49, 9, 15},
      {"down, bottom right", 630, 237, 50, 50, 9, 15},
      {"left of down", 524, 227, 50, 50, 9, 15},
      {"below down", 560, 238, 50, 50, 9, 15},
      {"the dot-count label", 525, 276, 50, 50, 9, 15},
      {"the two rows below Okay", 630, 453, 50, 50, 9, 15},
      {"below the buttons", 560, 454, 50, 50, 9, 15},
      {"left of clear all", 524, 414, 50, 50, 9, 15},
      {"right of clear all", 631, 414, 50, 50, 9, 15},
      {"colour box, top left", 115, 32, 50, 50, 9, 15},
      {"colour box, bottom right", 134, 47, 50, 50, 9, 15},
      {"clear all, top left", 525, 402, 50, 50, 0, 15},
      {"a dot again", 318, 253, 50, 50, 15, 15},
      {"clear all, bottom right", 630, 426, 50, 50, 0, 15},
      {"a dot again", 318, 253, 50, 50, 15, 15},
      {"palette, top left", 310, 460, 50, 50, 15, 0},
      {"above the palette", 450, 459, 50, 50, 15, 0},
      {"right of the palette", 630, 466, 50, 50, 15, 0},
      {"below the palette", 450, 473, 50, 50, 15, 0},
      {"left of the palette", 309, 466, 50, 50, 15, 0},
      {"palette, bottom right", 629, 472, 50, 50, 15, 15},
      {"right of the close box", 519, 40, 50, 50, 15, 15},
      {"above the close box", 506, 31, 50, 50, 15, 15},
      {"below the close box", 506, 48, 50, 50, 15, 15},
  };
  box_.Write(StartMotif, Line(50, 50, 9));
  std::string script = OpenEditor;
  for (size_t i = 0; i < std::size(steps); ++i) {
    script += Click(steps[i].x, steps[i].y) + Shot("step" + std::to_string(i) + ".png");
  }
  // The close box at its two far corners, in two runs of the editor.
  Run(script + Click(518, 47) + Settle + OpenEditor + Cell(10, 10) + Click(495, 32) + Settle);
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    const std::string shot = "step" + std::to_string(i) + ".png";
    SCOPED_TRACE(std::string(step.what) + " at " + std::to_string(step.x) + ", " +
                 std::to_string(step.y));
    EXPECT_EQ(Pixel(shot, 118 + 4 * step.dotX, 53 + 4 * step.dotY), step.dotColour);
    EXPECT_EQ(Pixel(shot, 125, 40), step.boxColour);
  }
  EXPECT_EQ(box_.Read(StartMotif), Line(50, 50, 15) + Line(10, 10, 15));
}

TEST_F(EditorTest, FailedSaveNamesTheFileAndKeepsTheMotif) {
  box_.Write(StartMotif, Line(30, 30, 4));
  // A directory where the file should be: no user can write it.
  std::filesystem::create_directory(box_.Path("MOTIF/BAD.mtf"));
  Run(OpenEditor + Palette(12) + Cell(33, 33) + SaveAs + "type bad\nkey enter\n" +
      Shot("failed.png") + Click(300, 200) + Shot("after.png") + CloseBox + Shot("closing.png") +
      Click(300, 200) + Settle + Click(30, 121) + Shot("rendered.png"));
  ExpectGolden("failed.png", 115, 295, 525, 345, "motif_cannot_write");
  // The close box meets the same failure; the dots stay in the field until then.
  EXPECT_EQ(Area("closing.png", 115, 295, 525, 345), Area("failed.png", 115, 295, 525, 345));
  ExpectCell("after.png", 30, 30, 4);
  ExpectCell("after.png", 33, 33, 12);
  // The motif in memory, not the file, is drawn by the next rendering: the
  // light red dot that never reached the file shows beside the red one.
  const std::vector<uint8_t> pattern = Area("rendered.png", 116, 34, 628, 450);
  for (int colour : {4, 12}) {
    EXPECT_NE(std::count(pattern.begin(), pattern.end(), colour), 0) << "colour " << colour;
  }
  EXPECT_EQ(box_.Read(StartMotif), Line(30, 30, 4));
}

// The longest name "save as" takes: the message must stay inside its box,
// or glyphs outside the area it puts back are left on the screen.
TEST_F(EditorTest, FailedSaveOfALongNameLeavesNoTrace) {
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZABC.mtf";
  std::filesystem::create_directory(box_.Path("MOTIF/" + name));
  Run(OpenEditor + Shot("before.png") + SaveAs + "type abcdefghijklmnopqrstuvwxyzabc\nkey enter\n" +
      Shot("message.png") + Click(300, 200) + Shot("after.png"));
  // Everything but the name field is as it was.
  std::vector<uint8_t> before = ShotOf("before.png");
  std::vector<uint8_t> after = ShotOf("after.png");
  for (int y = 33; y <= 46; ++y) {
    std::fill(before.begin() + y * 640 + 136, before.begin() + y * 640 + 494, 0);
    std::fill(after.begin() + y * 640 + 136, after.begin() + y * 640 + 494, 0);
  }
  const auto changed = std::mismatch(before.begin(), before.end(), after.begin()).first;
  const long at = changed - before.begin();
  EXPECT_TRUE(changed == before.end()) << "changed at (" << at % 640 << ", " << at / 640 << ")";
  EXPECT_NE(Area("message.png", 115, 295, 525, 345), Area("before.png", 115, 295, 525, 345));
}

TEST_F(EditorTest, LoadMotifPicksFromTheSortedListOrCancels) {
  RemoveSampleMotifs();
  box_.Write("MOTIF/A.MTF", Line(1, 1, 1));
  box_.Write("MOTIF/AB.MTF", Line(2, 2, 2));
  box_.Write("MOTIF/A1.MTF", "3 3 3\r\n7 8 9\r\n");
  // Pick A1.MTF; "save as" with an empty entry keeps the name, which lacks
  // the lower-case ".mtf" and so becomes A1.MTF.mtf. Then an edit, a load
  // cancelled on an empty cell, which reads the file again, and a save.
  Run(OpenEditor + LoadMotif + Shot("list.png") + Click(60, 107) + Settle + SaveAs + "key enter\n" +
      Settle + Cell(40, 40) + LoadMotif + Settle + Click(210, 107) + Settle + Save + Settle);
  ExpectGolden("list.png", 20, 65, 620, 125, "motif_selector_three_files");
  EXPECT_EQ(box_.Read("MOTIF/A1.MTF.mtf"), Line(3, 3, 3) + Line(7, 8, 9));
}

TEST_F(EditorTest, LoadMotifOnTheMainScreenSetsMotifAndLabel) {
  RemoveSampleMotifs();
  box_.Write("MOTIF/A.MTF", Line(1, 1, 1));
  box_.Write("MOTIF/AB.MTF", "1 2 3\r\n");
  box_.Write("MOTIF/A1.MTF", Line(3, 3, 3));
  // The editor's close box writes the loaded motif back in the writer's form.
  Run(Click(50, 60) + Settle + Click(210, 97) + Shot("loaded.png") + OpenEditor + CloseBox +
      Settle);
  ExpectGolden("loaded.png", 115, 17, 405, 33, "motif_label_ab");
  EXPECT_EQ(box_.Read("MOTIF/AB.MTF"), Line(1, 2, 3));
}

}  // namespace
