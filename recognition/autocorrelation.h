#pragma once
// The autocorrelation of the picture's grey values with their mean removed,
// for every shift up to half the picture each way: how much the picture moved
// by (dx, dy) agrees with itself, 1 at no shift. Each shift's sum is divided
// by the number of pixels that overlap, so far shifts are not weaker for it.

#include <vector>

#include "recognition/greypicture.h"

struct Autocorrelation {
  int reachX = 0;  // shifts -reachX..reachX
  int reachY = 0;
  std::vector<float> value;  // (2 reachY + 1) rows of 2 reachX + 1

  float At(int dx, int dy) const {
    return value[static_cast<size_t>(dy + reachY) * (2 * reachX + 1) + (dx + reachX)];
  }
  bool Holds(int dx, int dy) const {
    return dx >= -reachX && dx <= reachX && dy >= -reachY && dy <= reachY;
  }
};

// All zero for a picture of one grey.
Autocorrelation AutocorrelationOf(const GreyPicture& picture);
