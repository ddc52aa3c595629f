// The group information view drawn in-process over the main screen: the
// shipped groups against their golden images, and entries that form another
// group or none.
#include "screen/groupinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/elementsdraw.h"
#include "engine/groupdb.h"
#include "engine/state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "screen/mainscreen.h"
#include "screens.h"
#include "testhost.h"
#include "toolkit/panels.h"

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
  const std::pair<int, const char*> groups[] = {{1, "p1"},    {9, "c2mm"},  {12, "p4gm"},
                                                {14, "p3m1"}, {15, "p31m"}, {17, "p6mm"}};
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

// Pictures of every page of the view of the entry.
std::vector<Image> PagesOf(const std::string& database, int group) {
  std::vector<Image> pages;
  const int count = DrawGroupInfo(database, group, 0);
  pages.push_back(WindowOf(Screen()));
  for (int page = 1; page < count; ++page) {
    EXPECT_EQ(DrawGroupInfo(database, group, page), count);
    pages.push_back(WindowOf(Screen()));
  }
  return pages;
}

long PixelsOfColour(const std::vector<Image>& pages, int colour) {
  long count = 0;
  for (const Image& page : pages) {
    count += std::count(page.begin(), page.end(), colour);
  }
  return count;
}

constexpr int LightGrey = 7;
constexpr int LightCyan = 11;
constexpr int Yellow = 14;

// Nothing is cut: an operation's line (text after its two commas is no part
// of it, but the entry's line shows it), the list of operations and the
// verdict each show more of themselves, wrapped or on further pages, as they
// grow, however long.
TEST_F(GroupInfoTest, LongTextsAreWrappedOrContinuedNeverCut) {
  const Sandbox box;
  const auto noted = [](size_t length) {
    return GroupEntryText("p1", "1 1 90", {"x,y, " + std::string(length, 'n')});
  };
  // Operations that repeat the first: each adds its words and a repeat to the verdict.
  const auto repeated = [](int count) {
    return GroupEntryText("p1", "1 1 90",
                          std::vector<std::string>(count, "x,y, repeated with a note"));
  };
  const struct {
    const char* what;
    std::vector<std::string> entries;  // each longer than the one before
    int colour;
  } cases[] = {
      {"an operation's line", {noted(10), noted(60), noted(200), noted(250)}, LightGrey},
      {"the list", {repeated(4), repeated(12), repeated(14), repeated(15)}, LightCyan},
      {"the verdict", {repeated(2), repeated(6), repeated(12), repeated(15)}, Yellow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    long before = 0;
    for (const std::string& entry : c.entries) {
      box.Write("groups.dat", entry);
      const long shown = PixelsOfColour(PagesOf(box.Path("groups.dat"), 1), c.colour);
      EXPECT_GT(shown, before);
      before = shown;
    }
  }
}

// The middle of the diagram, where the middle of its 2 x 2 cells, the point
// (1, 1), lies.
constexpr int MiddleX = 152;
constexpr int MiddleY = 142;

// A mirror through the middle is as wide across whatever its direction: the
// black pixels within a circle around the middle fill a band across it about
// as wide as the line.
TEST_F(GroupInfoTest, LinesAreAsWideAcrossInEveryDirection) {
  const struct {
    const char* what;
    const char* lattice;
    const char* mirror;
  } cases[] = {
      {"upright", "1 1 90", "-x,y,"},
      {"level", "1 1 90", "x,-y,"},
      {"diagonal", "1 1 90", "y,x,"},
      {"hexagonal", "1 1 60", "y,x,"},
  };
  constexpr int Radius = 16;
  const Sandbox box;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    box.Write("groups.dat", GroupEntryText("p1", c.lattice, {"x,y,", c.mirror}));
    const Image view = ViewOf(box.Path("groups.dat"), 1);
    int black = 0;
    for (int dy = -Radius; dy <= Radius; ++dy) {
      for (int dx = -Radius; dx <= Radius; ++dx) {
        black += dx * dx + dy * dy <= Radius * Radius &&
                 view[(MiddleY + dy) * WindowWidth + MiddleX + dx] == 0;
      }
    }
    EXPECT_NEAR(black / (2.0 * Radius), ElementLineWidth, 0.25);
  }
}

// A glide line through a rotation centre leaves air around its symbol: p2mg
// glides along y = 0 through its 2-fold centres, p4gm along the diagonals
// through its 4-fold ones, one of which lies at the middle.
TEST_F(GroupInfoTest, GlideDashesLeaveTheCentresFree) {
  constexpr double Air = 2;
  for (const auto& [group, order] : {std::make_pair(7, 2), std::make_pair(12, 4)}) {
    SCOPED_TRACE(GroupNames[group]);
    const Image view = ViewOf(ShippedDatabase(), group);
    int touching = 0;
    for (int dy = -SymbolReach - 3; dy <= SymbolReach + 3; ++dy) {
      for (int dx = -SymbolReach - 3; dx <= SymbolReach + 3; ++dx) {
        const bool around =
            InSymbol(order, dx, dy, SymbolRing + Air - 0.5) && !InSymbol(order, dx, dy, 0);
        touching += around && view[(MiddleY + dy) * WindowWidth + MiddleX + dx] == 0;
      }
    }
    EXPECT_EQ(touching, 0);
  }
}

// Where the glyph of the character, in the colour, lies in the view: the
// first pixel of its 8 x 8 cell, or -1.
int FindGlyph(const Image& view, char character, int colour) {
  InstallTestHost();
  PutText(0, 0, colour, std::string(1, character));
  const Image glyph = Screen();
  for (int y = 0; y + 8 <= WindowHeight; ++y) {
    for (int x = 0; x + 8 <= WindowWidth; ++x) {
      bool same = true;
      for (int v = 0; v < 8 && same; ++v) {
        for (int u = 0; u < 8 && same; ++u) {
          same = (glyph[v * ScreenWidth + u] == colour) ==
                 (view[(y + v) * WindowWidth + x + u] == colour);
        }
      }
      if (same) {
        return y * WindowWidth + x;
      }
    }
  }
  return -1;
}

// The names of the corner and the axes keep two pixels of paper between
// them and any symbol or line, in every group.
TEST_F(GroupInfoTest, LabelsKeepClearOfTheSymbols) {
  constexpr int Cyan = 3;
  constexpr int Paper = 15;
  for (int group = 1; group <= GroupCount; ++group) {
    SetUp();
    const Image view = ViewOf(ShippedDatabase(), group);
    for (const char label : {'0', 'x', 'y'}) {
      SCOPED_TRACE(std::string(GroupNames[group]) + " " + label);
      const int at = FindGlyph(view, label, Cyan);
      ASSERT_GE(at, 0);
      int touching = 0;
      for (int v = -2; v < 10; ++v) {
        for (int u = -2; u < 10; ++u) {
          const int pixel = view[at + v * WindowWidth + u];
          touching += pixel != Paper && pixel != Cyan;
        }
      }
      EXPECT_EQ(touching, 0);
    }
  }
}

// Each page of a view that does not fit on one takes a click or a key; the
// last puts the window back. A key after that is left for the program.
TEST_F(GroupInfoTest, AClickOrAKeyTurnsEachPage) {
  const CurrentSandbox box;
  box.MakeDir("system");
  for (const auto& [count, pages] : {std::make_pair(1, 1), std::make_pair(15, 2)}) {
    SCOPED_TRACE(pages);
    box.Write("system/tilmap.dat",
              GroupEntryText("p1", "1 1 90", std::vector<std::string>(count, "x,y,")));
    ASSERT_EQ(DrawGroupInfo(GroupDatabasePath, 1), pages);
    DrawMainScreen();
    const Image before = Screen();
    Feed("key a\nkey b\nkey c");
    ShowGroupInfo(1);
    EXPECT_TRUE(SameScreen(Screen(), before));
    EXPECT_EQ(ReadKey(), pages == 1 ? 'b' : 'c');
    while (KeyPressed()) {
      ReadKey();
    }
  }
}

}  // namespace
