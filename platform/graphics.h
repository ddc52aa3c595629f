#pragma once
// The graphics library the program draws with: a 640 x 480 screen of colour
// numbers 0..15 and the BGI-style operations the program relies on. All
// coordinates are relative to the viewport in force; clipping is always on.

#include <cstdint>
#include <string>

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int VgaDriver = 9;       // the driver number that detection reports
constexpr int HerculesDriver = 7;  // the mouse layer's special case; never detected here

enum WriteMode { CopyPut = 0, XorPut = 1 };

// Start, detect and close.
int DetectGraph();    // the adapter's driver number: always the VGA here
void InitGraph();     // screen black, palette reset, full viewport, default settings
void CloseGraph();    // leaves graphics mode (the host closes or blanks its view)
bool GraphicsOpen();  // between InitGraph and CloseGraph

// Viewport (clipping always on) and current settings. Both of these also put
// the current point at the viewport's corner (0, 0).
void SetViewport(int x1, int y1, int x2, int y2);  // may reach past the screen; clips to it
// The viewport in force as SetViewport takes it, its far corner clipped to the
// screen: handing it back to SetViewport restores it.
struct Viewport {
  int x1, y1, x2, y2;
};
Viewport GetViewport();
void ClearViewport();  // fills the viewport with black
void SetColor(int colour);
void SetFillColor(int colour);         // the fill pattern is always solid
void SetLineThickness(int thickness);  // 1 or 3, solid lines; other values are ignored
void SetWriteMode(int mode);           // CopyPut or XorPut, for lines and outlines

// Lines include both end points; a thick line is three pixels wide, centred
// (a line more horizontal than vertical grows up and down, any other left and
// right). Each pixel of one line or outline is written once, so in XOR mode it
// is inverted once.
void MoveTo(int x, int y);
void Line(int x1, int y1, int x2, int y2);  // does not move the current point
void LineRel(int dx, int dy);               // draws from the current point and moves it
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);  // fill colour, both corners included, copy mode
void FloodFill(int x, int y, int border);

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);  // 0 outside the viewport

// For a loop that puts many pixels itself: the part of the viewport that lies
// on the screen, as screen rows. Viewport pixel (x, y), left <= x <= right and
// top <= y <= bottom, is corner[(y - top) * ScreenWidth + x - left]; there is
// no part when right < left or bottom < top (corner is then not to be used).
// Taking it counts as one change of the screen for every pixel written
// through it until the next call of the host (a poll or a wait): take it
// again after one.
struct ViewportRows {
  uint8_t* corner;
  long long left, top, right, bottom;  // beyond int for viewports far beyond the screen
};
ViewportRows OpenViewportRows();

// Text in the 8 x 8 font, top-left corner at (x, y), every character 8 pixels
// wide; only glyph pixels are set, in the drawing colour (always copy mode).
// The printable ASCII characters and code 21 (the section sign) have glyphs.
void OutTextXY(int x, int y, const std::string& text);

// Image blocks: 6 + 4 * ceil(w / 8) * h bytes, starting with width - 1 and
// height - 1 as 16-bit little-endian words. ImageSize gives 0 above 65535, and
// GetImage then stores nothing. GetImage stores pixels off the screen as 0;
// PutImage clips to the viewport and replaces (CopyPut) or XORs the pixels.
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, uint8_t* block);
void PutImage(int x, int y, const uint8_t* block, int mode);

int GetMaxX();  // 639
int GetMaxY();  // 479

// For the hosts and the tests: the screen as colour numbers, row by row, and a
// counter that moves whenever a pixel may have changed.
const uint8_t* ScreenPixels();
uint32_t ScreenVersion();
