// The headless host and the console layer in process: the script language,
// when each command reaches the program, the virtual clock, shots, the
// pointer range and the cursor drawn over the frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/palette.h"
#include "rgbpng.h"
#include "testhost.h"

namespace {

// The screen as the user sees it, as 0xRRGGBB, with or without the cursor.
std::vector<uint32_t> Seen(bool drawCursor) {
  Frame frame;
  CaptureFrame(CurrentHost(), frame);
  std::vector<uint32_t> rgb;
  FrameRgb(frame, drawCursor, rgb);
  return rgb;
}

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallTestHost();
    SetPointerRange(0, 639, 0, 479);
  }

  static void Feed(const std::string& lines) {
    std::string error;
    ASSERT_TRUE(HeadlessFeed(lines, error)) << error;
  }

  static std::string Keys() {
    std::string keys;
    while (KeyPressed()) {
      keys += ReadKey();
    }
    return keys;
  }
};

struct BadLine {
  const char* script;
  const char* named;  // what the message must name: line number and text
};

TEST_F(HeadlessTest, LinesThatCannotBeReadAreNamedAndNothingIsQueued) {
  const BadLine cases[] = {
      {"mvoe 1 2", "line 1 \"mvoe 1 2\""},
      {"# a comment\n\nmove 10", "line 3 \"move 10\""},
      {"move 640 0", "line 1"},
      {"move 0 480", "line 1"},
      {"move -1 0", "line 1"},
      {"move 1 2 3", "line 1"},
      {"press 1 2 sideways", "line 1"},
      {"click 1 2 left extra", "line 1"},
      {"release both", "line 1"},
      {"key", "line 1"},
      {"key f13", "line 1"},
      {"key a b", "line 1"},
      {"key \x01", "line 1"},
      {"type", "line 1"},
      {"wait", "line 1"},
      {"wait -5", "line 1"},
      {"wait 1.5", "line 1"},
      {"clock 24:00:00", "line 1"},
      {"clock 12:60:00", "line 1"},
      {"clock 1:02:03", "line 1"},
      {"clock 12:00", "line 1"},
      {"shot", "line 1"},
      {"shot a.png b.png", "line 1"},
      {"Move 1 2", "line 1"},
  };
  for (const BadLine& bad : cases) {
    std::string error;
    EXPECT_FALSE(HeadlessFeed(std::string("key a\n") + bad.script, error)) << bad.script;
    // The good first line shifts the numbering by one.
    std::string expected = bad.named;
    const int number = std::stoi(expected.substr(5)) + 1;
    expected.replace(5, expected.find_first_of(" ", 5) - 5, std::to_string(number));
    EXPECT_NE(error.find(expected), std::string::npos) << bad.script << " gave: " << error;
    EXPECT_FALSE(KeyPressed()) << "a script with a bad line queued its good lines: " << bad.script;
  }
}

TEST_F(HeadlessTest, CommentsBlankLinesIndentationAndCrLfAreAccepted) {
  Feed("# keys\r\n\r\n   key a\r\n\t# more\nkey b\n   \n");
  EXPECT_EQ(Keys(), "ab");
}

TEST_F(HeadlessTest, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLine) {
  Feed("\xEF\xBB\xBFkey a\r\nkey b\r\n");
  EXPECT_EQ(Keys(), "ab");
  std::string error;
  EXPECT_FALSE(HeadlessFeed("key c\n\xEF\xBB\xBFkey d\n", error)) << "only at the start";
}

TEST_F(HeadlessTest, KeyNamesGiveCharactersOrZeroAndScanCode) {
  struct Case {
    const char* name;
    std::string keys;
  };
  const Case cases[] = {
      {"enter", "\r"},
      {"escape", "\x1b"},
      {"backspace", "\b"},
      {"space", " "},
      {"ENTER", "\r"},
      {"a", "a"},
      {"A", "A"},
      {"#", "#"},
      {"f", "f"},
      {"f1", std::string{'\0', 59}},
      {"F10", std::string{'\0', 68}},
      {"f11", std::string{'\0', static_cast<char>(133)}},
      {"f12", std::string{'\0', static_cast<char>(134)}},
      {"up", std::string{'\0', 72}},
      {"down", std::string{'\0', 80}},
      {"left", std::string{'\0', 75}},
      {"right", std::string{'\0', 77}},
      {"home", std::string{'\0', 71}},
      {"end", std::string{'\0', 79}},
      {"pgup", std::string{'\0', 73}},
      {"pgdn", std::string{'\0', 81}},
      {"ins", std::string{'\0', 82}},
      {"del", std::string{'\0', 83}},
  };
  for (const Case& c : cases) {
    Feed(std::string("key ") + c.name);
    EXPECT_EQ(Keys(), c.keys) << c.name;
  }
}

TEST_F(HeadlessTest, TypeDeliversTheRestOfTheLineWithItsSpaces) {
  Feed("type Hello, world # not a comment \n");
  EXPECT_EQ(Keys(), "Hello, world # not a comment ");
}

TEST_F(HeadlessTest, EveryKeyboardOrMousePollTakesOneMillisecondAndWaitsJumpExactly) {
  const uint32_t start = HeadlessNowMs();
  KeyPressed();
  EXPECT_EQ(HeadlessNowMs(), start + 1);
  PollPointer();
  EXPECT_EQ(HeadlessNowMs(), start + 2);
  TakeButtonPresses();
  EXPECT_EQ(HeadlessNowMs(), start + 3);
  MillisecondsNow();
  GetTimeOfDay();
  PointerAvailable();
  EXPECT_EQ(MillisecondsNow(), start + 3) << "reading the clock is not a poll";
  Delay(400);
  EXPECT_EQ(HeadlessNowMs(), start + 403);
  WaitUntil(start + 1000);
  EXPECT_EQ(HeadlessNowMs(), start + 1000);
  WaitUntil(start + 500);
  EXPECT_EQ(HeadlessNowMs(), start + 1000) << "a deadline in the past returns at once";
  WaitVerticalRetrace();
  EXPECT_GT(HeadlessNowMs(), start + 1000);
  EXPECT_LE(HeadlessNowMs(), start + 1015);
  Feed("key x");
  const uint32_t beforeKey = HeadlessNowMs();
  ReadKey();
  EXPECT_EQ(HeadlessNowMs(), beforeKey + 1);
}

TEST_F(HeadlessTest, InputCommandsArriveOnePerPollInOrder) {
  Feed("move 10 20\nmove 30 40\nkey q\nmove 50 60");
  PointerState first = PollPointer();
  EXPECT_EQ(first.x, 10);
  EXPECT_EQ(first.y, 20);
  PointerState second = PollPointer();
  EXPECT_EQ(second.x, 30);
  EXPECT_EQ(second.y, 40);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'q');
  PointerState last = PollPointer();
  EXPECT_EQ(last.x, 50);
  EXPECT_EQ(last.y, 60);
}

TEST_F(HeadlessTest, ClickReleasesRightAfterThePressCountCallSawItDown) {
  struct Case {
    const char* button;
    int bit;
    int number;
  };
  const Case cases[] = {{"", 1, 0}, {" left", 1, 0}, {" right", 2, 1}, {" middle", 4, 2}};
  for (const Case& c : cases) {
    Feed(std::string("click 30 121") + c.button + "\nkey k");
    // Keyboard polls do not see the button: it stays down for the mouse.
    EXPECT_FALSE(KeyPressed());
    EXPECT_FALSE(KeyPressed());
    // Nor do position reads: a waiting loop reads the position after its
    // press-count call, and the click must last until that call comes.
    const PointerState down = PollPointer();
    EXPECT_EQ(down.buttons, c.bit) << c.button;
    EXPECT_EQ(down.x, 30);
    EXPECT_EQ(down.y, 121);
    EXPECT_EQ(PollPointer().buttons, c.bit) << c.button;
    const std::vector<ButtonPress> presses = TakeButtonPresses();
    EXPECT_EQ(ButtonsAtLastPoll(), c.bit) << c.button;
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, c.number);
    EXPECT_EQ(presses[0].x, 30);
    EXPECT_EQ(presses[0].y, 121);
    EXPECT_EQ(PollPointer().buttons, 0) << "released after the call that saw it" << c.button;
    EXPECT_EQ(Keys(), "k") << "the command after the click follows its release";
  }
}

TEST_F(HeadlessTest, AfterAClickThePointerStaysUntilTheLoopHasReadThePosition) {
  // The orders in which the waiting loops look: the command loop takes the
  // press record, looks at the keyboard, and reads the position once it has
  // seen a button; the file selector and the options dialog read it right
  // after the press record.
  struct Case {
    const char* loop;
    bool keyboardBetween;
  };
  const Case cases[] = {{"command loop", true}, {"selector", false}};
  for (const Case& c : cases) {
    Feed("click 30 40\nclick 600 400");
    TakeButtonPresses();
    ASSERT_EQ(ButtonsAtLastPoll(), 1) << c.loop;
    if (c.keyboardBetween) {
      KeyPressed();
    }
    const PointerState read = PollPointer();
    EXPECT_EQ(read.x, 30) << c.loop << ": the next click came before the position was read";
    EXPECT_EQ(read.y, 40) << c.loop;
    EXPECT_EQ(read.buttons, 0) << c.loop;
    // The next click comes at the next look, and the next loop sees it.
    EXPECT_EQ(TakeButtonPresses().size(), 1u) << c.loop;
    EXPECT_EQ(ButtonsAtLastPoll(), 1) << c.loop;
    const PointerState second = PollPointer();
    EXPECT_EQ(second.x, 600) << c.loop;
    EXPECT_EQ(second.buttons, 0) << c.loop;
  }
  // A loop that takes the press record again without reading the position
  // (a message box) gets the next input all the same.
  Feed("click 1 2\nkey m");
  TakeButtonPresses();
  KeyPressed();
  TakeButtonPresses();
  EXPECT_EQ(Keys(), "m");
}

TEST_F(HeadlessTest, ThePressCountCallReadsRecordAndButtonsAtOneMoment) {
  Feed("click 7 8");
  EXPECT_EQ(TakeButtonPresses().size(), 1u);
  EXPECT_EQ(ButtonsAtLastPoll(), 1);
  EXPECT_TRUE(TakeButtonPresses().empty());
  EXPECT_EQ(ButtonsAtLastPoll(), 0);
}

TEST_F(HeadlessTest, ButtonPressesAreTakenOnceOldestFirst) {
  Feed("press 1 2\nrelease\npress 3 4 right\nrelease right");
  for (int i = 0; i < 4; ++i) {
    PollPointer();
  }
  const std::vector<ButtonPress> presses = TakeButtonPresses();
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].button, 0);
  EXPECT_EQ(presses[0].x, 1);
  EXPECT_EQ(presses[1].button, 1);
  EXPECT_EQ(presses[1].y, 4);
  EXPECT_TRUE(TakeButtonPresses().empty());
}

TEST_F(HeadlessTest, PressHoldsTheButtonUntilRelease) {
  Feed("press 5 6\nwait 50\nrelease");
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(PollPointer().buttons, 1);
  }
  Delay(100);
  EXPECT_EQ(PollPointer().buttons, 0);
}

TEST_F(HeadlessTest, WaitHoldsLaterCommandsUntilTheClockAdvancedByItsTime) {
  const uint32_t start = HeadlessNowMs();
  Feed("wait 500\nkey a");
  // The wait starts at the first poll (start + 1): the key comes with the
  // poll that brings the clock to start + 501.
  int polls = 0;
  while (!KeyPressed()) {
    ++polls;
    ASSERT_LT(polls, 1000);
  }
  EXPECT_EQ(HeadlessNowMs(), start + 501);
  Keys();

  // A program wait that runs past a script wait ends it; the input after it
  // still waits for a poll.
  Feed("wait 300\nkey b");
  Delay(1000);
  EXPECT_EQ(Keys(), "b");
}

TEST_F(HeadlessTest, TimeOfDayStartsAtNoonFollowsTheClockAndCanBeSet) {
  const TimeOfDay noon = GetTimeOfDay();
  EXPECT_EQ(noon.hour, 12);
  EXPECT_EQ(noon.minute, 0);
  EXPECT_EQ(noon.second, 0);
  EXPECT_EQ(noon.hundredth, 0);
  Delay(61010);
  const TimeOfDay later = GetTimeOfDay();
  EXPECT_EQ(later.minute, 1);
  EXPECT_EQ(later.second, 1);
  EXPECT_EQ(later.hundredth, 1);

  Feed("clock 23:59:59");
  KeyPressed();
  Delay(1500);
  const TimeOfDay midnight = GetTimeOfDay();
  EXPECT_EQ(midnight.hour, 0);
  EXPECT_EQ(midnight.minute, 0);
  EXPECT_EQ(midnight.second, 0);
  EXPECT_EQ(midnight.hundredth, 50);
}

TEST_F(HeadlessTest, CommandsAfterAScriptWaitHappenAtItsMomentInsideAProgramWait) {
  Feed("wait 100\nclock 08:00:00");
  Delay(1000);  // the clock is set 100 ms into this delay
  const TimeOfDay time = GetTimeOfDay();
  EXPECT_EQ(time.hour, 8);
  EXPECT_EQ(time.second, 0);
  EXPECT_EQ(time.hundredth, 90);
}

class ShotTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    path_ = ::testing::TempDir() + "headless_shot_" + std::to_string(getpid()) + ".png";
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }

  std::vector<uint32_t> ReadBack() {
    std::vector<uint32_t> rgb;
    int width = 0;
    int height = 0;
    std::string error;
    EXPECT_TRUE(ReadPng(path_, rgb, width, height, error)) << error;
    EXPECT_EQ(width, ScreenWidth);
    EXPECT_EQ(height, ScreenHeight);
    return rgb;
  }

  std::string path_;
};

TEST_F(ShotTest, ShowsTheScreenThroughTheCurrentPaletteWithoutTheCursor) {
  PutPixel(0, 0, 1);
  PutPixel(639, 479, 14);
  PutPixel(5, 5, 6);
  PutPixel(2, 1, 3);
  WriteDacEntry(1, 63, 0, 0);  // colour 1 now shows bright red
  CursorImage arrow{};
  for (uint16_t& row : arrow.cursorMask) {
    row = 0xFFFF;
  }
  SetCursorOverlay(true, arrow);
  Feed("move 0 0\nshot " + path_);
  PollPointer();
  PollPointer();
  const std::vector<uint32_t> rgb = ReadBack();
  ASSERT_EQ(rgb.size(), 640u * 480u);
  EXPECT_EQ(rgb[0], 0xFF0000u);
  EXPECT_EQ(rgb[639 + 479 * 640], 0xFFFF55u);
  EXPECT_EQ(rgb[5 + 5 * 640], 0xAA5500u) << "colour 6 is brown, DAC entry 20";
  EXPECT_EQ(rgb[2 + 1 * 640], 0x00AAAAu) << "the cursor is never in a shot";
  EXPECT_EQ(rgb[3 + 3 * 640], 0x000000u);
}

TEST_F(ShotTest, IsTakenAtTheServicePointAfterThePrecedingInput) {
  Feed("key a\nshot " + path_);
  KeyPressed();
  EXPECT_FALSE(std::filesystem::exists(path_)) << "not in the poll that delivered the key";
  Delay(10);
  EXPECT_TRUE(std::filesystem::exists(path_)) << "a program wait is a moment for a shot";
}

TEST_F(ShotTest, WaitsForTheClickToBeOver) {
  Feed("click 1 1\nshot " + path_);
  KeyPressed();
  Delay(400);
  TakeButtonPresses();  // sees the button down
  EXPECT_FALSE(std::filesystem::exists(path_));
  PollPointer();  // the release
  Delay(1);
  EXPECT_TRUE(std::filesystem::exists(path_));
}

TEST_F(HeadlessTest, ShotThatCannotBeWrittenStopsTheRun) {
  EXPECT_EXIT(
      {
        Feed("shot /nonexistent-directory/x.png");
        KeyPressed();
      },
      ::testing::ExitedWithCode(2), "nonexistent-directory/x.png");
}

TEST_F(HeadlessTest, PointerRangeClampsPositionsAndPresses) {
  Feed("move 600 400");
  PollPointer();
  SetPointerRange(10, 100, 20, 200);
  PointerState state = PollPointer();
  EXPECT_EQ(state.x, 100);
  EXPECT_EQ(state.y, 200);

  Feed("click 5 5");
  state = PollPointer();
  EXPECT_EQ(state.x, 10);
  EXPECT_EQ(state.y, 20);
  PollPointer();
  const std::vector<ButtonPress> presses = TakeButtonPresses();
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].x, 10);
  EXPECT_EQ(presses[0].y, 20);

  // Widening the range leaves the pointer where the range put it, until it
  // next moves.
  SetPointerRange(0, 639, 0, 479);
  state = PollPointer();
  EXPECT_EQ(state.x, 10);
  EXPECT_EQ(state.y, 20);

  // A range the wrong way round is taken the right way round.
  SetPointerRange(300, 200, 250, 150);
  state = PollPointer();
  EXPECT_EQ(state.x, 200);
  EXPECT_EQ(state.y, 150);
  SetPointerRange(0, 639, 0, 479);
}

TEST_F(HeadlessTest, WithoutAPointerReadsAreZeroAndAClickIsRefused) {
  HeadlessSetPointerAvailable(false);
  EXPECT_FALSE(PointerAvailable());
  // Nobody would read the click's button: the script would wait for ever.
  std::string error;
  EXPECT_FALSE(HeadlessFeed("key y\nclick 30 40", error));
  EXPECT_NE(error.find("line 2 \"click 30 40\""), std::string::npos) << error;
  EXPECT_FALSE(KeyPressed()) << "a refused script queues nothing";
  // The other pointer commands go unseen.
  Feed("move 30 40\npress 30 40");
  PollPointer();
  const PointerState state = PollPointer();
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.y, 0);
  EXPECT_EQ(state.buttons, 0);
  EXPECT_TRUE(TakeButtonPresses().empty());
  Feed("release");
  HeadlessSetPointerAvailable(true);
}

TEST_F(HeadlessTest, CursorIsDrawnOnColourNumbersAtTheClampedPointer) {
  // One row of each kind: transparent, black, white, inverted.
  CursorImage image{};
  for (uint16_t& row : image.screenMask) {
    row = 0xFFFF;
  }
  image.screenMask[0] = 0x3FFF;  // pixels 0, 1: AND 0
  image.cursorMask[0] = 0x4000;  // pixel 1: XOR 15 -> white; pixel 0 black
  image.cursorMask[1] = 0xC000;  // pixels 0, 1: AND 1, XOR 15: inverted
  image.hotSpotX = 1;
  image.hotSpotY = 1;
  SetFillColor(2);
  Bar(0, 0, 639, 479);
  SetCursorOverlay(true, image);
  Feed("move 101 101");
  PollPointer();
  std::vector<uint32_t> rgb = Seen(true);
  EXPECT_EQ(rgb[100 + 100 * 640], 0x000000u) << "a=0 c=0 is black";
  EXPECT_EQ(rgb[101 + 100 * 640], 0xFFFFFFu) << "a=0 c=1 is white";
  EXPECT_EQ(rgb[102 + 100 * 640], 0x00AA00u) << "a=1 c=0 is transparent";
  EXPECT_EQ(rgb[100 + 101 * 640], PresentedRgb(2 ^ 15)) << "a=1 c=1 inverts";
  rgb = Seen(false);
  EXPECT_EQ(rgb[101 + 100 * 640], 0x00AA00u);

  // At the range's edge the cursor follows the clamped position, and it is
  // cut off at the screen's edge.
  SetPointerRange(0, 0, 0, 0);
  rgb = Seen(true);
  EXPECT_EQ(rgb[0], PresentedRgb(2 ^ 15)) << "row 1, pixel 1 lands on (0, 0)";
  EXPECT_EQ(rgb[1], 0x00AA00u);

  SetCursorOverlay(false, image);
  rgb = Seen(true);
  EXPECT_EQ(rgb[0], 0x00AA00u) << "a hidden cursor is not drawn";
  SetPointerRange(0, 639, 0, 479);
}

TEST_F(HeadlessTest, ClosedGraphicsShowBlack) {
  SetFillColor(4);
  Bar(0, 0, 639, 479);
  CloseGraph();
  EXPECT_EQ(Seen(false)[320 + 240 * 640], 0x000000u);
}

// The end of a scripted run: exit 0 at the first wait for input once the
// script is done, as if the window had been closed.
struct EndCase {
  const char* name;
  const char* script;
  void (*program)();
  int status;
};

void InstallEnding(const char* script) {
  std::string error;
  InstallHost(MakeHeadlessHost(script, true, error));
  InitGraph();
}

TEST(HeadlessEndTest, RunEndsWhenTheExhaustedScriptMeetsAWaitForInput) {
  const EndCase cases[] = {
      {"mouse poll, empty script", "", [] { PollPointer(); }, 0},
      {"button presses, empty script", "", [] { TakeButtonPresses(); }, 0},
      {"read key, empty script", "", [] { ReadKey(); }, 0},
      {"key polls alone never end it", "",
       [] {
         for (int i = 0; i < 5000; ++i) {
           KeyPressed();
         }
       },
       7},
      {"the last command is delivered first", "move 3 3", [] { PollPointer(); }, 7},
      {"a click is over only after its release", "click 3 3",
       [] {
         PollPointer();
         TakeButtonPresses();
         PollPointer();
       },
       7},
      {"then the next mouse poll ends", "click 3 3",
       [] {
         PollPointer();
         TakeButtonPresses();
         PollPointer();
         PollPointer();
       },
       0},
      {"the last click still has its position read", "click 3 3",
       [] {
         TakeButtonPresses();
         KeyPressed();
         PollPointer();
       },
       7},
      {"and the loop after it ends the run", "click 3 3",
       [] {
         TakeButtonPresses();
         KeyPressed();
         PollPointer();
         TakeButtonPresses();
       },
       0},
      {"a trailing wait keeps the run going", "wait 100",
       [] {
         for (int i = 0; i < 90; ++i) {
           PollPointer();
         }
       },
       7},
      {"until it has run out", "wait 100",
       [] {
         for (int i = 0; i < 110; ++i) {
           PollPointer();
         }
       },
       0},
      {"the read key takes the last key", "key a", [] { ReadKey(); }, 7},
  };
  for (const EndCase& c : cases) {
    EXPECT_EXIT(
        {
          InstallEnding(c.script);
          c.program();
          std::exit(7);
        },
        ::testing::ExitedWithCode(c.status), "")
        << c.name;
  }
}

TEST(HeadlessEndTest, WithoutAPointerAnIdleKeyboardLoopEndsTheRun) {
  // Nothing polls the mouse then; a program that only looks at the keyboard
  // and draws nothing is waiting for input that will not come.
  EXPECT_EXIT(
      {
        InstallEnding("");
        HeadlessSetPointerAvailable(false);
        for (int i = 0; i < 100000; ++i) {
          KeyPressed();
        }
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "");
  // A program that draws between its looks is working, not waiting.
  EXPECT_EXIT(
      {
        InstallEnding("");
        HeadlessSetPointerAvailable(false);
        for (int i = 0; i < 5000; ++i) {
          PutPixel(i % 640, 0, i % 16);
          KeyPressed();
        }
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

TEST(HeadlessEndTest, TestHostWaitingForAKeyThatNeverComesFailsLoudly) {
  EXPECT_EXIT(
      {
        InstallTestHost();
        ReadKey();
      },
      ::testing::ExitedWithCode(3), "waits for a key");
}

}  // namespace
