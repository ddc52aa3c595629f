// The group information view drawn in-process over the main screen: the
// shipped groups against their golden images, and entries that form another
// group or none.
#include "screen/groupinfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/state.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "screen/mainscreen.h"
#include "screens.h"
#include "testhost.h"

namespace {

using Image = std::vector<uint8_t>;

constexpr int WindowWidth = PatternRight - PatternLeft + 1;
constexpr int WindowHeight = PatternBottom - PatternTop + 1;

std::string ShippedDatabase() { return std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat"; }

bool InWindow(int x, int y) {
  return x >= PatternLeft && x <= PatternRight && y >= PatternTop && y <= PatternBottom;
}

Image WindowOf(const Image& screen) {
  Image window;
  for (int y = PatternTop; y <= PatternBottom; ++y) {
    window.insert(window.end(), screen.begin() + y * ScreenWidth + PatternLeft,
                  screen.begin() + y * ScreenWidth + PatternRight + 1);
  }
  return window;
}

class GroupInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallTestHost();
    ResetProgramState();
    State.PaperColour = 15;
    DrawMainScreen();
  }

  // The view of the group's entry in the database; checks that it drew
  // nothing outside the pattern window and left the full-screen viewport.
  Image ViewOf(const std::string& database, int group) {
    const Image before = Screen();
    DrawGroupInfo(database, group);
    const Image after = Screen();
    int outside = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        outside += !InWindow(x, y) && after[y * ScreenWidth + x] != before[y * ScreenWidth + x];
      }
    }
    EXPECT_EQ(outside, 0) << "pixels changed outside the pattern window";
    const Viewport viewport = GetViewport();
    EXPECT_EQ(viewport.x2 - viewport.x1, ScreenWidth - 1);
    EXPECT_EQ(viewport.y2 - viewport.y1, ScreenHeight - 1);
    return WindowOf(after);
  }
};

TEST_F(GroupInfoTest, ShippedGroupsMatchTheirGoldens) {
  const std::pair<int, const char*> groups[] = {
      {1, "p1"}, {12, "p4gm"}, {15, "p31m"}, {17, "p6mm"}};
  for (const auto& [group, symbol] : groups) {
    SCOPED_TRACE(symbol);
    EXPECT_EQ(CompareWithGolden(ViewOf(ShippedDatabase(), group), WindowWidth, WindowHeight,
                                std::string("screen_groupinfo_") + symbol),
              "");
  }
}

// An entry that is not closed has no elements to draw: the diagram says so
// in words and the facts give the reason. One that forms another group is
// drawn as that group, and the view names both.
TEST_F(GroupInfoTest, EntriesThatAreNoGroupOrAnotherSayWhat) {
  const Sandbox box;
  const struct {
    const char* golden;
    std::string entry;
  } cases[] = {
      {"screen_groupinfo_not_closed", GroupEntryText("p4gm", "1.6 1.6 90", {"x,y,", "y,-x,"})},
      {"screen_groupinfo_p4mm_as_p4gm",
       GroupEntryText("p4gm", "1.6 1.6 90",
                      {"x,y,", "-x,-y,", "y,-x,", "-y,x,", "-x,y,", "x,-y,", "-y,-x,", "y,x,"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    box.Write("groups.dat", c.entry);
    EXPECT_EQ(
        CompareWithGolden(ViewOf(box.Path("groups.dat"), 12), WindowWidth, WindowHeight, c.golden),
        "");
  }
}

// Text after an operation's two commas is no part of it, but the entry's
// line shows it: a line longer than its column is cut to the column, and the
// words keep their room, however long the line.
TEST_F(GroupInfoTest, LongOperationLinesAreCutToTheirColumn) {
  const Sandbox box;
  const std::string column = "x,y, noted here.....";  // 20 characters: the column's width
  box.Write("groups.dat", GroupEntryText("p1", "1 1 90", {column}));
  const Image cut = ViewOf(box.Path("groups.dat"), 1);
  for (const size_t length : {58, 59, 60, 200}) {
    SCOPED_TRACE(length);
    box.Write("groups.dat",
              GroupEntryText("p1", "1 1 90", {column + std::string(length - column.size(), '.')}));
    EXPECT_EQ(Differences(ViewOf(box.Path("groups.dat"), 1), cut, WindowWidth), "");
  }
}

}  // namespace
