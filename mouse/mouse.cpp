// The mouse driver's semantics over the host's raw pointer: the hidden count,
// press counters, the range and the cursor shape live in one record here; the
// host keeps the position and buttons and draws the cursor we hand it.
#include "mouse/mouse.h"

#include <utility>

#include "platform/dos.h"
#include "platform/graphics.h"

bool MousePresent = false;

namespace {

constexpr int ButtonCount = 3;

struct DriverRecord {
  int hiddenCount = -1;  // 0 visible, below 0 hidden
  int xMin = 0;
  int xMax = ScreenWidth - 1;
  int yMin = 0;
  int yMax = ScreenHeight - 1;
  int pressCount[ButtonCount] = {};
  int pressX[ButtonCount] = {};  // where each button was last pressed
  int pressY[ButtonCount] = {};
  int shape = 1;
};

DriverRecord Driver;
bool MouseExitInstalled = false;

void ShowCursorOnHost() {
  SetCursorOverlay(Driver.hiddenCount == 0, CursorShapes[Driver.shape - 1]);
}

void HandRangeToHost() { SetPointerRange(Driver.xMin, Driver.xMax, Driver.yMin, Driver.yMax); }

// Driver function 0: hidden, whole screen, no presses; the shape stays.
void ResetDriver() {
  const int shape = Driver.shape;
  Driver = DriverRecord{};
  Driver.shape = shape;
  ForgetButtonPresses();  // presses before the reset are not counted
  HandRangeToHost();
  ShowCursorOnHost();
}

void CollectPresses() {
  for (const ButtonPress& press : TakeButtonPresses()) {
    if (press.button >= 0 && press.button < ButtonCount) {
      ++Driver.pressCount[press.button];
      Driver.pressX[press.button] = press.x;
      Driver.pressY[press.button] = press.y;
    }
  }
}

void MouseExit() { HideMouse(); }

// The driver takes the two ends of a range in either order.
void Order(int& minimum, int& maximum) {
  if (minimum > maximum) {
    std::swap(minimum, maximum);
  }
}

bool DetectMouse() {
  if (!PointerAvailable()) {
    return false;
  }
  ResetDriver();
  return true;
}

}  // namespace

void InitMouse() {
  MousePresent = DetectMouse();
  // The original also saved the driver's state buffer here; the host's pointer
  // has no state of its own to keep, so only the exit step is left.
  if (MousePresent && !MouseExitInstalled) {
    AddExitStep(MouseExit);
    MouseExitInstalled = true;
  }
}

void ResetMouse() {
  if (MousePresent) {
    ResetDriver();
  }
}

void ShowMouse() {
  if (!MousePresent || Driver.hiddenCount == 0) {
    return;
  }
  ++Driver.hiddenCount;
  if (Driver.hiddenCount == 0) {
    ShowCursorOnHost();
  }
}

void HideMouse() {
  if (!MousePresent) {
    return;
  }
  --Driver.hiddenCount;
  if (Driver.hiddenCount == -1) {
    ShowCursorOnHost();
  }
}

void GetMouseState(int& buttons, int& x, int& y) {
  if (!MousePresent) {
    buttons = x = y = 0;
    return;
  }
  const PointerState state = PollPointer();
  buttons = state.buttons;
  x = state.x;
  y = state.y;
}

void GetButtonPress(int& button, int& count, int& x, int& y) {
  if (!MousePresent) {
    button = count = x = y = 0;
    return;
  }
  CollectPresses();
  if (button >= 0 && button < ButtonCount) {
    count = Driver.pressCount[button];
    x = Driver.pressX[button];
    y = Driver.pressY[button];
    Driver.pressCount[button] = 0;
  } else {
    count = x = y = 0;
  }
  button = ButtonsAtLastPoll();
}

void SetMouseXRange(int minimum, int maximum) {
  if (!MousePresent) {
    return;
  }
  Order(minimum, maximum);
  Driver.xMin = minimum;
  Driver.xMax = maximum;
  HandRangeToHost();
}

void SetMouseYRange(int minimum, int maximum) {
  if (!MousePresent) {
    return;
  }
  Order(minimum, maximum);
  Driver.yMin = minimum;
  Driver.yMax = maximum;
  HandRangeToHost();
}

void SetCursorShape(int index) {
  if (!MousePresent || index < 1 || index > CursorShapeCount) {
    return;
  }
  Driver.shape = index;
  ShowCursorOnHost();
}

void PrepareHerculesMouse(int driver, int page) {
  // On a Hercules card the driver learns the graphics page from the BIOS
  // video-mode byte, which is written here and put back by an exit step. The
  // host has no BIOS byte and never reports that card, so of those steps only
  // the driver reset is left; the page mattered only to the byte.
  static_cast<void>(page);
  if (driver == HerculesDriver) {
    ResetMouse();
  }
}

int MouseHiddenCount() { return Driver.hiddenCount; }
