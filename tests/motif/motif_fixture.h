#pragma once
// What the in-process motif tests share: a fixture that runs each test inside
// a fresh sandbox, and dots that can be compared and printed.

#include <gtest/gtest.h>
#include <unistd.h>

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

// Relative paths such as "MOTIF\x.mtf" land in the sandbox, never in the
// source tree.
class InSandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    previous_ = buffer;
    ASSERT_EQ(chdir(box_.dir.c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(previous_.c_str()), 0); }

  Sandbox box_;

 private:
  std::string previous_;
};
