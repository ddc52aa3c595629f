#pragma once
// What the in-process motif tests share: a fixture that runs each test inside
// a fresh sandbox, and dots that can be compared and printed.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/state.h"
#include "scenario.h"

// Found by argument-dependent lookup from inside the standard containers, so
// they live beside MotifDot in the global namespace.
inline bool operator==(const MotifDot& a, const MotifDot& b) {
  return a.x == b.x && a.y == b.y && a.colour == b.colour;
}

inline std::ostream& operator<<(std::ostream& out, const MotifDot& dot) {
  return out << "(" << int(dot.x) << ", " << int(dot.y) << ", " << int(dot.colour) << ")";
}

// Dots 1 to DotCount of the motif in memory.
inline std::vector<MotifDot> CurrentMotif() {
  return std::vector<MotifDot>(State.MotifDots + 1, State.MotifDots + 1 + State.DotCount);
}

// Relative paths such as "MOTIF\x.mtf" land in a sandbox with the shipped
// data, never in the source tree.
using InSandboxTest = InSandbox<Sandbox::ShippedData>;
