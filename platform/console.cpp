// Keyboard, clock, speaker and the raw pointer over the installed host. Every
// polling call lets the host pump its events and present a frame when due.
#include "platform/console.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/host_internal.h"
#include "platform/keyboard.h"

namespace {

// Every poll and wait passes here: a termination signal caught since the last
// one ends the run between two steps of the program, through its exit steps.
void EndIfTerminated() {
  if (TakeTerminationRequest()) {
    ExitProgram(0);
  }
}

void Poll(Host& host, PollKind kind) {
  EndIfTerminated();
  host.Poll(kind);
}

}  // namespace

bool KeyPressed() {
  Host& host = CurrentHost();
  Poll(host, PollKind::Keyboard);
  return !host.keys.empty();
}

char ReadKey() {
  Host& host = CurrentHost();
  Poll(host, host.keys.empty() ? PollKind::KeyWait : PollKind::Keyboard);
  while (host.keys.empty()) {
    Poll(host, PollKind::KeyWait);
  }
  const char key = host.keys.front();
  host.keys.pop_front();
  return key;
}

bool NextKey(char& key) {
  if (!KeyPressed()) {
    return false;
  }
  key = CurrentHost().keys.front();
  return true;
}

void Delay(unsigned milliseconds) { WaitUntil(CurrentHost().NowMs() + milliseconds); }

uint32_t MillisecondsNow() { return CurrentHost().NowMs(); }

void WaitUntil(uint32_t milliseconds) {
  EndIfTerminated();
  CurrentHost().WaitUntil(milliseconds);
  EndIfTerminated();
}

void Sound(unsigned hertz) { CurrentHost().Tone(hertz); }

void NoSound() { CurrentHost().Tone(0); }

void SetWindowTitle(const std::string& title) { CurrentHost().SetTitle(TextOfCharacters(title)); }

TimeOfDay GetTimeOfDay() { return CurrentHost().Clock(); }

bool PointerAvailable() { return CurrentHost().HasPointer(); }

PointerState PollPointer() {
  Host& host = CurrentHost();
  Poll(host, PollKind::Pointer);
  if (!host.HasPointer()) {
    return {0, 0, 0};
  }
  return {host.PointerX(), host.PointerY(), host.buttons};
}

int ButtonsAtLastPoll() {
  Host& host = CurrentHost();
  return host.HasPointer() ? host.buttons : 0;
}

std::vector<ButtonPress> TakeButtonPresses() {
  Host& host = CurrentHost();
  Poll(host, PollKind::Presses);
  std::vector<ButtonPress> taken;
  taken.swap(host.presses);
  if (!host.HasPointer()) {
    taken.clear();
  }
  return taken;
}

void KeepWaiting() { CurrentHost().KeepWaiting(); }

void ForgetButtonPresses() { CurrentHost().presses.clear(); }

void SetPointerRange(int xMin, int xMax, int yMin, int yMax) {
  // Like the mouse driver, a range given the wrong way round is swapped, and
  // nothing lies beyond the screen.
  if (xMin > xMax) {
    std::swap(xMin, xMax);
  }
  if (yMin > yMax) {
    std::swap(yMin, yMax);
  }
  PointerRange range;
  range.xMin = std::clamp(xMin, 0, ScreenWidth - 1);
  range.xMax = std::clamp(xMax, 0, ScreenWidth - 1);
  range.yMin = std::clamp(yMin, 0, ScreenHeight - 1);
  range.yMax = std::clamp(yMax, 0, ScreenHeight - 1);
  CurrentHost().SetRange(range);
}

void SetCursorOverlay(bool visible, const CursorImage& image) {
  Host& host = CurrentHost();
  // Hide and show bracket every drawing call: only a real change counts, so
  // that presenting is not asked for needlessly.
  if (host.cursorVisible == visible && std::memcmp(&host.cursor, &image, sizeof image) == 0) {
    return;
  }
  host.cursorVisible = visible;
  host.cursor = image;
  ++host.cursorVersion;
}
