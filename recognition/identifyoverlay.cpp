// The overlay. The shapes of the elements (where each line, dash and centre
// goes) come from the engine's element drawing; here they are only painted,
// each line as every pixel within half its width of the segment.
#include "recognition/identifyoverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/elementsdraw.h"
#include "engine/symmetry.h"
#include "platform/png.h"
#include "recognition/placement.h"

namespace {

// Colours are packed as 0xRRGGBB, the layout that Faded builds and that the canvas holds for
// WritePng.
constexpr uint32_t Black = 0x000000;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t CellLines = 0x5070C0;

// Holds one packed colour per pixel, row by row, so pixel (x, y) is at y * width + x.
struct Canvas {
  int width;
  int height;
  std::vector<uint32_t> rgb;
};

// Each channel moves two thirds of the way to white as (v + 510) / 3, so 0 becomes 170, 90 becomes
// 200 and 255 stays 255. The three bytes of a pixel are shifted in one after another, so the first
// byte ends up highest.
Canvas Faded(const RgbPicture& picture) {
  Canvas canvas{picture.width, picture.height, {}};
  canvas.rgb.resize(static_cast<size_t>(picture.width) * picture.height);
  for (size_t i = 0; i < canvas.rgb.size(); ++i) {
    uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
      pixel = pixel << 8 | static_cast<uint32_t>((picture.rgb[3 * i + c] + 255 * 2) / 3);
    }
    canvas.rgb[i] = pixel;
  }
  return canvas;
}

// Only the segment's box, grown by half the width and clipped to the canvas, is scanned. A box
// wholly off the canvas leaves x0 > x1 or y0 > y1, and nothing is painted. Each pixel's nearest
// point on the segment is found by projecting onto it and clamping to the ends, which gives the
// line round caps. A zero-length segment paints a disc. Example: from (10,10) to (20,10) with
// width 3 paints (15,11) at distance 1, but not (25,11), whose nearest point is (20,10).
void Paint(Canvas& canvas, const ElementSegment& s, double width, uint32_t colour) {
  const double half = width / 2;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(s.from.x, s.to.x) - half)));
  const int x1 =
      std::min(canvas.width - 1, static_cast<int>(std::ceil(std::max(s.from.x, s.to.x) + half)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(s.from.y, s.to.y) - half)));
  const int y1 =
      std::min(canvas.height - 1, static_cast<int>(std::ceil(std::max(s.from.y, s.to.y) + half)));
  const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
  const double length2 = dx * dx + dy * dy;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double along =
          length2 > 0 ? std::clamp(((x - s.from.x) * dx + (y - s.from.y) * dy) / length2, 0.0, 1.0)
                      : 0;
      const double ex = s.from.x + along * dx - x, ey = s.from.y + along * dy - y;
      if (ex * ex + ey * ey <= half * half) {
        canvas.rgb[static_cast<size_t>(y) * canvas.width + x] = colour;
      }
    }
  }
}

// Scans a square of 2 * reach + 1 pixels around the rounded centre. Each pixel offset is divided
// by scale before it goes to InSymbol, so the symbol's shape stays in unscaled units.
void PaintSymbol(Canvas& canvas, const ElementSymbol& centre, int scale, double grow,
                 uint32_t colour) {
  const int reach = (SymbolReach + 2) * scale;
  const int cx = static_cast<int>(std::lround(centre.at.x));
  const int cy = static_cast<int>(std::lround(centre.at.y));
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const int x = cx + dx, y = cy + dy;
      if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height &&
          InSymbol(centre.order, double(dx) / scale, double(dy) / scale, grow)) {
        canvas.rgb[static_cast<size_t>(y) * canvas.width + x] = colour;
      }
    }
  }
}

// The frame of the placed entry over the whole picture.
ElementFrame FrameOf(const ElementPlacement& p, int width, int height, int scale) {
  // The placement maps (i, j) to origin + (m11 i + m12 j, m21 i + m22 j), and the loop inverts
  // this at the four picture corners. Example: m11 = m22 = 50, m12 = m21 = 0, origin (0,0) on a
  // 200 x 100 picture gives i from 0 to 3.98 and j from 0 to 1.98, so cells i run -1..4 and j run
  // -1..2.
  const long double det = p.m11 * p.m22 - p.m12 * p.m21;
  long double lowI = INFINITY, highI = -INFINITY, lowJ = INFINITY, highJ = -INFINITY;
  for (const double x : {0.0, width - 1.0}) {
    for (const double y : {0.0, height - 1.0}) {
      const long double i = (p.m22 * (x - p.origin.x) - p.m12 * (y - p.origin.y)) / det;
      const long double j = (p.m11 * (y - p.origin.y) - p.m21 * (x - p.origin.x)) / det;
      lowI = std::min(lowI, i);
      highI = std::max(highI, i);
      lowJ = std::min(lowJ, j);
      highJ = std::max(highJ, j);
    }
  }
  // Dashes anchored on the lattice fall where the program's pictures put them.
  ElementFrame frame{p.m11,
                     p.m12,
                     p.m21,
                     p.m22,
                     p.origin,
                     width - 1.0,
                     height - 1.0,
                     static_cast<long>(std::floor(lowI)) - 1,
                     static_cast<long>(std::ceil(highI)),
                     static_cast<long>(std::floor(lowJ)) - 1,
                     static_cast<long>(std::ceil(highJ)),
                     scale,
                     MaxElementCells};
  frame.anchoredDashes = true;
  return frame;
}

// The edges of the frame's cells.
void PaintCells(Canvas& canvas, const ElementFrame& f) {
  // Lines at i from firstI to lastI + 1 give every cell i..i+1 both of its edges. In the example
  // above that is 7 lines at i = -1..5, each spanning j from -1 to 3. Paint clips the parts that
  // fall off the picture.
  for (long i = f.firstI; i <= f.lastI + 1; ++i) {
    Paint(canvas,
          {FramePoint(f, {double(i), double(f.firstJ)}), FramePoint(f, {double(i), f.lastJ + 1.0})},
          f.scale, CellLines);
  }
  for (long j = f.firstJ; j <= f.lastJ + 1; ++j) {
    Paint(canvas,
          {FramePoint(f, {double(f.firstI), double(j)}), FramePoint(f, {f.lastI + 1.0, double(j)})},
          f.scale, CellLines);
  }
}

// Centres are painted after all lines so that the symbols lie on top. Each centre is painted
// twice: first a white shape grown by SymbolRing, then the black symbol over it, which leaves a
// white ring that parts the symbol from any line beneath.
void PaintElements(Canvas& canvas, const ElementShapes& shapes, int scale) {
  for (const GlideLine& glide : shapes.glides) {
    for (const ElementSegment& dash : GlideDashes(glide)) {
      Paint(canvas, dash, ElementLineWidth * scale, Black);
    }
  }
  for (const ElementSegment& mirror : shapes.mirrors) {
    Paint(canvas, mirror, ElementLineWidth * scale, Black);
  }
  for (const ElementSymbol& centre : shapes.centres) {
    PaintSymbol(canvas, centre, scale, SymbolRing, White);
    PaintSymbol(canvas, centre, scale, 0, Black);
  }
}

}  // namespace

// The faded picture is always written. The cells and elements are added only when the group is
// sure. scale is the shorter side over 600, rounded, and at least 1, so a 1000 x 1800 picture gets
// lround(1.67) = 2. If placement fails, nothing is written. If FindElementShapes fails, the cells
// are still drawn and the file is still written.
bool WriteIdentificationOverlay(const RgbPicture& picture, const Identification& id,
                                const std::string& database, const std::string& path,
                                std::string& error) {
  Canvas canvas = Faded(picture);
  const int scale =
      std::max(1, static_cast<int>(std::lround(std::min(picture.width, picture.height) / 600.0)));
  if (id.sure) {
    const SymmetryAnalysis analysis = AnalyseGroupEntry(database, id.verdict.group);
    ElementPlacement placement;
    if (!PlaceGroup(id, analysis, placement)) {
      error = "the entry of " + id.verdict.group + " in " + database +
              " cannot be placed on the lattice (" + analysis.verdict + ")";
      return false;
    }
    const ElementFrame frame = FrameOf(placement, picture.width, picture.height, scale);
    ElementShapes shapes;
    PaintCells(canvas, frame);
    if (FindElementShapes(analysis, frame, shapes)) {
      PaintElements(canvas, shapes, scale);
    }
  }
  return WritePng(path, canvas.rgb, canvas.width, canvas.height, error);
}
