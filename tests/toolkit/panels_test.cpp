// Panels and labels: the exact pixels of panels, caption boxes, dialog frames
// and placed texts, drawn on the test host over a busy background.
#include "toolkit/panels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "mousedriver.h"
#include "platform/graphics.h"
#include "screens.h"
#include "toolkit_helpers.h"

namespace {

using PanelsTest = ToolkitTest;

// The rectangle of screen pixels that differ between two screens.
struct Extent {
  // The fields start inverted (left at the width, right at -1), so the first differing pixel sets
  // all four. If no pixel differs, left stays greater than right.
  int left = ScreenWidth, top = ScreenHeight, right = -1, bottom = -1;
};

// A screen pixel and the colour number expected there.
struct Probe {
  int x, y, colour;
};

// The probes whose pixel has another colour, as text for a failure message.
std::string WrongProbes(const std::vector<uint8_t>& screen, const std::vector<Probe>& probes) {
  // Each mismatch is appended as "(x,y): actual ". Comparing the result with "" makes a failure
  // list every wrong probe at once.
  std::string wrong;
  for (const Probe& p : probes) {
    const int actual = screen[p.y * ScreenWidth + p.x];
    if (actual != p.colour) {
      wrong += "(" + std::to_string(p.x) + "," + std::to_string(p.y) +
               "): " + std::to_string(actual) + " ";
    }
  }
  return wrong;
}

// Scans every pixel of both 640 x 480 screens and widens the bounds at each one that differs.
Extent ChangedExtent(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  Extent e;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (before[y * ScreenWidth + x] != after[y * ScreenWidth + x]) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
      }
    }
  }
  return e;
}

TEST_F(PanelsTest, CentredTextRoundsItsOffsetHalfToEvenAndIsNotCut) {
  struct Case {
    int x1, x2;
    std::string text;
    int expectedX;  // left edge of the text; its shadow is one further right and down
  };
  const Case cases[] = {
      {0, 13, "W", 3},         // d = 2.5 rounds to 2
      {0, 15, "W", 5},         // d = 3.5 rounds to 4
      {100, 140, "AB", 113},   // d = 12
      {200, 208, "ABC", 193},  // wider than the space: d = -8, starts left of x1
  };
  for (const Case& c : cases) {
    FillBox(0, 100, 639, 20, 1);
    PutCentredText(c.x1, c.x2, 105, 14, c.text);
    const std::vector<uint8_t> shown = Screen();

    // The reference drawing: the band is cleared the same way, then the shadow is drawn in colour
    // 0 one pixel right and down, then the text in colour 14 on top.
    FillBox(0, 100, 639, 20, 1);
    SetColor(0);
    OutTextXY(c.expectedX + 1, 106, c.text);
    SetColor(14);
    OutTextXY(c.expectedX, 105, c.text);
    EXPECT_TRUE(SameScreen(Screen(), shown)) << c.x1 << ".." << c.x2 << " " << c.text;
  }
}

// "Mx" fills a 16 x 8 cell. Glyph pixels take the text colour; in the shadowed copy, the pixels
// one right and down of a glyph pixel turn 0 unless they are glyph pixels themselves. Every other
// pixel keeps the background. Shadow pixels that fall outside the cell are not checked.
TEST_F(PanelsTest, TextsLeaveTheBackgroundBetweenGlyphPixels) {
  const std::vector<uint8_t> before = Screen();
  PutCentredText(100, 200, 50, 14, "");
  EXPECT_TRUE(SameScreen(Screen(), before)) << "an empty text draws nothing";

  PutText(300, 300, 14, "Mx");
  PutShadowText(300, 320, 12, "Mx");
  const std::vector<uint8_t> after = Screen();
  const auto glyph = GlyphPixels("Mx");
  // Both masks are indexed dy * 16 + dx.
  std::vector<bool> isGlyph(16 * 8, false), isShadow(16 * 8, false);
  for (const auto& [dx, dy] : glyph) {
    isGlyph[dy * 16 + dx] = true;
    if (dx + 1 < 16 && dy + 1 < 8) {
      isShadow[(dy + 1) * 16 + dx + 1] = true;
    }
  }
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 16; ++dx) {
      const int plain = after[(300 + dy) * ScreenWidth + 300 + dx];
      const int shadowed = after[(320 + dy) * ScreenWidth + 300 + dx];
      const int back = before[(320 + dy) * ScreenWidth + 300 + dx];
      EXPECT_EQ(plain, isGlyph[dy * 16 + dx] ? 14 : before[(300 + dy) * ScreenWidth + 300 + dx]);
      EXPECT_EQ(shadowed, isGlyph[dy * 16 + dx] ? 12 : (isShadow[dy * 16 + dx] ? 0 : back))
          << dx << "," << dy;
    }
  }
}

// For DrawPanel(100, 100, 40, 20, ...), the frame in colour 11 spans 100..140 by 100..120. The
// black inner edge sits at x 139 and y 119, and the rest is filled with 3. The black shadow covers
// 103..143 by 103..123 and shows only where the panel does not cover it, which is why it is
// applied first.
TEST_F(PanelsTest, PanelHasFrameFillBlackInnerEdgeAndShadowBand) {
  const std::vector<uint8_t> before = Screen();
  DrawPanel(100, 100, 40, 20, 1, 11, 3);
  const std::vector<uint8_t> after = Screen();
  for (int y = 95; y <= 130; ++y) {
    for (int x = 95; x <= 150; ++x) {
      int expected = before[y * ScreenWidth + x];
      if (x >= 103 && x <= 143 && y >= 103 && y <= 123) {
        expected = 0;  // shadow, three pixels right and down
      }
      if (x >= 100 && x <= 140 && y >= 100 && y <= 120) {
        const bool frame = x == 100 || x == 140 || y == 100 || y == 120;
        const bool innerEdge = x == 139 || y == 119;
        expected = frame ? 11 : (innerEdge ? 0 : 3);
      }
      ASSERT_EQ(after[y * ScreenWidth + x], expected) << x << "," << y;
    }
  }
}

// The caption's top is its rounded middle minus 3. The middle 300 + 40 / 2 = 320 gives 317. Half
// values round to even: 32.5 becomes 32, giving 29, and 33.5 becomes 34, giving 31. The expected
// screen is an empty-caption box with the text centred over its 200..320 span.
TEST_F(PanelsTest, CaptionBoxPlacesItsCaptionAtTheRoundedMiddle) {
  struct Case {
    int y, height, captionTop;
  };
  const Case cases[] = {
      {300, 40, 317},
      {10, 45, 29},  // middle 32.5 rounds to 32
      {11, 45, 31},  // middle 33.5 rounds to 34
  };
  for (const Case& c : cases) {
    PaintBusyScreen();
    DrawCaptionBox(200, c.y, 120, c.height, 8, 7, 8, 14, "");
    PutCentredText(200, 320, c.captionTop, 14, "Caption");
    const std::vector<uint8_t> expected = Screen();
    PaintBusyScreen();
    DrawCaptionBox(200, c.y, 120, c.height, 8, 7, 8, 14, "Caption");
    EXPECT_TRUE(SameScreen(Screen(), expected)) << "y " << c.y << " height " << c.height;
  }
}

// A 400 x 40 box at (120, 300) changes 118..524 by 298..344: a thin outer frame two pixels
// outside, then a thick border, then a bevel that is light on the left and top and black on the
// right and bottom, and a shadow reaching four pixels past the right and bottom edges.
TEST_F(PanelsTest, CaptionBoxFrameAndBevel) {
  const std::vector<uint8_t> before = Screen();
  DrawCaptionBox(120, 300, 400, 40, 8, 7, 8, 0, "");
  const std::vector<uint8_t> after = Screen();
  const Extent e = ChangedExtent(before, after);
  EXPECT_EQ(std::vector<int>({e.left, e.top, e.right, e.bottom}),
            std::vector<int>({118, 298, 524, 344}));
  const std::vector<Probe> probes = {
      {118, 298, 7}, {522, 342, 7}, {320, 298, 7},  // thin outer frame
      {119, 299, 8}, {521, 341, 8},                 // thick border outside the body
      {121, 320, 7}, {300, 301, 7},                 // bevel: light left and top
      {519, 320, 0}, {300, 339, 0},                 // bevel: black right and bottom
      {300, 320, 8},                                // body
      {523, 343, 0}, {524, 344, 0}, {524, 301, 0},  // shadow
  };
  EXPECT_EQ(WrongProbes(after, probes), "");
}

// It has the same extent as a caption box. Inside the raised bevel, a sunken frame two pixels
// further in reverses the colours: black on the left and top, and 7 on the right and bottom.
TEST_F(PanelsTest, DialogFrameCoversItsExtentWithBevelAndSunkenFrame) {
  const std::vector<uint8_t> before = Screen();
  DrawDialogFrame(120, 220, 400, 40, 13);
  const std::vector<uint8_t> after = Screen();
  const Extent e = ChangedExtent(before, after);
  EXPECT_EQ(std::vector<int>({e.left, e.top, e.right, e.bottom}),
            std::vector<int>({118, 218, 524, 264}));
  const std::vector<Probe> probes = {
      {118, 218, 13}, {522, 262, 13}, {118, 262, 13}, {522, 218, 13},  // outer frame corners
      {524, 264, 0},  {523, 263, 0},                                   // shadow
      {119, 219, 8},  {521, 261, 8},                                   // dark grey border
      {121, 240, 7},  {300, 221, 7},  {519, 240, 0},  {300, 259, 0},   // raised bevel
      {123, 240, 0},  {300, 223, 0},  {517, 240, 7},  {300, 257, 7},   // sunken frame
      {122, 222, 8},  {300, 240, 8},                                   // body
  };
  EXPECT_EQ(WrongProbes(after, probes), "");
}

// DrawDarkBar takes two inclusive corners, while FillBox takes a width and a height, so
// FillBox(20, 10, 2, 1) covers 20..22 by 10..11: (22, 11) is filled and (23, 11) is not. Each
// routine must leave the mouse hidden count as it found it.
TEST_F(PanelsTest, BarsFillBothCornersAndEveryRoutineLeavesTheCursorAsItWas) {
  const int hidden = MouseHiddenCount();
  DrawDarkBar(10, 10, 12, 11);
  FillBox(20, 10, 2, 1, 5);
  EXPECT_EQ(Pixel(10, 10), 8);
  EXPECT_EQ(Pixel(12, 11), 8);
  EXPECT_EQ(Pixel(22, 11), 5);
  EXPECT_NE(Pixel(23, 11), 5);
  DrawPanel(100, 100, 40, 20, 1, 11, 3);
  DrawSunkenFrame(10, 10, 40, 20, 1);
  DrawBevel(10, 10, 40, 20, 15, 0);
  DrawCaptionBox(120, 300, 400, 40, 8, 7, 8, 0, "x");
  DrawDialogFrame(120, 220, 400, 40, 13);
  DrawButton(50, 60, 80, 16, 4, 12, 4, 12, "save");
  PutText(0, 0, 1, "a");
  PutShadowText(0, 0, 1, "a");
  EXPECT_EQ(MouseHiddenCount(), hidden);
}

// Callers draw on with whatever colour, fill and line thickness a routine
// leaves behind, so each must leave exactly what its last step set.
TEST_F(PanelsTest, EveryRoutineLeavesColourFillAndThicknessAsItsLastStepSetThem) {
  // Unchanged means the routine must not touch that setting.
  constexpr int Unchanged = -1;
  struct Case {
    const char* name;
    void (*draw)();
    int colour, fill, thickness;
  };
  const Case cases[] = {
      {"panel", [] { DrawPanel(100, 100, 40, 20, 1, 11, 3); }, 0, 3, 1},
      {"sunken frame", [] { DrawSunkenFrame(100, 100, 40, 20, 1); }, 7, Unchanged, 1},
      {"bevel", [] { DrawBevel(100, 100, 40, 20, 15, 4); }, 4, Unchanged, 1},
      {"caption box", [] { DrawCaptionBox(120, 300, 400, 40, 9, 7, 8, 14, "x"); }, 0, 9, 1},
      {"dialog frame", [] { DrawDialogFrame(120, 220, 400, 40, 13); }, 7, 8, 1},
      {"button", [] { DrawButton(50, 60, 80, 16, 4, 12, 4, 13, "save"); }, 13, 4, 1},
      {"dark bar", [] { DrawDarkBar(10, 10, 12, 11); }, Unchanged, 8, Unchanged},
      {"fill box", [] { FillBox(10, 10, 2, 1, 2); }, Unchanged, 2, Unchanged},
      {"text", [] { PutText(0, 0, 1, "a"); }, 1, Unchanged, Unchanged},
      {"shadow text", [] { PutShadowText(0, 0, 12, "a"); }, 12, Unchanged, Unchanged},
      {"centred text", [] { PutCentredText(0, 40, 0, 10, "a"); }, 10, Unchanged, Unchanged},
  };
  // Colour 5, fill 6 and thickness 3 are set before each routine, so any setting the routine
  // leaves alone reads back as its preset value.
  for (const Case& c : cases) {
    SetColor(5);
    SetFillColor(6);
    SetLineThickness(3);
    c.draw();
    // A line shows the current colour and a bar shows the current fill colour.
    Line(600, 20, 630, 20);
    EXPECT_EQ(Pixel(615, 20), c.colour == Unchanged ? 5 : c.colour) << c.name;
    Bar(600, 0, 602, 2);
    EXPECT_EQ(Pixel(601, 1), c.fill == Unchanged ? 6 : c.fill) << c.name;
    // A line three pixels thick drawn at y 10 also reaches y 11, and a one-pixel line does not, so
    // the colour at (615, 11) tells which thickness is in force.
    SetColor(15);
    Line(600, 10, 630, 10);
    EXPECT_EQ(Pixel(615, 11) == 15 ? 3 : 1, c.thickness == Unchanged ? 3 : c.thickness) << c.name;
    // The busy screen is repainted so the next case starts from the same pixels.
    PaintBusyScreen();
  }
}

}  // namespace
