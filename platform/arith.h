#pragma once
// The run time's rounding: to the nearest integer, a value exactly halfway
// going to the even integer (what the FPU does in its default mode).

#include <cmath>

inline long RoundHalfEven(long double value) { return static_cast<long>(std::nearbyintl(value)); }
