// The hit test of the main screen: both bounds of every area, the order in
// which overlapping areas decide, and the export mode that the B/W and Col
// areas leave behind.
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
      {5, 40, 1},
      {54, 51, 1},
      {55, 45, 1},
      {105, 40, 1},
      {106, 45, 0},
      {4, 45, 0},
      {30, 52, 0},
      // "load motif"
      {5, 55, 2},
      {105, 66, 2},
      {4, 60, 0},
      {106, 60, 0},
      {30, 54, 0},
      {30, 67, 0},
      // "motif" and "options" meet between x = 210 and 211.
      {115, 460, 3},
      {210, 473, 3},
      {114, 465, 0},
      {150, 459, 0},
      {150, 474, 0},
      {211, 460, 4},
      {306, 473, 4},
      {307, 465, 0},
      // paper swatch
      {93, 72, 5},
      {104, 93, 5},
      {92, 80, 0},
      {105, 80, 0},
      {98, 71, 0},
      {98, 94, 0},
      // group symbol cells: the row under a cell still belongs to it
      {5, 100, 201},
      {55, 121, 201},
      {30, 122, 202},
      {30, 472, 217},
      {30, 473, 0},
      {30, 99, 0},
      {4, 110, 0},
      {56, 110, 0},
      // group number cells
      {59, 100, 301},
      {84, 472, 317},
      {70, 121, 301},
      {70, 122, 302},
      {58, 110, 0},
      {85, 110, 0},
      // grid toggle boxes start five rows lower and end five rows earlier
      {93, 105, 401},
      {103, 467, 417},
      {98, 104, 0},
      {98, 468, 0},
      {92, 110, 0},
      {104, 110, 0},
      {98, 121, 401},
      {98, 122, 402},
      // EXIT: the cell's left edge at x = 539 is outside
      {540, 0, 222},
      {639, 16, 222},
      {539, 5, 0},
      {600, 17, 0},
      // "random", which takes the top row of the export buttons
      {3, 22, 333},
      {104, 39, 333},
      {10, 39, 333},
      {2, 30, 0},
      {105, 30, 0},
      {50, 21, 0},
      // pattern window, swatches, clock field, title band
      {300, 200, 0},
      {400, 465, 0},
      {40, 80, 0},
      {300, 5, 0},
  };
  for (const Case& c : cases) {
    int code = -1;
    HitTest(c.x, c.y, code);
    EXPECT_EQ(code, c.code) << "at " << c.x << "," << c.y;
  }
}

TEST(HitTestTest, ExportAreasSetTheModeEvenWhereRandomWins) {
  struct Case {
    int x, y;
    bool colour;
  };
  const Case cases[] = {
      {54, 45, false}, {55, 45, true}, {105, 51, true}, {10, 39, false}, {80, 39, true},
  };
  for (const Case& c : cases) {
    State.ColourOutput = !c.colour;
    int code = 0;
    HitTest(c.x, c.y, code);
    EXPECT_EQ(State.ColourOutput, c.colour) << "at " << c.x << "," << c.y;
  }
  // Elsewhere the mode stays as it was.
  for (const bool colour : {false, true}) {
    State.ColourOutput = colour;
    int code = 0;
    HitTest(30, 60, code);
    EXPECT_EQ(State.ColourOutput, colour);
  }
}

}  // namespace
