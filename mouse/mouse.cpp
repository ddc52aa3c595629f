// The mouse driver's semantics over the host's raw pointer: the hidden count,
// press counters, the range and the cursor shape live in one record here; the
// host keeps the position and buttons and draws the cursor we hand it.
#include "mouse/mouse.h"

#include <utility>

#include "mouse/driver.h"
#include "platform/dos.h"
#include "platform/graphics.h"

bool MousePresent = false;

DriverRecord MouseDriver;

namespace {

bool MouseExitInstalled = false;

void ShowCursorOnHost() {
  SetCursorOverlay(MouseDriver.hiddenCount == 0, CursorShapes[MouseDriver.shape - 1]);
}

void HandRangeToHost() {
  SetPointerRange(MouseDriver.xMin, MouseDriver.xMax, MouseDriver.yMin, MouseDriver.yMax);
}

// Driver function 0: hidden, whole screen, no presses; the shape stays.
void ResetDriver() {
  const int shape = MouseDriver.shape;
  MouseDriver = DriverRecord{};
  MouseDriver.shape = shape;
  ForgetButtonPresses();  // presses before the reset are not counted
  HandRangeToHost();
  ShowCursorOnHost();
}

void CollectPresses() {
  for (const ButtonPress& press : TakeButtonPresses()) {
    if (press.button >= 0 && press.button < ButtonCount) {
      ++MouseDriver.pressCount[press.button];
      MouseDriver.pressX[press.button] = press.x;
      MouseDriver.pressY[press.button] = press.y;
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
  if (!MousePresent || MouseDriver.hiddenCount == 0) {
    return;
  }
  ++MouseDriver.hiddenCount;
  if (MouseDriver.hiddenCount == 0) {
    ShowCursorOnHost();
  }
}

void HideMouse() {
  if (!MousePresent) {
    return;
  }
  --MouseDriver.hiddenCount;
  if (MouseDriver.hiddenCount == -1) {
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
    count = MouseDriver.pressCount[button];
    x = MouseDriver.pressX[button];
    y = MouseDriver.pressY[button];
    MouseDriver.pressCount[button] = 0;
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
  MouseDriver.xMin = minimum;
  MouseDriver.xMax = maximum;
  HandRangeToHost();
}

void SetMouseYRange(int minimum, int maximum) {
  if (!MousePresent) {
    return;
  }
  Order(minimum, maximum);
  MouseDriver.yMin = minimum;
  MouseDriver.yMax = maximum;
  HandRangeToHost();
}

void SetCursorShape(int index) {
  if (!MousePresent || index < 1 || index > CursorShapeCount) {
    return;
  }
  MouseDriver.shape = index;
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
