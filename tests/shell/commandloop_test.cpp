// The hit test of the main screen: both bounds of every area and the order in
// which overlapping areas decide.
#include "shell/commandloop.h"

#include <gtest/gtest.h>

#include "engine/state.h"

namespace {

TEST(HitTestTest, EveryAreaFromItsFirstPixelToItsLast) {
  struct Case {
    int x, y, code;
  };
  const Case cases[] = {
      // "B/W" and "Col": x = 55 belongs to both, and the later one wins.
      {5, 40, ExportGreyCode},
      {54, 51, ExportGreyCode},
      {55, 45, ExportColourCode},
      {105, 40, ExportColourCode},
      {105, 51, ExportColourCode},
      {106, 45, NoCode},
      {4, 45, NoCode},
      {30, 52, NoCode},
      // "load motif"
      {5, 55, LoadMotifCode},
      {105, 66, LoadMotifCode},
      {4, 60, NoCode},
      {106, 60, NoCode},
      {30, 54, NoCode},
      {30, 67, NoCode},
      // "motif" and "options" meet between x = 210 and 211.
      {115, 460, EditMotifCode},
      {210, 473, EditMotifCode},
      {114, 465, NoCode},
      {150, 459, NoCode},
      {150, 474, NoCode},
      {211, 460, OptionsCode},
      {306, 473, OptionsCode},
      {307, 465, NoCode},
      // paper swatch
      {93, 72, PaperCode},
      {104, 93, PaperCode},
      {92, 80, NoCode},
      {105, 80, NoCode},
      {98, 71, NoCode},
      {98, 94, NoCode},
      // group symbol cells: the row under a cell still belongs to it
      {5, 100, GroupCode},
      {55, 121, GroupCode},
      {30, 122, GroupCode + 1},
      {30, 472, GroupCode + 16},
      {30, 473, NoCode},
      {30, 99, NoCode},
      {4, 110, NoCode},
      {56, 110, NoCode},
      // group number cells
      {59, 100, GroupInfoCode},
      {84, 472, GroupInfoCode + 16},
      {70, 121, GroupInfoCode},
      {70, 122, GroupInfoCode + 1},
      {58, 110, NoCode},
      {85, 110, NoCode},
      // grid toggle boxes start five rows lower and end five rows earlier
      {93, 105, GridToggleCode},
      {103, 467, GridToggleCode + 16},
      {98, 104, NoCode},
      {98, 468, NoCode},
      {92, 110, NoCode},
      {104, 110, NoCode},
      {98, 121, GridToggleCode},
      {98, 122, GridToggleCode + 1},
      // EXIT: the cell's left edge at x = 539 is outside
      {540, 0, ExitCode},
      {639, 16, ExitCode},
      {539, 5, NoCode},
      {600, 17, NoCode},
      // "random", which takes the top row of the export buttons
      {3, 22, RandomCode},
      {104, 39, RandomCode},
      {10, 39, RandomCode},
      {2, 30, NoCode},
      {105, 30, NoCode},
      {50, 21, NoCode},
      // pattern window, swatches, clock field, title band
      {300, 200, NoCode},
      {400, 465, NoCode},
      {40, 80, NoCode},
      {300, 5, NoCode},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTest(c.x, c.y), c.code) << "at " << c.x << "," << c.y;
  }
}

TEST(HitTestTest, LeavesTheExportModeAsItWas) {
  // The mode is the export command's to set: the hit test only names it.
  for (const bool colour : {false, true}) {
    State.ColourOutput = colour;
    for (const auto& [x, y] : {std::pair{30, 45}, std::pair{80, 45}, std::pair{80, 39}}) {
      HitTest(x, y);
      EXPECT_EQ(State.ColourOutput, colour) << "at " << x << "," << y;
    }
  }
}

}  // namespace
