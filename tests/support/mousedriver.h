#pragma once
// The mouse driver's visibility counter, which the program itself never
// reads: 0 visible, below 0 hidden.

#include "mouse/driver.h"

inline int MouseHiddenCount() { return MouseDriver.hiddenCount; }
