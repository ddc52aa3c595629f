// Shared helpers of the toolkit tests.
#include "toolkit_helpers.h"

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "screens.h"
#include "testhost.h"
#include "toolkit/messages.h"

// Draws the text in colour 15 on a colour-0 bar at the screen's top-left corner, collects every
// pixel left in colour 15, then puts the saved block back.
std::vector<std::pair<int, int>> GlyphPixels(const std::string& text) {
  // Drawn in a corner of the screen and put back afterwards.
  const int width = 8 * static_cast<int>(text.size());
  // Coordinates must be screen coordinates, so the viewport is widened to the whole screen first.
  SetViewport(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  std::vector<uint8_t> saved(ImageSize(0, 0, width, 8));
  GetImage(0, 0, width, 8, saved.data());
  SetFillColor(0);
  Bar(0, 0, width, 8);
  SetColor(15);
  OutTextXY(0, 0, text);
  std::vector<std::pair<int, int>> pixels;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < width; ++x) {
      if (Pixel(x, y) == 15) {
        pixels.emplace_back(x, y);
      }
    }
  }
  PutImage(0, 0, saved.data(), CopyPut);
  return pixels;
}

bool TextShownAt(const std::vector<uint8_t>& screen, int x, int y, int colour,
                 const std::string& text) {
  std::vector<uint8_t> expected(8 * 8 * text.size(), 0);
  const int width = 8 * static_cast<int>(text.size());
  for (const auto& [dx, dy] : GlyphPixels(text)) {
    expected[dy * width + dx] = 1;
  }
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      // Every pixel of the text's 8-row cells is checked, so a stray pixel in the colour fails as
      // surely as a missing glyph pixel.
      const bool inColour = screen[(y + dy) * ScreenWidth + x + dx] == colour;
      if (inColour != (expected[dy * width + dx] == 1)) {
        return false;
      }
    }
  }
  return true;
}

void PaintBusyScreen() {
  SetViewport(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      // Each column step adds 7 and each row step 3 (mod 16), e.g. (0,0)=0, (1,0)=7, (0,1)=3,
      // (16,0)=1.
      PutPixel(x, y, (x * 7 + y * 3 + x / 16) % 16);
    }
  }
}

void ToolkitTest::SetUp() {
  InstallTestHost();
  InitMouse();
  ResetMouseRange();
  PaintBusyScreen();
}

void ToolkitTest::FinishClick() {
  Pause();
  int buttons = 0, x = 0, y = 0;
  // The readings are discarded; only the polls themselves matter.
  for (int poll = 0; poll < 3; ++poll) {
    GetMouseState(buttons, x, y);
  }
}
