// The mouse driver over the headless host: hidden count, press counters,
// ranges, the no-mouse case, cursor shapes and the exit step.
#include "mouse/mouse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "mousedriver.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"  // to see what the driver handed the host
#include "scenario.h"
#include "screens.h"
#include "testhost.h"

namespace {

// Each test starts from a fresh headless host with a pointer attached, then calls InitMouse. The
// availability switch has to come before InitMouse, because MousePresent depends on it. InitMouse
// leaves the hidden count at -1.
class MouseTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallTestHost();
    HeadlessSetPointerAvailable(true);
    InitMouse();
  }
  // The host delivers one script command per poll.
  static void Polls(int n) {
    for (int i = 0; i < n; ++i) {
      // A Feed of six script lines needs six polls before all of it reaches the driver; fewer
      // polls leave the later lines queued.
      PollPointer();
    }
  }
  // Holds what GetButtonPress reports. The state field goes in as the button number and comes back
  // as the state word of all buttons.
  struct Press {
    int state;
    int count;
    int x;
    int y;
  };
  static Press PressesOf(int button) {
    // The -1 values reveal any field the driver left unwritten.
    Press press{button, -1, -1, -1};
    GetButtonPress(press.state, press.count, press.x, press.y);
    return press;
  }
  static void ExpectPress(const Press& press, int state, int count, int x, int y) {
    EXPECT_EQ(press.state, state);
    EXPECT_EQ(press.count, count);
    EXPECT_EQ(press.x, x);
    EXPECT_EQ(press.y, y);
  }
  static void ExpectPosition(int x, int y) {
    int buttons = -1;
    int atX = -1;
    int atY = -1;
    // Only the position is checked; the button word is read and dropped.
    GetMouseState(buttons, atX, atY);
    EXPECT_EQ(atX, x);
    EXPECT_EQ(atY, y);
  }
};

TEST_F(MouseTest, HiddenCountNestsAndNeverRisesAboveZero) {
  ASSERT_TRUE(MousePresent);
  // The count starts one below visible, and the host cursor shows only while it is 0. Trace: a
  // show gives 0, another show stays 0, two hides give -2, and then it takes two shows to reach 0
  // again.
  EXPECT_EQ(MouseHiddenCount(), -1);
  EXPECT_FALSE(CurrentHost().cursorVisible);
  ShowMouse();
  EXPECT_EQ(MouseHiddenCount(), 0);
  EXPECT_TRUE(CurrentHost().cursorVisible);
  ShowMouse();  // an extra show does not bank visibility
  EXPECT_EQ(MouseHiddenCount(), 0);
  HideMouse();
  HideMouse();
  EXPECT_EQ(MouseHiddenCount(), -2);
  EXPECT_FALSE(CurrentHost().cursorVisible);
  ShowMouse();
  EXPECT_FALSE(CurrentHost().cursorVisible);
  ShowMouse();
  EXPECT_TRUE(CurrentHost().cursorVisible);
  // A reset returns the count to -1 whatever it was before.
  ResetMouse();
  EXPECT_EQ(MouseHiddenCount(), -1);
  EXPECT_FALSE(CurrentHost().cursorVisible);
}

TEST_F(MouseTest, PressCountsSinceTheLastCallWithTheLastPosition) {
  // Before any input, every output is 0.
  ExpectPress(PressesOf(0), 0, 0, 0, 0);
  Feed(
      "press 10 20 left\nrelease left\npress 30 40 left\nrelease left\n"
      "press 50 60 right\nrelease right\n");
  Polls(6);
  // Left (button 0) was pressed twice, so the count is 2 and the position is that of the last
  // press. Both buttons are up again, so the state word is 0.
  ExpectPress(PressesOf(0), 0, 2, 30, 40);
  ExpectPress(PressesOf(0), 0, 0, 30, 40);  // counted once; the position stays
  ExpectPress(PressesOf(1), 0, 1, 50, 60);
  // Middle (button 2) has never been pressed, so its stored position is still 0,0.
  ExpectPress(PressesOf(2), 0, 0, 0, 0);
  Feed("press 100 110 left\npress 100 110 middle\n");
  Polls(2);
  // Left and middle are now held, giving state word 5: bit 0 is left and bit 2 is middle, matching
  // the 1 for left and 2 for right seen below.
  ExpectPress(PressesOf(1), 5, 0, 50, 60);  // the state word of all buttons now
  ExpectPress(PressesOf(3), 5, 0, 0, 0);    // no such button
  ExpectPress(PressesOf(2), 5, 1, 100, 110);
}

TEST_F(MouseTest, ClickCountsOnceAndTheResetForgetsEarlierPresses) {
  Feed("click 7 8 left\n");
  Polls(3);  // position reads alone leave the click down
  // The first read sees left still held (state 1) with one press at 7,8. The read after it sees
  // the button up and no new press.
  ExpectPress(PressesOf(0), 1, 1, 7, 8);
  ExpectPress(PressesOf(0), 0, 0, 7, 8);  // seen by that call: released, counted once
  Feed("press 9 9 right\n");
  Polls(1);
  // The right button stays held, but the reset clears its counter and stored position, so the read
  // gives state 2, count 0, at 0,0.
  ResetMouse();
  ExpectPress(PressesOf(1), 2, 0, 0, 0);
}

TEST_F(MouseTest, ResetLooksAtNoInput) {
  Feed("move 5 6\n");
  const uint32_t before = HeadlessNowMs();
  // Neither reset nor init polls the host, so the headless clock stays put and the queued move
  // waits for GetMouseState.
  ResetMouse();
  InitMouse();
  EXPECT_EQ(HeadlessNowMs(), before) << "a reset is not a poll";
  ExpectPosition(5, 6);  // the move comes at the first real look
}

TEST_F(MouseTest, RangesClampPositionsAndPresses) {
  Feed("move 600 400\n");
  Polls(1);
  // Setting a range clamps the current pointer at once: x 600 becomes 200, while y keeps 400 until
  // its own range is set.
  SetMouseXRange(100, 200);
  ExpectPosition(200, 400);
  SetMouseYRange(50, 60);
  ExpectPosition(200, 60);
  Feed("move 10 10\n");
  Polls(1);
  // A move below both minimums lands on 100,50.
  ExpectPosition(100, 50);
  Feed("press 630 5 left\n");
  Polls(1);
  // Presses are stored at the clamped position, so the press at 630,5 is recorded as 200,50.
  ExpectPress(PressesOf(0), 1, 1, 200, 50);
  SetMouseXRange(300, 250);  // the ends in either order
  ExpectPosition(250, 50);
  ResetMouse();  // the whole screen again; the pointer stays where the range put it
  ExpectPosition(250, 50);
  Feed("move 630 5\n");
  Polls(1);
  ExpectPosition(630, 5);
}

// Without a pointer, InitMouse leaves MousePresent false. Every call that follows must leave the
// host as it was: the cursor stays hidden, the range keeps xMin 0 and the hidden count does not
// move.
TEST(MouseWithoutPointer, EveryReadGivesZerosAndNothingShows) {
  InstallTestHost();
  HeadlessSetPointerAvailable(false);
  InitMouse();
  EXPECT_FALSE(MousePresent);
  const int count = MouseHiddenCount();
  std::string error;
  ASSERT_TRUE(HeadlessFeed("move 5 6\npress 5 6 left\n", error)) << error;
  PollPointer();
  PollPointer();
  ShowMouse();
  SetCursorShape(2);
  SetMouseXRange(10, 20);
  EXPECT_EQ(MouseHiddenCount(), count);
  EXPECT_FALSE(CurrentHost().cursorVisible);
  EXPECT_EQ(CurrentHost().range.xMin, 0);
  int buttons = -1;
  int x = -1;
  int y = -1;
  GetMouseState(buttons, x, y);
  // The OR of the outputs is 0 only if each of them is 0, so one check covers all three.
  EXPECT_EQ(buttons | x | y, 0);
  int button = 0;
  int presses = -1;
  GetButtonPress(button, presses, x, y);
  EXPECT_EQ(button | presses | x | y, 0);
}

TEST(CursorShapes, ArrowIsTheDriversStandardArrow) {
  const uint16_t screen[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                               0x003F, 0x001F, 0x000F, 0x00FF, 0x10FF, 0xF87F, 0xF87F, 0xF87F};
  const uint16_t cursor[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                               0x7F80, 0x7FC0, 0x7C00, 0x6600, 0x0600, 0x0300, 0x0300, 0x0000};
  // Shapes 1 and 8 must both hold exactly these masks with the hot spot at 0,0. The table is
  // indexed by shape number minus one.
  for (int shape : {1, 8}) {
    const CursorImage& image = CursorShapes[shape - 1];
    for (int row = 0; row < 16; ++row) {
      EXPECT_EQ(image.screenMask[row], screen[row]) << "shape " << shape << " row " << row;
      EXPECT_EQ(image.cursorMask[row], cursor[row]) << "shape " << shape << " row " << row;
    }
    EXPECT_EQ(image.hotSpotX, 0);
    EXPECT_EQ(image.hotSpotY, 0);
  }
}

TEST(CursorShapes, HotSpotsLieOnTheCursor) {
  const int hotSpots[CursorShapeCount][2] = {{0, 0}, {7, 0}, {0, 4}, {5, 8},  {5, 0}, {8, 7},
                                             {8, 8}, {0, 0}, {1, 8}, {14, 8}, {7, 1}, {7, 14}};
  for (int i = 0; i < CursorShapeCount; ++i) {
    const CursorImage& image = CursorShapes[i];
    EXPECT_EQ(image.hotSpotX, hotSpots[i][0]) << "shape " << i + 1;
    EXPECT_EQ(image.hotSpotY, hotSpots[i][1]) << "shape " << i + 1;
    // Not transparent: screen mask bit 0, or cursor mask bit 1.
    const uint16_t bit = static_cast<uint16_t>(0x8000u >> image.hotSpotX);
    const bool transparent = (image.screenMask[image.hotSpotY] & bit) != 0 &&
                             (image.cursorMask[image.hotSpotY] & bit) == 0;
    EXPECT_FALSE(transparent) << "shape " << i + 1;
  }
}

TEST_F(MouseTest, SetCursorShapeHandsTheMasksToTheHost) {
  ShowMouse();
  // Shape 6 is table entry 5, whose hot spot is 8,7. Showing the cursor first also checks that
  // changing the shape keeps it visible.
  SetCursorShape(6);
  const CursorImage& shown = CurrentHost().cursor;
  EXPECT_EQ(shown.hotSpotX, 8);
  EXPECT_EQ(shown.cursorMask[7], CursorShapes[5].cursorMask[7]);
  EXPECT_TRUE(CurrentHost().cursorVisible);
  // Valid shapes run from 1 to CursorShapeCount, so 0 and 13 are ignored and shape 6 stays.
  SetCursorShape(0);  // outside the table: nothing changes
  SetCursorShape(13);
  ResetMouse();  // the shape outlives a reset
  EXPECT_EQ(CurrentHost().cursor.hotSpotX, 8);
  SetCursorShape(1);
  EXPECT_EQ(CurrentHost().cursor.screenMask[0], 0x3FFF);
}

TEST_F(MouseTest, HerculesPreparationResetsOnlyOnThatCard) {
  ShowMouse();
  PrepareHerculesMouse(VgaDriver, 0);
  EXPECT_EQ(MouseHiddenCount(), 0);
  // Only the Hercules driver triggers the reset, which takes the count from 0 back to -1.
  PrepareHerculesMouse(HerculesDriver, 0);
  EXPECT_EQ(MouseHiddenCount(), -1);
}

// Runs in the child at process exit and writes the count to the output that RunInChild captures.
void PrintHiddenCount() { std::printf("%d", MouseHiddenCount()); }

TEST(MouseExitStep, HidesTheCursorAtTheEndOnlyWithAMouse) {
  for (const bool available : {true, false}) {
    const RunResult result = RunInChild([available] {
      InstallTestHost();
      HeadlessSetPointerAvailable(available);
      std::atexit(PrintHiddenCount);  // after every exit step has run
      InitMouse();
      // With a mouse, the step takes the count from 0 to -1. If the step were installed twice, the
      // count would reach -2.
      InitMouse();  // the step is installed once
      ShowMouse();
      ExitProgram(0);
    });
    // Without a mouse, the expected output is the parent's own count at this point.
    EXPECT_EQ(result.status, 0);
    // Without a mouse nothing moves the count the child started with.
    EXPECT_EQ(result.output, available ? "-1" : std::to_string(MouseHiddenCount()));
  }
}

}  // namespace
