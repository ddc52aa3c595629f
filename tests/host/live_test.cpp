// The host's rules over a live backend, in process: a backend under the
// test's control reports a person's events and keeps a clock that moves only
// when the host sleeps or the test moves it, and the host decides what the
// program sees and when a frame is presented.
#include <gtest/gtest.h>

#include <memory>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "testhost.h"

namespace {

class FakeWindow : public HostBackend {
 public:
  bool Scripted() const override { return false; }
  void PollEvents(std::vector<HostEvent>& events, uint32_t timeoutMs) override {
    ++polls;
    if (coming.empty()) {
      now += timeoutMs;
    }
    events.insert(events.end(), coming.begin(), coming.end());
    coming.clear();
  }
  void Present(const Frame& frame) override {
    presentedAt.push_back(now);
    last = frame;
  }
  uint32_t NowMs() override { return now; }
  TimeOfDay LocalTime() override { return {}; }
  void Tone(unsigned) override {}
  bool HasPointer() override { return true; }

  std::vector<HostEvent> coming;  // reported at the next poll
  uint32_t now = 1000;
  int polls = 0;
  std::vector<uint32_t> presentedAt;
  Frame last;
};

HostEvent Pointer(HostEventType type, int x, int y) {
  HostEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.placed = type != HostEventType::Move;
  return event;
}

HostEvent Typed(const std::string& keys) {
  HostEvent event;
  event.type = HostEventType::Key;
  event.keys = keys;
  return event;
}

class LiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<FakeWindow>();
    window_ = backend.get();
    InstallHost(std::make_unique<Host>(std::move(backend)));
    InitGraph();
  }
  void TearDown() override { InstallTestHost(); }

  // A tap reported in one batch with the pointer's next move and a key.
  void Tap(int x, int y) {
    window_->coming = {Pointer(HostEventType::Press, x, y), Pointer(HostEventType::Release, x, y),
                       Pointer(HostEventType::Move, 300, 200), Typed("k")};
  }

  FakeWindow* window_ = nullptr;
};

TEST_F(LiveTest, AQuickTapWhileTheProgramWaitsIsSeenDownAndActsWhereItWas) {
  TakeButtonPresses();  // a waiting loop's look at the press record
  Tap(30, 40);
  const std::vector<ButtonPress> presses = TakeButtonPresses();
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].x, 30);
  EXPECT_EQ(ButtonsAtLastPoll(), 1) << "the press-count call sees the button down";
  EXPECT_TRUE(KeyPressed()) << "keys never wait behind the pointer";
  EXPECT_EQ(ReadKey(), 'k');
  PointerState read = PollPointer();
  EXPECT_EQ(read.buttons, 0) << "released at the look after the press-count call";
  EXPECT_EQ(read.x, 30) << "the move waits until the position has been read";
  EXPECT_EQ(read.y, 40);
  read = PollPointer();
  EXPECT_EQ(read.x, 300);
  EXPECT_EQ(read.y, 200);
}

TEST_F(LiveTest, ATapWhileTheProgramDrawsPassesUnseenButIsCounted) {
  TakeButtonPresses();
  PutPixel(1, 1, 4);  // drawing: no longer waiting
  Tap(30, 40);
  const PointerState read = PollPointer();
  EXPECT_EQ(read.buttons, 0);
  EXPECT_EQ(read.x, 300) << "nothing is held back";
  EXPECT_EQ(TakeButtonPresses().size(), 1u);
}

// The click wait redraws its clock between its looks at the buttons and the
// keyboard; a tap reported at the keyboard look, a moment after, is no tap
// on a drawing program but one on a waiting loop.
TEST_F(LiveTest, ATapAfterAWaitingLoopsOwnDrawingIsStillSeenDown) {
  TakeButtonPresses();
  PutPixel(1, 1, 4);
  KeepWaiting();
  window_->now += 5;
  Tap(30, 40);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(TakeButtonPresses().size(), 1u);
  EXPECT_EQ(ButtonsAtLastPoll(), 1);
}

TEST_F(LiveTest, ClosingTheWindowEndsTheRunAtOnce) {
  EXPECT_EXIT(
      {
        HostEvent quit;
        quit.type = HostEventType::Quit;
        window_->coming = {quit};
        window_->now += 10;
        KeyPressed();
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(LiveTest, KeyboardLooksAskTheBackendAtMostEveryTwoMilliseconds) {
  KeyPressed();
  const int polls = window_->polls;
  window_->coming = {Typed("a")};
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(KeyPressed());
  }
  EXPECT_EQ(window_->polls, polls);
  window_->now += 2;
  EXPECT_TRUE(KeyPressed());
}

TEST_F(LiveTest, FramesFollowThePictureAtMostOncePerFrameInterval) {
  KeyPressed();
  ASSERT_EQ(window_->presentedAt.size(), 1u) << "the first look shows the screen";
  PutPixel(0, 0, 5);
  KeyPressed();
  EXPECT_EQ(window_->presentedAt.size(), 1u) << "within 14 ms of the last frame";
  window_->now += 14;
  KeyPressed();
  ASSERT_EQ(window_->presentedAt.size(), 2u);
  EXPECT_EQ(window_->last.colours[0], 5);

  // Drawing what is there already shows nothing new; the backend's asking
  // for the frame again does.
  PutPixel(0, 0, 5);
  window_->now += 14;
  KeyPressed();
  EXPECT_EQ(window_->presentedAt.size(), 2u);
  HostEvent expose;
  expose.type = HostEventType::Expose;
  window_->coming = {expose};
  window_->now += 2;
  KeyPressed();
  EXPECT_EQ(window_->presentedAt.size(), 3u);

  // A delay sleeps until a change falls due, not to its end.
  PutPixel(0, 0, 6);
  const uint32_t start = window_->now;
  Delay(1000);
  ASSERT_EQ(window_->presentedAt.size(), 4u);
  EXPECT_LE(window_->presentedAt.back() - start, 14u);
  EXPECT_EQ(window_->now - start, 1000u);
}

}  // namespace
