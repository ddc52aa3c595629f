// The main screen's small routines and the cursor they leave shown,
// in-process on the test host.
#include "screen/mainscreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/groupdb.h"
#include "engine/renderer.h"
#include "engine/state.h"
#include "mouse/mouse.h"
#include "mousedriver.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "screens.h"
#include "testhost.h"
#include "toolkit/panels.h"

namespace {

class MainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallTestHost();
    ResetProgramState();
    State.PaperColour = 15;
    for (uint8_t& flag : State.GridFlags) {
      flag = 1;
    }
  }
};

TEST(TwoDigitsTest, PadsOneDigitOnly) {
  const std::pair<int, const char*> cases[] = {
      {0, "00"}, {5, "05"}, {10, "10"}, {59, "59"}, {123, "123"}};
  for (const auto& [n, text] : cases) {
    EXPECT_EQ(TwoDigits(n), text) << n;
  }
}

TEST_F(MainScreenTest, TitleStarsAreTheFirst900DrawsInTheBand) {
  // The generator replayed by hand: x, y, colour for each star, later ones on top.
  std::vector<uint8_t> expected(ScreenWidth * ScreenHeight, 0);
  uint32_t seed = 0;
  auto draw = [&seed](uint32_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<int>((static_cast<uint64_t>(seed) * n) >> 32);
  };
  for (int star = 0; star < 300; ++star) {
    const int x = draw(437);
    const int y = draw(13);
    const int colour = 1 + draw(14);
    expected[(y + 1) * ScreenWidth + x + 101] = static_cast<uint8_t>(colour);
  }
  DrawTitleStars();
  EXPECT_EQ(RandomSeed, 0xF3DBFD1Cu);
  EXPECT_TRUE(SameScreen(Screen(), expected));
  EXPECT_EQ(RandomDraw(17), 16);  // the start group is p6mm
}

TEST_F(MainScreenTest, GridToggleChangesOnlyItsBox) {
  DrawMainScreen();
  const std::vector<uint8_t> before = Screen();
  ToggleGroupGrid(3);
  EXPECT_EQ(State.GridFlags[3], 0);
  EXPECT_EQ(Pixel(94, 149), 7);  // frame of the box of group 3
  EXPECT_EQ(Pixel(96, 151), 8);  // its fill
  EXPECT_EQ(Pixel(96, 129), 3);  // group 2 keeps its colours
  ToggleGroupGrid(3);
  EXPECT_EQ(State.GridFlags[3], 1);
  EXPECT_TRUE(SameScreen(Screen(), before));
}

TEST_F(MainScreenTest, MarkerMovesBesideTheGroup) {
  DrawMainScreen();
  const std::vector<uint8_t> before = Screen();
  MarkCurrentGroup(1);
  MarkCurrentGroup(17);
  for (int y = 0; y < ScreenHeight; ++y) {
    const int expected = y >= 456 && y <= 469 ? 14 : before[y * ScreenWidth + 57];
    EXPECT_EQ(Pixel(57, y), expected) << "y " << y;
  }
  std::vector<uint8_t> after = Screen();
  for (int y = 0; y < ScreenHeight; ++y) {
    after[y * ScreenWidth + 57] = before[y * ScreenWidth + 57];
  }
  EXPECT_TRUE(SameScreen(after, before));
}

// The clock field as it must look with the given text, drawn on a black screen.
std::vector<uint8_t> ClockField(const std::string& text) {
  InstallTestHost();
  DrawPanel(5, 73, 80, 20, 1, 11, 0);
  PutCentredText(5, 85, 80, 10, text);
  return Screen();
}

void SetClock(const std::string& time) {
  Feed("clock " + time);
  KeyPressed();  // the host carries out its script at a poll
}

TEST_F(MainScreenTest, ClockShowsHoursAndMinutesInTheFullScreen) {
  const std::pair<const char*, const char*> cases[] = {
      {"09:05:00", "09:05"}, {"10:00:59", "10:00"}, {"00:07:30", "00:07"}, {"23:59:00", "23:59"}};
  for (const auto& [time, text] : cases) {
    SCOPED_TRACE(time);
    const std::vector<uint8_t> expected = ClockField(text);
    InstallTestHost();
    State.ShownMinute = 100;
    SetClock(time);
    SetViewport(101, 1, 537, 13);  // as the title band leaves it
    UpdateClock();
    EXPECT_EQ(State.ShownMinute, std::stoi(text + 3));
    EXPECT_TRUE(SameScreen(Screen(), expected));
  }
}

TEST_F(MainScreenTest, ClockGivesBackTheViewportItFound) {
  // The motif editor's field, the title band, and the full screen.
  const Viewport views[] = {{116, 51, 516, 451}, {101, 1, 537, 13}, {0, 0, 639, 479}};
  int minute = 0;
  for (const Viewport& view : views) {
    SCOPED_TRACE(std::to_string(view.x1) + "," + std::to_string(view.y1));
    SetClock("09:0" + std::to_string(++minute) + ":00");
    SetViewport(view.x1, view.y1, view.x2, view.y2);
    UpdateClock();
    ASSERT_EQ(State.ShownMinute, minute) << "the clock was drawn";
    const Viewport after = GetViewport();
    EXPECT_EQ(after.x1, view.x1);
    EXPECT_EQ(after.y1, view.y1);
    EXPECT_EQ(after.x2, view.x2);
    EXPECT_EQ(after.y2, view.y2);
  }
}

TEST_F(MainScreenTest, ClockRedrawsOnlyWhenTheMinuteChanges) {
  State.ShownMinute = 100;
  SetClock("09:05:00");
  UpdateClock();
  const uint32_t version = ScreenVersion();
  UpdateClock();
  EXPECT_EQ(ScreenVersion(), version);
  // Only the minute is compared: another hour at the same minute draws nothing.
  SetClock("10:05:00");
  UpdateClock();
  EXPECT_EQ(ScreenVersion(), version);
  SetClock("10:06:00");
  UpdateClock();
  const std::vector<uint8_t> shown = Screen();
  EXPECT_TRUE(SameScreen(shown, ClockField("10:06")));
}

// Every routine hides the cursor while it draws and shows it again; the main
// screen is where it first appears.
TEST_F(MainScreenTest, CursorAppearsWithTheMainScreenAndStaysShown) {
  HeadlessSetPointerAvailable(true);
  InitMouse();
  ResetMouse();
  ASSERT_EQ(MouseHiddenCount(), -1);
  DrawMainScreen();
  EXPECT_EQ(MouseHiddenCount(), 0);
  const std::pair<const char*, std::function<void()>> routines[] = {
      {"marker", [] { MarkCurrentGroup(5); }}, {"grid box", [] { ToggleGroupGrid(5); }},
      {"label", [] { DrawMotifLabel(); }},     {"paper", [] { DrawPaper(); }},
      {"clock", [] { UpdateClock(); }},        {"pattern", [] { RenderPattern(); }},
  };
  for (const auto& [name, routine] : routines) {
    routine();
    EXPECT_EQ(MouseHiddenCount(), 0) << name;
  }
}

TEST_F(MainScreenTest, PatternGoesOnFreshPaperThenTheNoticeComesAndGoes) {
  // p4gm over its XOR grid, which a second drawing would wipe out again if the
  // paper were not laid afresh under it.
  LoadGroupFrom(std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat", GroupKey(12));
  State.CurrentGroup = 12;
  State.Render = RenderSettings{30, 3, -2, 8, -2, 8};
  State.DotCount = 2;
  State.MotifDots[1] = MotifDot{50, 20, 4};
  State.MotifDots[2] = MotifDot{10, 70, 14};
  DrawMainScreen();
  DrawPaper();
  DrawPattern();
  SetFullViewport();
  const std::vector<uint8_t> expected = Screen();
  const uint32_t start = HeadlessNowMs();
  RenderPattern();
  EXPECT_GE(HeadlessNowMs() - start, 1010u) << "the beep and the notice's second";
  EXPECT_TRUE(SameScreen(Screen(), expected)) << "the notice is gone again";
  const Viewport full = GetViewport();
  EXPECT_EQ(full.x1 + full.y1, 0);
  EXPECT_EQ(full.x2, 639);
  EXPECT_EQ(full.y2, 479);
}

}  // namespace
