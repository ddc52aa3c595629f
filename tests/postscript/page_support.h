#pragma once
// What the PostScript tests share: a scratch directory as the current one,
// whole files read back, and the sample texts a page must hold per colour.

#include <gtest/gtest.h>

#include <string>

// The sample texts of the 16 screen colours as a reader must see them.
extern const char* const ExpectedRgb[16];
extern const char* const ExpectedGrey[16];

std::string ReadFile(const std::string& path);

// Runs each test in a fresh empty directory, since the program's paths are
// relative to the current one.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string dir_;

 private:
  std::string oldDir_;
};
