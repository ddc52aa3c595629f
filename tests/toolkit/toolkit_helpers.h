#pragma once
// Shared helpers of the toolkit tests: the glyph pixels of a text, a busy
// background, and the fixture on the headless test host.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "scenario.h"
#include "screens.h"

// Offsets from the text's top-left corner of the pixels the font sets for it.
std::vector<std::pair<int, int>> GlyphPixels(const std::string& text);
// Whether exactly the glyph pixels of the text are in the colour inside the
// text's cells with the top-left corner at screen (x, y).
bool TextShownAt(const std::vector<uint8_t>& screen, int x, int y, int colour,
                 const std::string& text);

// Every pixel a colour that changes from row to row and column to column, so
// that a shifted or misplaced block shows.
void PaintBusyScreen();

// In-process tests on the headless test host: graphics started, the mouse
// driver reset over the whole screen, a busy background.
class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Lets a click's release, still to come after a dialog returned, take place.
  void FinishClick();
};
