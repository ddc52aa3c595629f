// Message boxes, notices, save slots, the pause and the mouse ranges, driven
// in-process by the headless host's script.
#include "toolkit/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "screens.h"
#include "testhost.h"
#include "toolkit/panels.h"
#include "toolkit_helpers.h"

namespace {

// PointerAfter adds a way to read where the pointer ends after a script step.
class MessagesTest : public ToolkitTest {
 protected:
  // Feeds the given script lines, then reads the position through GetMouseState and discards the
  // buttons. An empty script reads the position as it was left.
  std::pair<int, int> PointerAfter(const std::string& move) {
    Feed(move);
    int buttons = 0, x = 0, y = 0;
    GetMouseState(buttons, x, y);
    return {x, y};
  }
};

// Each case paints a busy screen first, so any area the message failed to restore shows up as a
// difference. A key that ends the wait stays in the keyboard buffer, while a button leaves nothing
// to read.
TEST_F(MessagesTest, MessageEndsOnAnyButtonOrAWaitingKeyAndPutsTheScreenBack) {
  struct Case {
    std::string script;
    bool keyLeft;  // the key that ended the wait is still in the buffer
  };
  const Case cases[] = {
      {Click(300, 200, "left"), false},
      {Click(300, 200, "right"), false},
      {"click 300 200\n", false},  // the script's click: released after the first poll that saw it
      {"key x\n", true},
  };
  for (const Case& c : cases) {
    PaintBusyScreen();
    const std::vector<uint8_t> before = Screen();
    Feed(c.script);
    ShowMessage("Hello there");
    EXPECT_TRUE(SameScreen(Screen(), before)) << c.script;
    EXPECT_EQ(KeyPressed(), c.keyLeft) << c.script;
    if (c.keyLeft) {
      EXPECT_EQ(ReadKey(), 'x');
    }
    FinishClick();
  }
}

// The probes check the box's extent against the unchanged screen: the outer frame starts two
// pixels outside the 120 to 520 box at (118, 298), and the shadow's last pixel is (524, 344), so
// (525, 345) keeps its earlier colour.
TEST_F(MessagesTest, MessageBoxShowsItsCentredTextUntilTheClick) {
  CurrentSandbox dir;
  const std::vector<uint8_t> before = Screen();
  Feed("shot box.png\n" + Click(10, 10));
  ShowMessage("Hello");
  const std::vector<uint8_t> shot = ReadShot(dir.Path("box.png"));
  ASSERT_EQ(shot.size(), before.size());
  // Text 40 pixels wide between 120 and 520: d = 180, so it starts at 301.
  EXPECT_TRUE(TextShownAt(shot, 301, 315, 11, "Hello"));
  EXPECT_EQ(shot[298 * ScreenWidth + 118], 7);  // outer frame
  EXPECT_EQ(shot[320 * ScreenWidth + 200], 8);  // body
  EXPECT_EQ(shot[344 * ScreenWidth + 524], 0);  // shadow
  EXPECT_EQ(shot[345 * ScreenWidth + 525], before[345 * ScreenWidth + 525]);
}

// A held button is looked at only after the pause. Pause takes 400 ms (see
// PauseAndBeepTakeTheirTime), so one pause before the poll and one after give at least 800 ms.
TEST_F(MessagesTest, HeldButtonEndsTheMessageAfterThePause) {
  Feed("press 300 200\n");
  const uint32_t start = HeadlessNowMs();
  ShowMessage("Held");
  EXPECT_GE(HeadlessNowMs() - start, 800u) << "a pause before the poll and one after";
  EXPECT_LT(HeadlessNowMs() - start, 900u);
  Feed("release\n");
}

// The virtual clock makes the durations exact, so EXPECT_EQ can check them: ShowDone takes 1000 ms
// and ShowTimedMessage the 250 ms it is given. Neither leaves anything on the screen.
TEST_F(MessagesTest, TimedMessagesLastTheirTimeAndLeaveNoTrace) {
  const std::vector<uint8_t> before = Screen();
  uint32_t start = HeadlessNowMs();
  ShowDone();
  EXPECT_EQ(HeadlessNowMs() - start, 1000u);
  EXPECT_TRUE(SameScreen(Screen(), before));
  start = HeadlessNowMs();
  ShowTimedMessage(250, "p4gm");
  EXPECT_EQ(HeadlessNowMs() - start, 250u);
  EXPECT_TRUE(SameScreen(Screen(), before));

  CurrentSandbox dir;
  Feed("shot done.png\n");
  ShowDone();
  const std::vector<uint8_t> shot = ReadShot(dir.Path("done.png"));
  ASSERT_FALSE(shot.empty());
  // "Done !" is 48 pixels wide: d = 176, so it starts at 297.
  EXPECT_TRUE(TextShownAt(shot, 297, 315, 11, "Done !"));
}

TEST_F(MessagesTest, NoticeStaysUntilClosed) {
  const std::vector<uint8_t> before = Screen();
  OpenNotice("Working");
  EXPECT_FALSE(SameScreen(Screen(), before));
  CloseNotice();
  EXPECT_TRUE(SameScreen(Screen(), before));
}

// Pause and Beep advance the virtual clock by exactly 400 ms and 10 ms.
TEST_F(MessagesTest, PauseAndBeepTakeTheirTime) {
  uint32_t start = HeadlessNowMs();
  Pause();
  EXPECT_EQ(HeadlessNowMs() - start, 400u);
  start = HeadlessNowMs();
  Beep();
  EXPECT_EQ(HeadlessNowMs() - start, 10u);
}

// The saved corners (10, 20) and (29, 34) are inclusive, which makes a 20 x 15 image. Restored at
// (300, 400), it covers 300..319 by 400..414. Each moved pixel comes from 290 columns left and 380
// rows up, so (300, 400) takes the colour of (10, 20); every other pixel is unchanged.
TEST_F(MessagesTest, SaveSlotPutsItsImageAtTheCornerItIsGiven) {
  const std::vector<uint8_t> before = Screen();
  SaveArea(10, 20, 29, 34, 1);
  RestoreArea(300, 400, 1);
  const std::vector<uint8_t> after = Screen();
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool moved = x >= 300 && x <= 319 && y >= 400 && y <= 414;
      const int expected =
          moved ? before[(y - 380) * ScreenWidth + x - 290] : before[y * ScreenWidth + x];
      ASSERT_EQ(after[y * ScreenWidth + x], expected) << x << "," << y;
    }
  }
}

// The second save into slot 2 holds the colour-5 fill, so restoring slot 2 gives 5 at both corners
// rather than the first image. The restore then empties the slot. The closing check depends on
// PaintBusyScreen producing the same screen the test began with.
TEST_F(MessagesTest, SlotsAreEmptiedByRestoreAndReplacedByASecondSave) {
  const std::vector<uint8_t> before = Screen();
  SaveArea(0, 0, 9, 9, 2);
  FillBox(0, 0, 9, 9, 5);
  SaveArea(0, 0, 9, 9, 2);  // replaces the first image
  PaintBusyScreen();
  RestoreArea(0, 0, 2);
  EXPECT_EQ(Pixel(0, 0), 5);
  EXPECT_EQ(Pixel(9, 9), 5);

  PaintBusyScreen();
  RestoreArea(0, 0, 2);  // empty now: nothing happens
  RestoreArea(0, 0, 1);  // never filled
  SaveArea(0, 0, 9, 9, 0);
  SaveArea(0, 0, 9, 9, 5);
  RestoreArea(0, 0, 0);
  RestoreArea(0, 0, 5);
  EXPECT_TRUE(SameScreen(Screen(), before));
}

// SaveArea takes two inclusive corners, while FillBox takes a width and a height. Each fill
// therefore covers exactly the area saved before it: 100..300 by 100..200, and 115..525 by
// 215..265. Restoring slot 3 and then slot 2 brings back each earlier stage in turn.
TEST_F(MessagesTest, SlotsNestInLastInFirstOutOrder) {
  const std::vector<uint8_t> before = Screen();
  SaveArea(100, 100, 300, 200, 2);
  FillBox(100, 100, 200, 100, 4);
  const std::vector<uint8_t> withDialog = Screen();
  SaveArea(115, 215, 525, 265, 3);
  FillBox(115, 215, 410, 50, 6);
  RestoreArea(115, 215, 3);
  EXPECT_TRUE(SameScreen(Screen(), withDialog));
  RestoreArea(100, 100, 2);
  EXPECT_TRUE(SameScreen(Screen(), before));
}

// The range is x 40..600 and y 97..189. Moves to the screen's corners are clamped to the range's
// corners.
TEST_F(MessagesTest, MouseRangeConfinesThePointerUntilReset) {
  SetMouseRange(40, 600, 97, 189);
  EXPECT_EQ(PointerAfter("move 0 0\n"), std::make_pair(40, 97));
  EXPECT_EQ(PointerAfter("move 639 479\n"), std::make_pair(600, 189));
  ResetMouseRange();  // the pointer stays where the range put it until it moves
  EXPECT_EQ(PointerAfter(""), std::make_pair(600, 189));
  EXPECT_EQ(PointerAfter("move 0 0\n"), std::make_pair(0, 0));
  EXPECT_EQ(PointerAfter("move 639 479\n"), std::make_pair(639, 479));
}

}  // namespace
