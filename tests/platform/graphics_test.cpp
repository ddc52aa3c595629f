// The graphics library: clipping, lines in both write modes, thick lines,
// outlines, bars, flood fill, text and image blocks, checked on the framebuffer.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "screens.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Screen pixels whose colour is not 0.
Pixels Lit() {
  Pixels lit;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (Pixel(x, y) != 0) {
        lit.insert({x, y});
      }
    }
  }
  return lit;
}

// Includes both corners. The set is empty when x2 < x1 or y2 < y1.
Pixels Rect(int x1, int y1, int x2, int y2) {
  Pixels pixels;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      pixels.insert({x, y});
    }
  }
  return pixels;
}

// A background in which neighbouring pixels differ, drawn with PutPixel.
void PaintBackground() {
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      // Horizontal neighbours differ by 1 and vertical ones by 3, modulo 16, so a pixel taken from
      // the wrong place shows.
      PutPixel(x, y, (x + 3 * y) % 16);
    }
  }
}

// A block of one colour built by hand: rows of four planes, plane k holding
// bit k of the colour, then the two closing bytes.
std::vector<uint8_t> SolidBlock(int width, int height, int colour) {
  // The header holds width-1 and height-1 as little-endian 16-bit words; for example, width 30
  // gives the bytes 29 and 0.
  std::vector<uint8_t> block{
      static_cast<uint8_t>((width - 1) & 0xFF), static_cast<uint8_t>((width - 1) >> 8),
      static_cast<uint8_t>((height - 1) & 0xFF), static_cast<uint8_t>((height - 1) >> 8)};
  for (int row = 0; row < height; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      // Each plane row takes (width+7)/8 whole bytes, so 30 pixels need 4. Colour 6 fills planes 1
      // and 2 with 0xFF and leaves planes 0 and 3 at 0.
      block.insert(block.end(), (width + 7) / 8, ((colour >> plane) & 1) ? 0xFF : 0x00);
    }
  }
  block.insert(block.end(), 2, 0);
  return block;
}

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitGraph(); }
};

TEST_F(GraphicsTest, StartResetsScreenAndSettings) {
  SetViewport(100, 100, 200, 200);
  SetColor(3);
  SetFillColor(4);
  SetLineThickness(3);
  SetWriteMode(XorPut);
  Bar(0, 0, 5, 5);
  // InitGraph must clear the bar and undo the viewport, colours, thickness and write mode set just
  // above.
  InitGraph();
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(DetectGraph(), VgaDriver);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  Bar(639, 479, 639, 479);  // full viewport, fill colour 15
  EXPECT_EQ(Pixel(639, 479), 15);
  Line(0, 0, 4, 0);  // colour 15, thickness 1, copy mode
  // The same line drawn twice stays lit, which shows copy mode is back; under XOR it would vanish.
  Line(0, 0, 4, 0);
  EXPECT_EQ(Pixel(2, 0), 15);
  EXPECT_EQ(Lit(), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {639, 479}}));
  EXPECT_TRUE(GraphicsOpen());
  CloseGraph();
  EXPECT_FALSE(GraphicsOpen());
}

TEST_F(GraphicsTest, EveryOperationClipsToTheViewport) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"bar", [] { Bar(-50, -50, 500, 500); }},
      {"clear", [] { ClearViewport(); }},
      {"pixels",
       [] {
         for (int y = -3; y < 15; ++y) {
           for (int x = -3; x < 15; ++x) {
             PutPixel(x, y, 7);
           }
         }
       }},
      {"thick lines",
       [] {
         SetLineThickness(3);
         Line(-20, 5, 30, 5);
         Line(5, -20, 5, 30);
         Line(-100, -90, 100, 110);
       }},
      {"far lines",
       [] {
         // Even with endpoints at the int limits, the line may touch only viewport pixels.
         Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
         Line(INT_MAX, 5, INT_MIN, 6);
       }},
      {"rectangle",
       [] {
         SetLineThickness(3);
         Rectangle(0, 0, 9, 9);
       }},
      {"flood fill", [] { FloodFill(3, 3, 1); }},
      {"text", [] { OutTextXY(-4, -4, "MMMMMMMM"); }},
      {"image", [] { PutImage(-10, -10, SolidBlock(30, 30, 6).data(), CopyPut); }},
  };
  for (const auto& [name, draw] : cases) {
    InitGraph();
    // The fill colour after InitGraph is 15, so the whole screen starts at 15 and any clear or
    // stray pixel outside the viewport shows as a change.
    Bar(0, 0, 639, 479);  // all 15, so that clearing shows too
    SetViewport(10, 20, 19, 29);
    SetColor(6);
    SetFillColor(6);
    draw();
    // Only the 40 by 40 corner around the viewport at 10..19, 20..29 is checked.
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= 10 && x <= 19 && y >= 20 && y <= 29;
        if (!inside) {
          ASSERT_EQ(Pixel(x, y), 15) << name << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(GraphicsTest, ViewportShiftsCoordinatesAndReadsZeroOutside) {
  PaintBackground();
  SetViewport(10, 20, 19, 29);
  // Coordinates are relative to the viewport: 0,0 is screen pixel 10,20.
  PutPixel(0, 0, 9);
  EXPECT_EQ(Pixel(10, 20), 9);
  EXPECT_EQ(GetPixel(0, 0), 9);
  EXPECT_EQ(GetPixel(9, 9), Pixel(19, 29));
  // Screen pixel 9,19 lies outside the viewport and keeps its background.
  EXPECT_EQ(Pixel(9, 19), (9 + 3 * 19) % 16);
  // Reads outside the viewport give 0, even though the screen there is painted.
  EXPECT_EQ(GetPixel(-1, 0), 0);
  EXPECT_EQ(GetPixel(10, 0), 0);
  EXPECT_EQ(GetPixel(0, -1), 0);
  EXPECT_EQ(GetPixel(0, 10), 0);
}

TEST_F(GraphicsTest, ViewportMayReachPastTheScreen) {
  SetViewport(0, 25, 639, 600);
  SetFillColor(2);
  Bar(0, 0, 639, 600);
  // The bar is cut at the screen edge. Viewport row 454 is screen row 479, the last one; row 455
  // would be screen row 480.
  EXPECT_EQ(Lit(), Rect(0, 25, 639, 479));
  EXPECT_EQ(GetPixel(0, 454), 2);
  EXPECT_EQ(GetPixel(0, 455), 0);
}

TEST_F(GraphicsTest, ViewportRowsAreThePartOfTheViewportOnTheScreen) {
  struct RowsCase {
    int x1, y1, x2, y2;                  // the viewport
    long long left, top, right, bottom;  // its part on the screen, viewport coordinates
    int screenX, screenY;                // where that part's corner lies
  };
  // The first case lies wholly on the screen, so its part starts at viewport 0,0 and ends at
  // 512,416. The second begins 20 left of and 5 above the screen, so its part starts at viewport
  // 20,5 and ends at 30+20=50 and 479+5=484. In the last, -INT_MIN does not fit in an int, so the
  // fields are long long.
  const RowsCase cases[] = {
      {116, 34, 628, 450, 0, 0, 512, 416, 116, 34},
      {-20, -5, 30, 700, 20, 5, 50, 484, 0, 0},
      {600, 470, 800, 900, 0, 0, 39, 9, 600, 470},
      {INT_MIN, 10, 5, 20, -static_cast<long long>(INT_MIN), 0, 5 - static_cast<long long>(INT_MIN),
       10, 0, 10},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1));
    SetViewport(c.x1, c.y1, c.x2, c.y2);
    const ViewportRows rows = OpenViewportRows();
    EXPECT_EQ(rows.left, c.left);
    EXPECT_EQ(rows.top, c.top);
    EXPECT_EQ(rows.right, c.right);
    EXPECT_EQ(rows.bottom, c.bottom);
    // corner points into the framebuffer at the screen pixel where the on-screen part starts.
    EXPECT_EQ(rows.corner, ScreenPixels() + c.screenY * ScreenWidth + c.screenX);
  }
  SetViewport(700, 10, 800, 20);  // wholly beside the screen: no part
  const ViewportRows none = OpenViewportRows();
  // right below left means there are no rows.
  EXPECT_LT(none.right, none.left);
}

TEST_F(GraphicsTest, ViewportHandedBackRestoresItsOriginAndClipping) {
  // A viewport that starts left of the screen and ends below it: the origin
  // stays where it was given, the far corner comes back clipped.
  SetViewport(-10, 25, 100, 600);
  const Viewport found = GetViewport();
  EXPECT_EQ(found.x1, -10);
  EXPECT_EQ(found.y1, 25);
  EXPECT_EQ(found.x2, 100);
  EXPECT_EQ(found.y2, 479);
  SetViewport(0, 0, 639, 479);
  // Setting the returned viewport again must draw as the original did, so the bar covers 0..100 by
  // 25..479.
  SetViewport(found.x1, found.y1, found.x2, found.y2);
  SetFillColor(2);
  Bar(0, 0, 200, 600);
  EXPECT_EQ(Lit(), Rect(0, 25, 100, 479));
}

TEST_F(GraphicsTest, LinesIncludeBothEndsAndAreTheSameEitherWay) {
  const int cases[][4] = {{3, 4, 3, 4},    {0, 0, 10, 0}, {0, 0, 0, 10}, {0, 0, 10, 10},
                          {0, 10, 10, 0},  {0, 0, 10, 3}, {2, 1, 5, 12}, {20, 7, 1, 2},
                          {-5, 30, 40, 1}, {7, 0, 0, 13}};
  for (const auto& c : cases) {
    InitGraph();
    Line(c[0], c[1], c[2], c[3]);
    const Pixels forward = Lit();
    InitGraph();
    Line(c[2], c[3], c[0], c[1]);
    EXPECT_EQ(Lit(), forward) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
    // In the case whose first end has x -5, that end is off the screen, so only ends on the screen
    // are checked.
    if (c[0] >= 0) {
      EXPECT_TRUE(forward.count({c[0], c[1]})) << "first end of " << c[0] << "," << c[1];
    }
    EXPECT_TRUE(forward.count({c[2], c[3]})) << "last end of " << c[2] << "," << c[3];
    // One pixel per step along the longer axis, each step moving at most one
    // across it: no gaps, no doubled pixels.
    const bool xMajor = std::abs(c[2] - c[0]) > std::abs(c[3] - c[1]);
    // Keyed by the coordinate along the major axis. An exact diagonal counts as y-major, because
    // the test uses a strict greater-than.
    std::map<int, int> across;
    for (const auto& [x, y] : forward) {
      const int along = xMajor ? x : y;
      EXPECT_FALSE(across.count(along)) << "two pixels at " << along;
      across[along] = xMajor ? y : x;
    }
    for (auto it = across.begin(); std::next(it) != across.end(); ++it) {
      EXPECT_EQ(std::next(it)->first, it->first + 1);
      EXPECT_LE(std::abs(std::next(it)->second - it->second), 1);
    }
  }
}

TEST_F(GraphicsTest, RelativeLineMovesTheCurrentPointAndLineDoesNot) {
  MoveTo(5, 5);
  Line(100, 100, 110, 100);
  // Line left the current point at 5,5. Each LineRel draws from it and then moves it: from 5,5 to
  // 8,5, then to 8,7.
  LineRel(3, 0);
  LineRel(0, 2);
  EXPECT_EQ(Lit(), (Pixels{{100, 100},
                           {101, 100},
                           {102, 100},
                           {103, 100},
                           {104, 100},
                           {105, 100},
                           {106, 100},
                           {107, 100},
                           {108, 100},
                           {109, 100},
                           {110, 100},
                           {5, 5},
                           {6, 5},
                           {7, 5},
                           {8, 5},
                           {8, 6},
                           {8, 7}}));
  SetViewport(200, 200, 300, 300);  // the current point goes to the viewport's corner
  LineRel(1, 0);
  EXPECT_EQ(Pixel(200, 200), 15);
  EXPECT_EQ(Pixel(201, 200), 15);
}

TEST_F(GraphicsTest, XorLinesGiveTheColourBackWhereCoveredTwice) {
  PaintBackground();
  const std::vector<uint8_t> before = Screen();
  SetWriteMode(XorPut);
  SetColor(9);
  Line(0, 5, 20, 5);
  Line(10, 0, 10, 10);
  // Pixel 10,5 lies on both lines, so it is inverted twice and shows its background again.
  EXPECT_EQ(Pixel(10, 5), before[5 * ScreenWidth + 10]);
  EXPECT_EQ(Pixel(4, 5), before[5 * ScreenWidth + 4] ^ 9);
  EXPECT_EQ(Pixel(10, 2), before[2 * ScreenWidth + 10] ^ 9);
  // Each line is drawn twice, in reverse order, so every pixel it touches, at either thickness, is
  // inverted an even number of times.
  for (const int thickness : {1, 3}) {
    SetLineThickness(thickness);
    Line(30, 40, 90, 61);
    Line(30, 40, 47, 100);
    Line(30, 40, 47, 100);
    Line(30, 40, 90, 61);
  }
  SetLineThickness(1);
  // Repeating the first two lines removes them, so the screen must match the saved copy.
  Line(0, 5, 20, 5);
  Line(10, 0, 10, 10);
  EXPECT_TRUE(SameScreen(Screen(), before));
}

TEST_F(GraphicsTest, ThickLinesAreCentredAndSetEachPixelOnce) {
  struct Case {
    int x1, y1, x2, y2;
    int spreadX, spreadY;  // where the two extra pixels of each step go
  };
  const Case cases[] = {
      {10, 10, 20, 10, 0, 1},  // horizontal: above and below
      {10, 10, 10, 20, 1, 0},  // vertical: left and right
      {10, 10, 20, 14, 0, 1},  // more horizontal than vertical
      {10, 10, 14, 20, 1, 0},  // more vertical than horizontal
      {10, 10, 20, 20, 1, 0},  // diagonal: left and right
      {10, 10, 10, 10, 1, 0},  // a point
  };
  // The expected set spreads each pixel of the thin line one step both ways. x-major lines spread
  // vertically; y-major lines, exact diagonals and points spread horizontally.
  for (const Case& c : cases) {
    InitGraph();
    Line(c.x1, c.y1, c.x2, c.y2);
    Pixels expected;
    for (const auto& [x, y] : Lit()) {
      for (int k = -1; k <= 1; ++k) {
        expected.insert({x + k * c.spreadX, y + k * c.spreadY});
      }
    }
    InitGraph();
    SetLineThickness(3);
    // XOR with colour 5 on a black screen means a pixel set twice turns back to 0 and drops out of
    // lit. So lit matching expected, with every pixel at 5, shows each pixel was set exactly once.
    SetWriteMode(XorPut);
    SetColor(5);
    Line(c.x1, c.y1, c.x2, c.y2);
    const Pixels lit = Lit();
    EXPECT_EQ(lit, expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    for (const auto& [x, y] : lit) {
      EXPECT_EQ(Pixel(x, y), 5) << "inverted more than once at " << x << "," << y;
    }
  }
}

TEST_F(GraphicsTest, RectangleOutlinesIncludeTheCorners) {
  SetColor(12);
  Rectangle(15, 18, 10, 12);  // corners in any order
  // The outline is the box 10..15 by 12..18 without its interior.
  Pixels outline = Rect(10, 12, 15, 18);
  for (const auto& inner : Rect(11, 13, 14, 17)) {
    outline.erase(inner);
  }
  EXPECT_EQ(Lit(), outline);

  InitGraph();
  SetLineThickness(3);
  SetWriteMode(XorPut);
  SetColor(12);
  Rectangle(10, 12, 20, 22);
  // Thickness 3 spreads each side one pixel outward and one inward: the outer box is 9..21 by
  // 11..23 and the hole is 12..18 by 14..20.
  Pixels thick = Rect(9, 11, 21, 23);
  for (const auto& inner : Rect(12, 14, 18, 20)) {
    thick.erase(inner);
  }
  EXPECT_EQ(Lit(), thick);
  // Under XOR, a corner drawn by both meeting sides would come out 0.
  for (const auto& [x, y] : thick) {
    ASSERT_EQ(Pixel(x, y), 12) << "corner inverted twice at " << x << "," << y;
  }

  // Too narrow for a hole: the two thick sides overlap, still each pixel once.
  InitGraph();
  SetLineThickness(3);
  SetWriteMode(XorPut);
  SetColor(12);
  Rectangle(10, 10, 12, 20);
  // The sides at x 10 and 12 spread to 9..11 and 11..13 and so share column 11. Pixel 11,15 still
  // reading 12 shows that column was inverted only once.
  EXPECT_EQ(Lit(), Rect(9, 9, 13, 21));
  EXPECT_EQ(Pixel(11, 15), 12);
}

TEST_F(GraphicsTest, BarFillsBothCornersInCopyMode) {
  PaintBackground();
  SetWriteMode(XorPut);
  SetColor(3);
  SetFillColor(10);
  // Bar ignores XOR mode and the line colour and accepts swapped corners. It fills 25..30 by
  // 17..20 with colour 10, and the one-pixel ring around it keeps its background.
  Bar(30, 20, 25, 17);
  for (int y = 16; y <= 21; ++y) {
    for (int x = 24; x <= 31; ++x) {
      const bool inside = x >= 25 && x <= 30 && y >= 17 && y <= 20;
      EXPECT_EQ(Pixel(x, y), inside ? 10 : (x + 3 * y) % 16) << x << "," << y;
    }
  }
}

TEST_F(GraphicsTest, FloodFillStopsAtTheBorderColour) {
  // A diamond of one-pixel diagonal lines: its sides touch only at corners, so
  // only a 4-connected fill stays inside.
  SetColor(7);
  // The four sides trace |x-20| + |y-20| = 10.
  Line(20, 10, 30, 20);
  Line(30, 20, 20, 30);
  Line(20, 30, 10, 20);
  Line(10, 20, 20, 10);
  PutPixel(20, 20, 4);  // other colours inside are filled over
  PutPixel(21, 20, 7);  // a border pixel inside stays
  PutPixel(100, 100, 4);
  const std::vector<uint8_t> before = Screen();
  SetFillColor(2);
  FloodFill(20, 15, 7);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // Inside means strictly less than 10, so the border itself is excluded.
      const bool inside = std::abs(x - 20) + std::abs(y - 20) < 10;
      const int was = before[y * ScreenWidth + x];
      // A pixel that was 7 before, including 21,20, must still be 7; the fill goes around it.
      if (was == 7) {
        EXPECT_EQ(Pixel(x, y), 7) << x << "," << y;
      } else {
        EXPECT_EQ(Pixel(x, y), inside ? 2 : was) << x << "," << y;
      }
    }
  }
  // A 4-connected fill from 20,15 cannot pass between sides that touch only at corners, so 100,100
  // keeps colour 4.
  EXPECT_EQ(Pixel(100, 100), 4);

  FloodFill(20, 10, 7);  // starting on the border: nothing
  // Pixel 19,10 sits just beside the top corner; it stays 0 because the fill never started.
  EXPECT_EQ(Pixel(19, 10), 0);

  // Without any border pixel the fill covers the viewport and no more.
  SetViewport(200, 200, 260, 250);
  SetFillColor(8);
  // The viewport holds no pixel of colour 14, so the fill stops only at its edges, 200..260 by
  // 200..250.
  FloodFill(5, 5, 14);
  EXPECT_EQ(Pixel(200, 200), 8);
  EXPECT_EQ(Pixel(260, 250), 8);
  EXPECT_EQ(Pixel(199, 200), 0);
  EXPECT_EQ(Pixel(261, 250), 0);
}

TEST_F(GraphicsTest, TextSetsOnlyGlyphPixels) {
  PaintBackground();
  const std::vector<uint8_t> before = Screen();
  SetColor(14);
  SetWriteMode(XorPut);  // text is always drawn in copy mode
  SetViewport(100, 50, 639, 479);
  // Viewport 4,6 is screen 104,56, and each character takes an 8-pixel cell. Character 1 has no
  // glyph: its cell stays untouched, but the next character still moves on by 8.
  OutTextXY(4, 6, std::string("A\x01") + char(21) + "g");
  const uint8_t* glyphs[] = {GlyphRows('A'), nullptr, GlyphRows(21), GlyphRows('g')};
  for (int y = 50; y < 70; ++y) {
    for (int x = 100; x < 136; ++x) {
      // (x-104)/8 truncates toward zero, so x from 100 to 103 also gives cell 0. The x >= 104 test
      // keeps those pixels at their background.
      const int cell = (x - 104) / 8;
      const int row = y - 56;
      const int column = (x - 104) % 8;
      const bool set = x >= 104 && row >= 0 && row < 8 && glyphs[cell] != nullptr &&
                       (glyphs[cell][row] & (0x80 >> column)) != 0;
      EXPECT_EQ(Pixel(x, y), set ? 14 : before[y * ScreenWidth + x]) << x << "," << y;
    }
  }
}

TEST(FontTest, EveryPrintableCharacterAndTheSectionSignHasItsOwnGlyph) {
  std::vector<std::vector<uint8_t>> seen;
  // The codes checked are 21 and 32 through 126.
  std::vector<unsigned char> codes{21};
  for (int c = 32; c <= 126; ++c) {
    codes.push_back(static_cast<unsigned char>(c));
  }
  for (const unsigned char code : codes) {
    const uint8_t* rows = GlyphRows(code);
    ASSERT_NE(rows, nullptr) << int(code);
    std::vector<uint8_t> glyph(rows, rows + GlyphSize);
    // Only the space may be blank, and each glyph must differ from every glyph checked before it.
    const bool blank = std::all_of(glyph.begin(), glyph.end(), [](uint8_t r) { return r == 0; });
    EXPECT_EQ(blank, code == ' ') << int(code);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), glyph), seen.end()) << "repeated " << int(code);
    seen.push_back(glyph);
  }
  // Codes outside that set have no glyph.
  for (const int code : {0, 1, 20, 22, 31, 127, 128, 200, 255}) {
    EXPECT_EQ(GlyphRows(static_cast<unsigned char>(code)), nullptr) << code;
  }
}

TEST(ImageSizeTest, CountsFourPlanesOfWholeBytesPerRow) {
  // The size is 4 header bytes, plus rows × 4 planes × ceil(width/8), plus 2 closing bytes. For
  // example, 640 by 161 gives 161×320+6 = 51526, and 8 by 16382 gives 65534. One more row would
  // need 65538 bytes, so the size is 0, as it is for the full screen.
  const struct {
    int x1, y1, x2, y2;
    unsigned size;
  } cases[] = {
      {0, 0, 639, 160, 51526}, {0, 161, 639, 320, 51206}, {0, 321, 639, 479, 50886},
      {5, 5, 5, 5, 10},        {0, 0, 7, 0, 10},          {0, 0, 8, 0, 14},
      {9, 9, 0, 0, 86},        {0, 0, 7, 16381, 65534},   {0, 0, 7, 16382, 0},
      {0, 0, 639, 479, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.size)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(GraphicsTest, ImageBlocksCarryTheirSizeAndComeBackElsewhere) {
  PaintBackground();
  std::vector<uint8_t> band(ImageSize(0, 0, 639, 160));
  GetImage(0, 0, 639, 160, band.data());
  // 639 is 0x027F and 160 is 0xA0, each stored little-endian.
  EXPECT_EQ(std::vector<uint8_t>(band.begin(), band.begin() + 4),
            (std::vector<uint8_t>{0x7F, 0x02, 0xA0, 0x00}));
  EXPECT_EQ(band[band.size() - 2], 0);
  EXPECT_EQ(band[band.size() - 1], 0);

  // An odd width, so that the last byte of each plane row is partly used.
  const std::vector<uint8_t> before = Screen();
  // 13 pixels need 2 bytes per plane row, with only 5 bits of the second byte used.
  std::vector<uint8_t> block(ImageSize(3, 7, 15, 13));
  GetImage(3, 7, 15, 13, block.data());
  SetViewport(200, 100, 639, 479);
  // Viewport 50,60 is screen 250,160.
  PutImage(50, 60, block.data(), CopyPut);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 13; ++x) {
      ASSERT_EQ(Pixel(250 + x, 160 + y), before[(7 + y) * ScreenWidth + 3 + x]) << x << "," << y;
    }
  }
  // Pixels 249 and 263 lie just outside the 13 columns, so the unused bits must not be drawn.
  EXPECT_EQ(Pixel(249, 160), before[160 * ScreenWidth + 249]);
  EXPECT_EQ(Pixel(263, 160), before[160 * ScreenWidth + 263]);

  // XOR onto its own contents turns every pixel to 0.
  PutImage(50, 60, block.data(), XorPut);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 13; ++x) {
      ASSERT_EQ(Pixel(250 + x, 160 + y), 0);
    }
  }
}

TEST_F(GraphicsTest, ImageBlockRowsHoldFourBitPlanesLeftmostPixelInBitSeven) {
  const int colours[9] = {1, 2, 4, 8, 15, 0, 3, 5, 9};
  for (int x = 0; x < 9; ++x) {
    PutPixel(x, 0, colours[x]);
  }
  std::vector<uint8_t> block(ImageSize(0, 0, 8, 0));
  GetImage(0, 0, 8, 0, block.data());
  // Plane k holds bit k of each colour. For plane 0, the colours 1,2,4,8,15,0,3,5 give the bits
  // 1,0,0,0,1,0,1,1, making 10001011; the ninth pixel, colour 9, sets bit 7 of the next byte.
  EXPECT_EQ(block, (std::vector<uint8_t>{8, 0, 0, 0,              // width - 1, height - 1
                                         0b10001011, 0b10000000,  // plane 0
                                         0b01001010, 0b00000000,  // plane 1
                                         0b00101001, 0b00000000,  // plane 2
                                         0b00011000, 0b10000000,  // plane 3
                                         0, 0}));
}

TEST_F(GraphicsTest, ImagePartsOffTheScreenAreZeroAndCutOffWhenPut) {
  SetFillColor(5);
  Bar(0, 0, 639, 479);
  // The third band taken below the title: its last 25 rows lie below the screen.
  SetViewport(0, 25, 639, 479);
  std::vector<uint8_t> band(ImageSize(0, 321, 639, 479));
  ASSERT_EQ(band.size(), 50886u);
  // Viewport rows 321..479 are screen rows 346..504. The 25 rows from 480 to 504 lie off the
  // screen and are stored as 0.
  GetImage(0, 321, 639, 479, band.data());
  SetViewport(0, 0, 639, 479);
  ClearViewport();
  // Put at 0,0, rows 0..133 of the block hold 5 and rows 134..158 hold the zeros.
  PutImage(0, 0, band.data(), CopyPut);
  EXPECT_EQ(Pixel(639, 133), 5);
  EXPECT_EQ(Pixel(0, 134), 0);
  EXPECT_EQ(Pixel(639, 158), 0);

  // Put back where it came from: the rows below the screen are cut off and do
  // not reach anything else.
  SetFillColor(1);
  Bar(0, 0, 639, 479);
  SetViewport(0, 25, 639, 479);
  // Viewport row 321 is screen row 346 again. Rows above it keep colour 1, and the off-screen rows
  // must not wrap to the top, so 0,0 stays 1.
  PutImage(0, 321, band.data(), CopyPut);
  EXPECT_EQ(Pixel(0, 345), 1);
  EXPECT_EQ(Pixel(0, 346), 5);
  EXPECT_EQ(Pixel(639, 479), 5);
  EXPECT_EQ(Pixel(0, 0), 1);
}

TEST_F(GraphicsTest, ImageTooLargeForABlockIsNotStored) {
  std::vector<uint8_t> block(200000, 0xAB);
  // 640 by 480 is more than ImageSize allows, so GetImage must write nothing; the untouched 0xAB
  // bytes show this.
  GetImage(0, 0, 639, 479, block.data());
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == 0xAB; }));
}

TEST_F(GraphicsTest, EveryDrawingOperationMovesTheVersion) {
  std::vector<uint8_t> block(ImageSize(0, 0, 3, 3));
  // The block is taken before any case runs, so the image case puts real data.
  GetImage(0, 0, 3, 3, block.data());
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"start", [] { InitGraph(); }},
      {"close", [] { CloseGraph(); }},
      {"clear", [] { ClearViewport(); }},
      {"line", [] { Line(0, 0, 5, 5); }},
      {"relative line", [] { LineRel(3, 3); }},
      {"rectangle", [] { Rectangle(0, 0, 5, 5); }},
      {"bar", [] { Bar(0, 0, 5, 5); }},
      {"flood fill", [] { FloodFill(100, 100, 3); }},
      {"pixel", [] { PutPixel(1, 1, 2); }},
      {"text", [] { OutTextXY(0, 0, "x"); }},
      {"image", [&block] { PutImage(10, 10, block.data(), CopyPut); }},
      {"viewport rows", [] { OpenViewportRows(); }},
  };
  // Each case, including OpenViewportRows, which hands out a pointer into the framebuffer, must
  // change ScreenVersion.
  for (const auto& [name, draw] : cases) {
    const uint32_t version = ScreenVersion();
    draw();
    EXPECT_NE(ScreenVersion(), version) << name;
  }
}

}  // namespace
