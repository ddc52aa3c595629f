// The graphics library: a software 640 x 480 screen of colour numbers and the
// drawing operations over it. Every operation clips to the viewport; lines
// compute each pixel from the end points, so a line is the same whichever end
// it is drawn from and any clipped part costs nothing.

#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/font.h"
#include "platform/palette.h"

namespace {

// The products of the line arithmetic need more than 64 bits for coordinates
// near the limits of int.
__extension__ typedef __int128 Wide;

constexpr unsigned MaxImageSize = 65535;

uint8_t gScreen[ScreenWidth * ScreenHeight];
uint32_t gVersion = 0;
bool gOpen = false;

struct Settings {
  int originX = 0;  // the viewport's top-left corner on the screen
  int originY = 0;
  int clipLeft = 0;  // the viewport clipped to the screen, inclusive
  int clipTop = 0;
  int clipRight = ScreenWidth - 1;
  int clipBottom = ScreenHeight - 1;
  uint8_t colour = 15;
  uint8_t fillColour = 15;
  int thickness = 1;
  bool xorMode = false;
  int currentX = 0;
  int currentY = 0;
};
Settings g;

bool InClip(long long sx, long long sy) {
  return sx >= g.clipLeft && sx <= g.clipRight && sy >= g.clipTop && sy <= g.clipBottom;
}

// One pixel of a line or an outline, in viewport coordinates.
void PlotLinePixel(long long x, long long y) {
  const long long sx = x + g.originX;
  const long long sy = y + g.originY;
  if (!InClip(sx, sy)) {
    return;
  }
  uint8_t& pixel = gScreen[sy * ScreenWidth + sx];
  pixel = g.xorMode ? static_cast<uint8_t>(pixel ^ g.colour) : g.colour;
}

// A horizontal run of outline pixels from x1 to x2 (x1 <= x2), viewport coordinates.
void PlotLineSpan(long long y, long long x1, long long x2) {
  const long long sy = y + g.originY;
  if (sy < g.clipTop || sy > g.clipBottom) {
    return;
  }
  const long long from = std::max<long long>(x1 + g.originX, g.clipLeft);
  const long long to = std::min<long long>(x2 + g.originX, g.clipRight);
  uint8_t* row = gScreen + sy * ScreenWidth;
  for (long long sx = from; sx <= to; ++sx) {
    row[sx] = g.xorMode ? static_cast<uint8_t>(row[sx] ^ g.colour) : g.colour;
  }
}

long long FloorDiv(Wide numerator, Wide denominator) {
  Wide quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) {
    --quotient;
  }
  return static_cast<long long>(quotient);
}

// Both end points included. Along the major axis each step sets one pixel at
// the nearest minor coordinate (halves going down or right); a thick line adds
// the two neighbours across the major axis, so no pixel is set twice.
void DrawLine(long long x1, long long y1, long long x2, long long y2) {
  const long long half = g.thickness / 2;
  const bool xMajor = std::llabs(x2 - x1) > std::llabs(y2 - y1);
  long long along1 = xMajor ? x1 : y1;
  long long across1 = xMajor ? y1 : x1;
  long long along2 = xMajor ? x2 : y2;
  long long across2 = xMajor ? y2 : x2;
  if (along2 < along1) {
    std::swap(along1, along2);
    std::swap(across1, across2);
  }
  const long long length = along2 - along1;
  const long long rise = across2 - across1;
  const long long from =
      std::max<long long>(along1, xMajor ? g.clipLeft - g.originX : g.clipTop - g.originY);
  const long long to =
      std::min<long long>(along2, xMajor ? g.clipRight - g.originX : g.clipBottom - g.originY);
  for (long long along = from; along <= to; ++along) {
    const long long across =
        length == 0
            ? across1
            : across1 + FloorDiv(Wide(2) * (along - along1) * rise + length, Wide(2) * length);
    if (xMajor) {
      for (long long k = -half; k <= half; ++k) {
        PlotLinePixel(along, across + k);
      }
    } else {
      PlotLineSpan(along, across - half, across + half);
    }
  }
}

void FillScreenRect(long long sx1, long long sy1, long long sx2, long long sy2, uint8_t colour) {
  const long long left = std::max<long long>(std::min(sx1, sx2), g.clipLeft);
  const long long right = std::min<long long>(std::max(sx1, sx2), g.clipRight);
  const long long top = std::max<long long>(std::min(sy1, sy2), g.clipTop);
  const long long bottom = std::min<long long>(std::max(sy1, sy2), g.clipBottom);
  if (left > right || top > bottom) {
    return;
  }
  for (long long sy = top; sy <= bottom; ++sy) {
    std::memset(gScreen + sy * ScreenWidth + left, colour, static_cast<size_t>(right - left + 1));
  }
  ++gVersion;
}

struct ImageHeader {
  long long width;
  long long height;
  long long bytesPerPlaneRow;
};

ImageHeader ImageOf(long long x1, long long y1, long long x2, long long y2) {
  const long long width = std::llabs(x2 - x1) + 1;
  const long long height = std::llabs(y2 - y1) + 1;
  return {width, height, (width + 7) / 8};
}

long long ImageBytes(const ImageHeader& image) {
  return 6 + 4 * image.bytesPerPlaneRow * image.height;
}

}  // namespace

int DetectGraph() { return VgaDriver; }

void InitGraph() {
  std::memset(gScreen, 0, sizeof gScreen);
  ResetPalette();
  g = Settings{};
  gOpen = true;
  ++gVersion;
}

void CloseGraph() {
  gOpen = false;
  ++gVersion;
}

bool GraphicsOpen() { return gOpen; }

void SetViewport(int x1, int y1, int x2, int y2) {
  g.originX = x1;
  g.originY = y1;
  g.clipLeft = std::max(x1, 0);
  g.clipTop = std::max(y1, 0);
  g.clipRight = std::min(x2, ScreenWidth - 1);
  g.clipBottom = std::min(y2, ScreenHeight - 1);
  g.currentX = 0;
  g.currentY = 0;
}

Viewport GetViewport() { return {g.originX, g.originY, g.clipRight, g.clipBottom}; }

void ClearViewport() {
  FillScreenRect(g.clipLeft, g.clipTop, g.clipRight, g.clipBottom, 0);
  g.currentX = 0;
  g.currentY = 0;
}

void SetColor(int colour) { g.colour = static_cast<uint8_t>(colour & 15); }

void SetFillColor(int colour) { g.fillColour = static_cast<uint8_t>(colour & 15); }

void SetLineThickness(int thickness) {
  // The library knows only the normal and the thick width; anything else is refused.
  if (thickness == 1 || thickness == 3) {
    g.thickness = thickness;
  }
}

void SetWriteMode(int mode) { g.xorMode = mode == XorPut; }

void MoveTo(int x, int y) {
  g.currentX = x;
  g.currentY = y;
}

void Line(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y2);
  ++gVersion;
}

void LineRel(int dx, int dy) {
  const int x2 = g.currentX + dx;
  const int y2 = g.currentY + dy;
  DrawLine(g.currentX, g.currentY, x2, y2);
  g.currentX = x2;
  g.currentY = y2;
  ++gVersion;
}

// The four sides as one shape, every pixel of it set once (so an XOR outline
// inverts its corners once too); thick sides are centred and meet in square
// outer corners.
void Rectangle(int x1, int y1, int x2, int y2) {
  const long long half = g.thickness / 2;
  const long long left = std::min(x1, x2);
  const long long right = std::max(x1, x2);
  const long long top = std::min(y1, y2);
  const long long bottom = std::max(y1, y2);
  const long long from = std::max<long long>(top - half, g.clipTop - g.originY);
  const long long to = std::min<long long>(bottom + half, g.clipBottom - g.originY);
  for (long long y = from; y <= to; ++y) {
    const bool acrossSide = y <= top + half || y >= bottom - half;
    if (acrossSide || right - half <= left + half + 1) {
      PlotLineSpan(y, left - half, right + half);
    } else {
      PlotLineSpan(y, left - half, left + half);
      PlotLineSpan(y, right - half, right + half);
    }
  }
  ++gVersion;
}

void Bar(int x1, int y1, int x2, int y2) {
  FillScreenRect(static_cast<long long>(x1) + g.originX, static_cast<long long>(y1) + g.originY,
                 static_cast<long long>(x2) + g.originX, static_cast<long long>(y2) + g.originY,
                 g.fillColour);
}

// Scan-line fill over the 4-connected region of pixels that are not the border
// colour, inside the viewport.
void FloodFill(int x, int y, int border) {
  const long long seedX = static_cast<long long>(x) + g.originX;
  const long long seedY = static_cast<long long>(y) + g.originY;
  const uint8_t borderColour = static_cast<uint8_t>(border & 15);
  if (!InClip(seedX, seedY) || gScreen[seedY * ScreenWidth + seedX] == borderColour) {
    return;
  }
  std::vector<bool> done(ScreenWidth * ScreenHeight, false);
  auto open = [&](int sx, int sy) {
    const int index = sy * ScreenWidth + sx;
    return !done[index] && gScreen[index] != borderColour;
  };
  std::vector<std::pair<int, int>> seeds{{static_cast<int>(seedX), static_cast<int>(seedY)}};
  while (!seeds.empty()) {
    const auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (!open(sx, sy)) {
      continue;
    }
    int left = sx;
    while (left > g.clipLeft && open(left - 1, sy)) {
      --left;
    }
    int right = sx;
    while (right < g.clipRight && open(right + 1, sy)) {
      ++right;
    }
    for (int px = left; px <= right; ++px) {
      done[sy * ScreenWidth + px] = true;
      gScreen[sy * ScreenWidth + px] = g.fillColour;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < g.clipTop || ny > g.clipBottom) {
        continue;
      }
      for (int px = left; px <= right; ++px) {
        if (open(px, ny) && (px == left || !open(px - 1, ny))) {
          seeds.emplace_back(px, ny);
        }
      }
    }
  }
  ++gVersion;
}

void PutPixel(int x, int y, int colour) {
  const long long sx = static_cast<long long>(x) + g.originX;
  const long long sy = static_cast<long long>(y) + g.originY;
  if (InClip(sx, sy)) {
    gScreen[sy * ScreenWidth + sx] = static_cast<uint8_t>(colour & 15);
    ++gVersion;
  }
}

ViewportRows OpenViewportRows() {
  ++gVersion;
  ViewportRows rows{gScreen, static_cast<long long>(g.clipLeft) - g.originX,
                    static_cast<long long>(g.clipTop) - g.originY,
                    static_cast<long long>(g.clipRight) - g.originX,
                    static_cast<long long>(g.clipBottom) - g.originY};
  if (rows.left <= rows.right && rows.top <= rows.bottom) {
    rows.corner += g.clipTop * ScreenWidth + g.clipLeft;
  }
  return rows;
}

int GetPixel(int x, int y) {
  const long long sx = static_cast<long long>(x) + g.originX;
  const long long sy = static_cast<long long>(y) + g.originY;
  return InClip(sx, sy) ? gScreen[sy * ScreenWidth + sx] : 0;
}

void OutTextXY(int x, int y, const std::string& text) {
  long long cellX = x;
  for (const char c : text) {
    const uint8_t* rows = GlyphRows(static_cast<unsigned char>(c));
    for (int row = 0; rows != nullptr && row < GlyphSize; ++row) {
      const long long sy = static_cast<long long>(y) + row + g.originY;
      for (int column = 0; column < GlyphSize; ++column) {
        const long long sx = cellX + column + g.originX;
        if ((rows[row] & (0x80 >> column)) != 0 && InClip(sx, sy)) {
          gScreen[sy * ScreenWidth + sx] = g.colour;
        }
      }
    }
    cellX += GlyphSize;
  }
  ++gVersion;
}

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  const long long bytes = ImageBytes(ImageOf(x1, y1, x2, y2));
  return bytes > MaxImageSize ? 0 : static_cast<unsigned>(bytes);
}

// Rows top to bottom; each row holds the four bit planes in turn, plane k
// carrying bit k of the colour numbers, bit 7 of a byte the leftmost pixel.
// A rectangle whose block would exceed the limit is not saved at all: its
// size is 0, so no caller holds room for it.
void GetImage(int x1, int y1, int x2, int y2, uint8_t* block) {
  const ImageHeader image = ImageOf(x1, y1, x2, y2);
  const long long bytes = ImageBytes(image);
  if (bytes > MaxImageSize) {
    return;
  }
  std::memset(block, 0, static_cast<size_t>(bytes));
  block[0] = static_cast<uint8_t>((image.width - 1) & 0xFF);
  block[1] = static_cast<uint8_t>((image.width - 1) >> 8);
  block[2] = static_cast<uint8_t>((image.height - 1) & 0xFF);
  block[3] = static_cast<uint8_t>((image.height - 1) >> 8);
  const long long left = static_cast<long long>(std::min(x1, x2)) + g.originX;
  const long long top = static_cast<long long>(std::min(y1, y2)) + g.originY;
  uint8_t* planes = block + 4;
  for (long long row = 0; row < image.height; ++row, planes += 4 * image.bytesPerPlaneRow) {
    const long long sy = top + row;
    if (sy < 0 || sy >= ScreenHeight) {
      continue;  // below or above the screen: stored as colour 0
    }
    for (long long column = 0; column < image.width; ++column) {
      const long long sx = left + column;
      if (sx < 0 || sx >= ScreenWidth) {
        continue;
      }
      const uint8_t colour = gScreen[sy * ScreenWidth + sx];
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (column % 8));
      for (int plane = 0; plane < 4; ++plane) {
        if ((colour >> plane) & 1) {
          planes[plane * image.bytesPerPlaneRow + column / 8] |= bit;
        }
      }
    }
  }
}

void PutImage(int x, int y, const uint8_t* block, int mode) {
  const long long width = (block[0] | (block[1] << 8)) + 1;
  const long long height = (block[2] | (block[3] << 8)) + 1;
  const long long bytesPerPlaneRow = (width + 7) / 8;
  const bool xorPut = mode == XorPut;
  const uint8_t* planes = block + 4;
  for (long long row = 0; row < height; ++row, planes += 4 * bytesPerPlaneRow) {
    const long long sy = static_cast<long long>(y) + g.originY + row;
    if (sy < g.clipTop || sy > g.clipBottom) {
      continue;
    }
    for (long long column = 0; column < width; ++column) {
      const long long sx = static_cast<long long>(x) + g.originX + column;
      if (sx < g.clipLeft || sx > g.clipRight) {
        continue;
      }
      const int shift = 7 - static_cast<int>(column % 8);
      uint8_t colour = 0;
      for (int plane = 0; plane < 4; ++plane) {
        colour |= static_cast<uint8_t>(
            ((planes[plane * bytesPerPlaneRow + column / 8] >> shift) & 1) << plane);
      }
      uint8_t& pixel = gScreen[sy * ScreenWidth + sx];
      pixel = xorPut ? static_cast<uint8_t>(pixel ^ colour) : colour;
    }
  }
  ++gVersion;
}

int GetMaxX() { return ScreenWidth - 1; }

int GetMaxY() { return ScreenHeight - 1; }

const uint8_t* ScreenPixels() { return gScreen; }

uint32_t ScreenVersion() { return gVersion; }
