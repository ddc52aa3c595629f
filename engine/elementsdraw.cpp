// The symmetry elements over the pattern, or over any canvas. Lines are
// clipped to the range in cell coordinates, where the range is a rectangle,
// then taken to the screen (the map from cells to pixels is affine, so the
// clipped ends are the ends on the screen) and clipped to the canvas there. Pixel positions are
// kept in the same pairs as cell coordinates.
#include "engine/elementsdraw.h"

#include <algorithm>
#include <cmath>

#include "engine/reach.h"
#include "engine/state.h"
#include "engine/transforms.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace {

constexpr int Black = 0;
constexpr int White = 15;
constexpr int DashLength = 8;  // pixels drawn, then DashGap left
constexpr int DashGap = 5;
constexpr int SymbolReach = 11;  // no symbol pixel lies farther from its centre
constexpr double Pi = 3.14159265358979323846;

// The run of a range's cells first..last that meets low..high.
bool Clamp(long double low, long double high, int first, int last, long& from, long& to) {
  const long double a = std::max<long double>(first, std::floor(low));
  const long double b = std::min<long double>(last, std::floor(high));
  if (!(a <= b)) {
    return false;
  }
  from = static_cast<long>(a);
  to = static_cast<long>(b);
  return true;
}

// The window with a margin: what lies outside it draws nothing, and what lies
// inside has small pixel coordinates.
constexpr ElementBox WindowBox{{-SymbolReach, -SymbolReach},
                               {WindowMaxX + SymbolReach, WindowMaxY + SymbolReach}};

// False when nothing can be drawn: a lattice without cells, no cell of the
// range near the window, or too many cells.
bool FindCanvas(ElementCanvas& canvas) {
  if (LatticeIsDegenerate()) {
    return false;
  }
  const Matrix2 l = LatticeMatrix();
  const long double factor = State.Render.GridFactor;
  canvas.m11 = factor * l.m11;
  canvas.m12 = factor * l.m12;
  canvas.m21 = factor * l.m21;
  canvas.m22 = factor * l.m22;
  canvas.origin = CellPoint{0, 0};
  canvas.clip = WindowBox;
  const long double det = canvas.m11 * canvas.m22 - canvas.m12 * canvas.m21;
  if (!std::isfinite(det) || det == 0) {
    return false;
  }
  // The window, widened by a symbol, in cell coordinates.
  long double uLow = INFINITY, uHigh = -INFINITY, vLow = INFINITY, vHigh = -INFINITY;
  for (const long double x : {-SymbolReach, WindowMaxX + SymbolReach}) {
    for (const long double y : {-SymbolReach, WindowMaxY + SymbolReach}) {
      const long double u = (canvas.m22 * x - canvas.m12 * y) / det;
      const long double v = (canvas.m11 * y - canvas.m21 * x) / det;
      uLow = std::min(uLow, u);
      uHigh = std::max(uHigh, u);
      vLow = std::min(vLow, v);
      vHigh = std::max(vHigh, v);
    }
  }
  const RenderSettings& r = State.Render;
  if (!Clamp(uLow, uHigh, r.CellLeft, r.CellRight, canvas.iFirst, canvas.iLast) ||
      !Clamp(vLow, vHigh, r.CellTop, r.CellBottom, canvas.jFirst, canvas.jLast)) {
    return false;
  }
  return (canvas.iLast - canvas.iFirst + 1) * (canvas.jLast - canvas.jFirst + 1) <= MaxElementCells;
}

int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

void DashedLine(CellPoint from, CellPoint to) {
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  if (length < 1) {
    return;
  }
  for (double at = 0; at < length; at += DashLength + DashGap) {
    const double end = std::min(at + DashLength, length);
    Line(Nearest(from.x + (to.x - from.x) * at / length),
         Nearest(from.y + (to.y - from.y) * at / length),
         Nearest(from.x + (to.x - from.x) * end / length),
         Nearest(from.y + (to.y - from.y) * end / length));
  }
}

// Narrows from..to to the part of the segment p + s d (s from..to) inside the
// box; false when nothing is left.
bool Clip(CellPoint p, CellPoint d, const ElementBox& box, double& from, double& to) {
  const double lows[] = {box.low.x, box.low.y};
  const double highs[] = {box.high.x, box.high.y};
  const double starts[] = {p.x, p.y};
  const double steps[] = {d.x, d.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (steps[axis] == 0) {
      if (starts[axis] < lows[axis] || starts[axis] > highs[axis]) {
        return false;
      }
      continue;
    }
    const double a = (lows[axis] - starts[axis]) / steps[axis];
    const double b = (highs[axis] - starts[axis]) / steps[axis];
    from = std::max(from, std::min(a, b));
    to = std::min(to, std::max(a, b));
  }
  return from < to;
}

// Every line of the class across the drawn cells, as far as it crosses the
// window.
void DrawLines(const ElementCanvas& canvas, const SymmetryLine& line, bool mirror) {
  const ElementBox cells{{static_cast<double>(canvas.iFirst), static_cast<double>(canvas.jFirst)},
                         {canvas.iLast + 1.0, canvas.jLast + 1.0}};
  const double corners[] = {line.w1 * cells.low.x + line.w2 * cells.low.y,
                            line.w1 * cells.high.x + line.w2 * cells.low.y,
                            line.w1 * cells.low.x + line.w2 * cells.high.y,
                            line.w1 * cells.high.x + line.w2 * cells.high.y};
  const double low = *std::min_element(std::begin(corners), std::end(corners));
  const double high = *std::max_element(std::begin(corners), std::end(corners));
  const double norm2 = line.w1 * line.w1 + line.w2 * line.w2;
  const CellPoint along{static_cast<double>(-line.w2), static_cast<double>(line.w1)};
  for (double k = std::ceil(low - line.c); k <= high - line.c; ++k) {
    const CellPoint p{(line.c + k) * line.w1 / norm2, (line.c + k) * line.w2 / norm2};
    double from = -INFINITY;
    double to = INFINITY;
    if (!Clip(p, along, cells, from, to)) {
      continue;
    }
    const CellPoint a = CanvasPoint(canvas, CellPoint{p.x + from * along.x, p.y + from * along.y});
    const CellPoint b = CanvasPoint(canvas, CellPoint{p.x + to * along.x, p.y + to * along.y});
    const CellPoint ab{b.x - a.x, b.y - a.y};
    double start = 0;
    double end = 1;
    if (!Clip(a, ab, canvas.clip, start, end)) {
      continue;
    }
    const CellPoint first{a.x + start * ab.x, a.y + start * ab.y};
    const CellPoint last{a.x + end * ab.x, a.y + end * ab.y};
    DrawElementLine(first, last, mirror);
  }
}

// Whether the pixel offset (dx, dy) lies in the symbol of a centre of that
// order, grown by the given pixels: a lens lying flat, a triangle standing on
// its base, an upright square, a hexagon with a flat top.
bool InSymbol(int order, double dx, double dy, double grow) {
  if (order == 2) {
    const double rx = 6 + grow;
    const double ry = 3.5 + grow;
    return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1;
  }
  // A regular polygon: inside every edge, the edges' normals turning from the
  // first one (straight down for the triangle's base).
  const double inner = (order == 3 ? 3.5 : order == 4 ? 5.0 : 6.0) + grow;
  const double first = order == 4 ? 0 : Pi / 2;
  for (int k = 0; k < order; ++k) {
    const double angle = first + 2 * Pi * k / order;
    if (dx * std::cos(angle) + dy * std::sin(angle) > inner) {
      return false;
    }
  }
  return true;
}

void PutSymbol(int order, int x, int y, double grow, int colour) {
  for (int dy = -SymbolReach; dy <= SymbolReach; ++dy) {
    for (int dx = -SymbolReach; dx <= SymbolReach; ++dx) {
      if (InSymbol(order, dx, dy, grow)) {
        PutPixel(x + dx, y + dy, colour);
      }
    }
  }
}

// Each cell's centres, and those on the far edges of the drawn cells.
void DrawCentres(const ElementCanvas& canvas, const std::vector<RotationCentre>& centres,
                 int colour, int ringColour) {
  for (long i = canvas.iFirst; i <= canvas.iLast + 1; ++i) {
    for (long j = canvas.jFirst; j <= canvas.jLast + 1; ++j) {
      for (const RotationCentre& centre : centres) {
        const CellPoint u{i + centre.at.x, j + centre.at.y};
        if (u.x > canvas.iLast + 1 || u.y > canvas.jLast + 1) {
          continue;
        }
        const CellPoint s = CanvasPoint(canvas, u);
        const ElementBox& clip = canvas.clip;
        if (!(s.x >= clip.low.x && s.x <= clip.high.x && s.y >= clip.low.y && s.y <= clip.high.y)) {
          continue;
        }
        PutCentreSymbol(centre.order, Nearest(s.x), Nearest(s.y), colour, ringColour);
      }
    }
  }
}

// Black or white, whichever stands out from the paper as the screen shows it.
int ElementColour() {
  const uint32_t rgb = PresentedRgb(State.PaperColour);
  const double light =
      0.299 * ((rgb >> 16) & 255) + 0.587 * ((rgb >> 8) & 255) + 0.114 * (rgb & 255);
  return light >= 128 ? Black : White;
}

}  // namespace

CellPoint CanvasPoint(const ElementCanvas& canvas, CellPoint u) {
  return {static_cast<double>(canvas.m11 * u.x + canvas.m12 * u.y + canvas.origin.x),
          static_cast<double>(canvas.m21 * u.x + canvas.m22 * u.y + canvas.origin.y)};
}

void DrawSymmetryElements(const SymmetryAnalysis& analysis) {
  ElementCanvas canvas{};
  if (!analysis.isGroup || !FindCanvas(canvas)) {
    return;
  }
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  DrawElementsOn(canvas, analysis, ElementColour(), State.PaperColour);
  SetViewport(0, 0, GetMaxX(), GetMaxY());
}

void DrawElementsOn(const ElementCanvas& canvas, const SymmetryAnalysis& analysis, int colour,
                    int ringColour) {
  SetWriteMode(CopyPut);
  SetColor(colour);
  for (const SymmetryLine& line : analysis.glides) {
    DrawLines(canvas, line, false);
  }
  for (const SymmetryLine& line : analysis.mirrors) {
    DrawLines(canvas, line, true);
  }
  DrawCentres(canvas, analysis.centres, colour, ringColour);
}

void DrawElementLine(CellPoint from, CellPoint to, bool mirror) {
  SetLineThickness(3);
  if (mirror) {
    Line(Nearest(from.x), Nearest(from.y), Nearest(to.x), Nearest(to.y));
  } else {
    DashedLine(from, to);
  }
  SetLineThickness(1);
}

void PutCentreSymbol(int order, int x, int y, int colour, int ringColour) {
  PutSymbol(order, x, y, 1.5, ringColour);
  PutSymbol(order, x, y, 0, colour);
}
