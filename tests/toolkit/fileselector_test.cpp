// The file selector: the sorted list in its columns, the highlight, picking by
// a click, cancelling by a click on an empty cell, and the screen put back.
#include "toolkit/fileselector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "mousedriver.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "screens.h"
#include "testhost.h"
#include "toolkit_helpers.h"

namespace {

namespace fs = std::filesystem;

class FileSelectorTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    fs::create_directory(dir.Path("MOTIF"));
  }
  void AddFile(const std::string& name) {
    std::ofstream(dir.Path("MOTIF/" + name)) << "  1  1  1\r\n";
  }
  // Runs the selector below the title band, as its callers do, with the given
  // input; returns the name it leaves.
  std::string Select(const std::string& script) {
    Feed(script);
    SetViewport(0, 25, 639, 479);
    std::string name = "KEEP";
    SelectFile("MOTIF\\*.mtf", name);
    SetViewport(0, 0, 639, 479);
    return name;
  }
  std::vector<uint8_t> Shot(const std::string& file) { return ReadShot(dir.Path(file)); }
  CurrentSandbox dir;
};

TEST_F(FileSelectorTest, NamesAreSortedByCharacterCodesAndPickedByTheirCell) {
  for (const char* name : {"AB.MTF", "A.MTF", "A1.MTF", "notes.txt"}) {
    AddFile(name);
  }
  struct Case {
    int x, y;
    const char* picked;
  };
  const Case cases[] = {
      {40, 104, "A.MTF"},
      {189, 105, "A1.MTF"},
      {190, 95, "AB.MTF"},  // R = 2: two rows a column
      {210, 107, "KEEP"},   // the empty cell below AB.MTF
      {360, 97, "KEEP"},    // a column beyond the names
      // The mouse range holds the pointer on the grid: y 97 to 10 R + 89, x from 40.
      {60, 200, "A1.MTF"},
      {0, 97, "A.MTF"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = Screen();
    EXPECT_EQ(Select(Click(c.x, c.y)), c.picked) << c.x << "," << c.y;
    EXPECT_TRUE(SameScreen(Screen(), before));
    for (const char* swap : {"v_1", "v_2", "v_3"}) {
      EXPECT_FALSE(fs::exists(dir.Path(swap))) << swap;
    }
  }
}

// Codes compare unsigned: a hyphen before a full stop, capitals before small
// letters, and a byte above 127 after all of them.
TEST_F(FileSelectorTest, OrderFollowsTheCharacterCodes) {
  for (const char* name : {"\xC3\xA9.mtf", "a.mtf", "A.MTF", "A-B.MTF"}) {
    AddFile(name);
  }
  struct Case {
    int x, y;
    const char* picked;
  };
  const Case cases[] = {
      {60, 97, "A-B.MTF"}, {60, 107, "A.MTF"}, {210, 97, "a.mtf"}, {210, 107, "\xC3\xA9.mtf"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Select(Click(c.x, c.y)), c.picked) << c.x << "," << c.y;
  }
}

TEST_F(FileSelectorTest, DialogShowsTheCountAndTheNamesInTheirCells) {
  for (const char* name : {"AB.MTF", "A.MTF", "A1.MTF"}) {
    AddFile(name);
  }
  const int hidden = MouseHiddenCount();
  Select("shot list.png\nmove 60 107\nwait 1000\nshot lit.png\n" + Click(60, 107));
  EXPECT_EQ(MouseHiddenCount(), hidden);

  const std::vector<uint8_t> list = Shot("list.png");
  ASSERT_FALSE(list.empty());
  // Viewport positions are 25 pixels above the screen's.
  EXPECT_TRUE(TextShownAt(list, 50, 77, 14, "3 files"));
  EXPECT_TRUE(TextShownAt(list, 50, 95, 7, "A.MTF"));
  EXPECT_TRUE(TextShownAt(list, 50, 105, 7, "A1.MTF"));
  EXPECT_TRUE(TextShownAt(list, 200, 95, 7, "AB.MTF"));
  EXPECT_EQ(list[68 * ScreenWidth + 23], 14);   // outer frame of the dialog at (23, 43)
  EXPECT_EQ(list[120 * ScreenWidth + 300], 8);  // the border below the body's bottom, 12 R + 70
  EXPECT_EQ(list[121 * ScreenWidth + 300], 14);
  EXPECT_EQ(list[116 * ScreenWidth + 300], 7);  // the sunken frame's bottom

  const std::vector<uint8_t> lit = Shot("lit.png");
  ASSERT_FALSE(lit.empty());
  EXPECT_TRUE(TextShownAt(lit, 50, 95, 7, "A.MTF"));
  EXPECT_TRUE(TextShownAt(lit, 50, 105, 10, "A1.MTF"));
}

TEST_F(FileSelectorTest, LongNamesAreCutOnTheScreenAndPickedWhole) {
  AddFile("B.MTF");
  AddFile("a_very_long_motif_name.mtf");
  EXPECT_EQ(Select("shot long.png\n" + Click(210, 97)), "a_very_long_motif_name.mtf");
  const std::vector<uint8_t> shot = Shot("long.png");
  ASSERT_FALSE(shot.empty());
  EXPECT_TRUE(TextShownAt(shot, 200, 95, 7, "a_very_long_motif_"));
  EXPECT_TRUE(TextShownAt(shot, 344, 95, 7, "  ")) << "nothing beyond 18 characters";
}

// The last column ends at the dialog's inner frame, 112 pixels after its names begin.
TEST_F(FileSelectorTest, LongNamesInTheLastColumnStopAtTheDialogFrame) {
  for (int i = 0; i < 9; ++i) {
    AddFile("B" + std::to_string(i) + ".MTF");
  }
  AddFile("zz_long_name_in_the_last_column.mtf");  // entry 10: R = 3, column 4, row 1
  const std::vector<uint8_t> before = Screen();
  EXPECT_EQ(Select("shot last.png\n" + Click(510, 97)), "zz_long_name_in_the_last_column.mtf");
  const std::vector<uint8_t> shot = Shot("last.png");
  ASSERT_FALSE(shot.empty());
  EXPECT_TRUE(TextShownAt(shot, 500, 95, 7, "zz_long_name_i"));
  // Sunken frame, body, bevel, border, outer frame, shadow, then the screen beside the dialog.
  const int frame[] = {7, 8, 0, 8, 8, 14, 0, 0};
  for (int y = 95; y < 103; ++y) {
    for (int x = 612; x < ScreenWidth; ++x) {
      const int expected = x < 620 ? frame[x - 612] : before[y * ScreenWidth + x];
      ASSERT_EQ(shot[y * ScreenWidth + x], expected) << x << "," << y;
    }
  }
}

TEST_F(FileSelectorTest, EmptyOrMissingDirectoryListsNothingAndEveryClickCancels) {
  const std::vector<uint8_t> before = Screen();
  EXPECT_EQ(Select("shot none.png\n" + Click(60, 97)), "KEEP");
  EXPECT_TRUE(TextShownAt(Shot("none.png"), 50, 77, 14, "0 files"));
  fs::remove(dir.Path("MOTIF"));
  EXPECT_EQ(Select(Click(60, 97)), "KEEP");
  EXPECT_TRUE(SameScreen(Screen(), before));
}

TEST_F(FileSelectorTest, AtMost150NamesIn39Rows) {
  std::vector<std::string> all;
  for (int i = 0; i <= 150; ++i) {
    const std::string number = std::to_string(1000 + i).substr(1);
    all.push_back("M" + number + ".MTF");
    AddFile(all.back());
  }
  // Which name is left out follows the order of the directory search.
  const std::string shot = "many.png";
  const std::string lastOfColumn1 = Select("shot " + shot + "\n" + Click(60, 475));
  EXPECT_TRUE(TextShownAt(Shot(shot), 50, 77, 14, "150 files"));
  const std::string firstOfColumn2 = Select(Click(210, 97));
  EXPECT_TRUE(lastOfColumn1 == all[38] || lastOfColumn1 == all[39]) << lastOfColumn1;
  EXPECT_TRUE(firstOfColumn2 == all[39] || firstOfColumn2 == all[40]) << firstOfColumn2;
  EXPECT_LT(lastOfColumn1, firstOfColumn2);
  EXPECT_NE(Select(Click(510, 415)), "KEEP");  // entry 150: column 4, row 33
  EXPECT_EQ(Select(Click(510, 425)), "KEEP");  // entry 151
  EXPECT_EQ(Select(Click(510, 479)), "KEEP");  // the last row the range allows: entry 156
}

// The click that opened the selector may still be held: two pauses pass
// before the list looks at the buttons.
TEST_F(FileSelectorTest, HeldButtonPicksOnlyAfterThePauses) {
  AddFile("A.MTF");
  Feed("press 60 97\n");
  const uint32_t start = HeadlessNowMs();
  EXPECT_EQ(Select(""), "A.MTF");
  EXPECT_GE(HeadlessNowMs() - start, 800u);
  EXPECT_LT(HeadlessNowMs() - start, 850u);
  Feed("release\n");
  FinishClick();
}

TEST_F(FileSelectorTest, ScriptClickPicksAndTheMouseRangeIsFreedAfterwards) {
  AddFile("A.MTF");
  EXPECT_EQ(Select("click 60 97\n"), "A.MTF");
  FinishClick();
  Feed("move 0 0\n");
  int buttons = 0, x = -1, y = -1;
  GetMouseState(buttons, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
}

}  // namespace
