#pragma once
// Shared helpers of the toolkit tests: the screen as colour numbers, the
// glyph pixels of a text, a busy background, and a temporary working directory.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

std::vector<uint8_t> Screen();
int Pixel(int x, int y);  // screen position
// The first few screen positions where two screens differ, for a failure message.
std::string Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// Offsets from the text's top-left corner of the pixels the font sets for it.
std::vector<std::pair<int, int>> GlyphPixels(const std::string& text);
// Whether exactly the glyph pixels of the text are in the colour inside the
// text's cells with the top-left corner at screen (x, y).
bool TextShownAt(const std::vector<uint8_t>& screen, int x, int y, int colour,
                 const std::string& text);

// Script lines of a click as a hand makes it: the button held for a tenth of a
// second, so that every poll loop sees it down.
std::string Click(int x, int y, const std::string& button = "left");

// Every pixel a colour that changes from row to row and column to column, so
// that a shifted or misplaced block shows.
void PaintBusyScreen();

// In-process tests on the headless test host: graphics started, the mouse
// driver reset over the whole screen, a busy background.
class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void Feed(const std::string& scriptLines);
  // Lets a click's release, still to come after a dialog returned, take place.
  void FinishClick();
};

// A fresh temporary directory made current for the test's lifetime.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
  std::string previous;
  std::string Path(const std::string& relative) const { return path + "/" + relative; }
};
