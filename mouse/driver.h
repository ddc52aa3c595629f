#pragma once
// The mouse driver's state, one plain record: the driver's own (mouse.cpp),
// and open to the tests that look into it. Program code uses mouse.h.

#include "platform/graphics.h"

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

extern DriverRecord MouseDriver;
