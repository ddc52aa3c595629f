// The symmetry elements over the pattern. Lines are clipped to the range in
// cell coordinates, where the range is a rectangle, then taken to the screen
// (the map from cells to pixels is affine, so the clipped ends are the ends
// on the screen) and clipped to the window there. Pixel positions are kept
// in the same pairs as cell coordinates.
#include "engine/elementsdraw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/reach.h"
#include "engine/state.h"
#include "engine/transforms.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace {

constexpr int Black = 0;
constexpr int White = 15;
constexpr double Pi = 3.14159265358979323846;

// The run of a range's cells first..last that meets low..high.
bool Clamp(long double low, long double high, long first, long last, long& from, long& to) {
  const long double a = std::max<long double>(first, std::floor(low));
  const long double b = std::min<long double>(last, std::floor(high));
  if (!(a <= b)) {
    return false;
  }
  from = static_cast<long>(a);
  to = static_cast<long>(b);
  return true;
}

// A rectangle along the axes, low corner and high corner.
struct Box {
  CellPoint low;
  CellPoint high;
};

// The picture with a margin of a symbol: what lies outside it draws nothing,
// and what lies inside has small pixel coordinates.
Box PictureBox(const ElementFrame& frame) {
  const double reach = static_cast<double>(SymbolReach) * frame.scale;
  return {{-reach, -reach}, {frame.maxX + reach, frame.maxY + reach}};
}

// The box of the band: the picture's columns and the band's rows, with a
// symbol's margin.
Box BandBox(const ElementFrame& frame) {
  const Box picture = PictureBox(frame);
  const double reach = static_cast<double>(SymbolReach) * frame.scale;
  return {{picture.low.x, std::max(picture.low.y, frame.bandTop - reach)},
          {picture.high.x, std::min(picture.high.y, frame.bandBottom + reach)}};
}

bool Inside(CellPoint s, const Box& box) {
  return s.x >= box.low.x && s.x <= box.high.x && s.y >= box.low.y && s.y <= box.high.y;
}

bool SegmentMeets(const ElementSegment& s, const Box& box) {
  return std::max(s.from.y, s.to.y) >= box.low.y && std::min(s.from.y, s.to.y) <= box.high.y;
}

// False when the lattice spans no cells or no cell of the frame's range
// comes near the box. Narrows the frame's range to the cells near it.
bool NarrowTo(const Box& box, ElementFrame& frame) {
  const long double det = frame.m11 * frame.m22 - frame.m12 * frame.m21;
  if (!std::isfinite(det) || det == 0) {
    return false;
  }
  // The box in cell coordinates.
  long double uLow = INFINITY, uHigh = -INFINITY, vLow = INFINITY, vHigh = -INFINITY;
  for (const long double x : {box.low.x, box.high.x}) {
    for (const long double y : {box.low.y, box.high.y}) {
      const long double u =
          (frame.m22 * (x - frame.origin.x) - frame.m12 * (y - frame.origin.y)) / det;
      const long double v =
          (frame.m11 * (y - frame.origin.y) - frame.m21 * (x - frame.origin.x)) / det;
      uLow = std::min(uLow, u);
      uHigh = std::max(uHigh, u);
      vLow = std::min(vLow, v);
      vHigh = std::max(vHigh, v);
    }
  }
  return Clamp(uLow, uHigh, frame.firstI, frame.lastI, frame.firstI, frame.lastI) &&
         Clamp(vLow, vHigh, frame.firstJ, frame.lastJ, frame.firstJ, frame.lastJ);
}

long CellCount(const ElementFrame& frame) {
  return (frame.lastI - frame.firstI + 1) * (frame.lastJ - frame.firstJ + 1);
}

// Narrows from..to to the part of the segment p + s d (s from..to) inside the
// box; false when nothing is left.
bool Clip(CellPoint p, CellPoint d, const Box& box, double& from, double& to) {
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

// The first of a and b that make a w1 + b w2 = 1, for w1 and w2 without a
// common factor.
void UnitCombination(long w1, long w2, long& a, long& b) {
  long r0 = w1, r1 = w2, a0 = 1, a1 = 0, b0 = 0, b1 = 1;
  while (r1 != 0) {
    const long q = r0 / r1;
    r0 = std::exchange(r1, r0 - q * r1);
    a0 = std::exchange(a1, a0 - q * a1);
    b0 = std::exchange(b1, b0 - q * b1);
  }
  a = r0 < 0 ? -a0 : a0;
  b = r0 < 0 ? -b0 : b0;
}

// The glide line w1 x + w2 y = n (n = c + k), whose points are p + s along
// in cell coordinates, drawn as far as segment, which starts at s = from:
// a whole number of periods to each repeat of the line, counted from its
// anchor. The anchor of line n is the anchor of line c moved by the whole
// translation (a, b) k with a w1 + b w2 = 1, which carries line c onto it:
// a translation that carries one line of the class onto another carries
// anchor to anchor, up to whole repeats along the line.
GlideLine AnchoredGlide(const ElementFrame& frame, const SymmetryLine& line, double k,
                        const ElementSegment& segment, double from) {
  const CellPoint origin = FramePoint(frame, {0, 0});
  const CellPoint repeat =
      FramePoint(frame, {static_cast<double>(-line.w2), static_cast<double>(line.w1)});
  const double length = std::hypot(repeat.x - origin.x, repeat.y - origin.y);
  const double periods = std::max(1.0, std::round(length / ((DashLength + DashGap) * frame.scale)));
  long a = 0;
  long b = 0;
  UnitCombination(line.w1, line.w2, a, b);
  const double norm2 = line.w1 * line.w1 + line.w2 * line.w2;
  // How far along the line its point at s = 0 lies from the anchor, in repeats.
  const double offset = -k * static_cast<double>(b * line.w1 - a * line.w2) / norm2;
  const double at = (from + offset) * periods;
  return {segment, length / periods, at - std::floor(at)};
}

// Every line of the class across the frame's cells, as far as it crosses the
// picture and reaches the band: whole for a mirror, a glide line in dashes.
void AddLines(const ElementFrame& frame, const SymmetryLine& line, bool mirror,
              ElementShapes& shapes) {
  const Box cells{{static_cast<double>(frame.firstI), static_cast<double>(frame.firstJ)},
                  {frame.lastI + 1.0, frame.lastJ + 1.0}};
  const double corners[] = {line.w1 * cells.low.x + line.w2 * cells.low.y,
                            line.w1 * cells.high.x + line.w2 * cells.low.y,
                            line.w1 * cells.low.x + line.w2 * cells.high.y,
                            line.w1 * cells.high.x + line.w2 * cells.high.y};
  const double low = *std::min_element(std::begin(corners), std::end(corners));
  const double high = *std::max_element(std::begin(corners), std::end(corners));
  const double norm2 = line.w1 * line.w1 + line.w2 * line.w2;
  const CellPoint along{static_cast<double>(-line.w2), static_cast<double>(line.w1)};
  const Box picture = PictureBox(frame);
  const Box band = BandBox(frame);
  for (double k = std::ceil(low - line.c); k <= high - line.c; ++k) {
    const CellPoint p{(line.c + k) * line.w1 / norm2, (line.c + k) * line.w2 / norm2};
    double from = -INFINITY;
    double to = INFINITY;
    if (!Clip(p, along, cells, from, to)) {
      continue;
    }
    const CellPoint a = FramePoint(frame, CellPoint{p.x + from * along.x, p.y + from * along.y});
    const CellPoint b = FramePoint(frame, CellPoint{p.x + to * along.x, p.y + to * along.y});
    const CellPoint ab{b.x - a.x, b.y - a.y};
    double start = 0;
    double end = 1;
    if (!Clip(a, ab, picture, start, end)) {
      continue;
    }
    const ElementSegment segment{{a.x + start * ab.x, a.y + start * ab.y},
                                 {a.x + end * ab.x, a.y + end * ab.y}};
    if (!SegmentMeets(segment, band)) {
      continue;
    }
    if (mirror) {
      shapes.mirrors.push_back(segment);
    } else if (frame.anchoredDashes) {
      shapes.glides.push_back(AnchoredGlide(frame, line, k, segment, from + start * (to - from)));
    } else {
      shapes.glides.push_back(
          {segment, static_cast<double>((DashLength + DashGap) * frame.scale), 0});
    }
  }
}

// Each centre of the range's cells, and those on its far edges, that lies in
// the box; the cells of within are those near it.
void AddCentres(const ElementFrame& range, const ElementFrame& within, const Box& box,
                const std::vector<RotationCentre>& centres, ElementShapes& shapes) {
  for (long i = within.firstI; i <= within.lastI + 1; ++i) {
    for (long j = within.firstJ; j <= within.lastJ + 1; ++j) {
      for (const RotationCentre& centre : centres) {
        const CellPoint u{i + centre.at.x, j + centre.at.y};
        if (u.x > range.lastI + 1 || u.y > range.lastJ + 1) {
          continue;
        }
        const CellPoint s = FramePoint(range, u);
        if (Inside(s, box)) {
          shapes.centres.push_back({centre.order, s});
        }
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

int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

void ScreenLine(const ElementSegment& segment) {
  Line(Nearest(segment.from.x), Nearest(segment.from.y), Nearest(segment.to.x),
       Nearest(segment.to.y));
}

void DrawSegments(const std::vector<ElementSegment>& segments) {
  for (const ElementSegment& segment : segments) {
    ScreenLine(segment);
  }
}

// The shapes in the viewport in force, centres ringed in ringColour.
void DrawElementShapes(const ElementShapes& shapes, int ringColour) {
  SetWriteMode(CopyPut);
  SetColor(shapes.colour);
  SetLineThickness(ElementLineWidth);
  for (const GlideLine& glide : shapes.glides) {
    DrawSegments(GlideDashes(glide));
  }
  DrawSegments(shapes.mirrors);
  SetLineThickness(1);
  for (const ElementSymbol& centre : shapes.centres) {
    PutCentreSymbol(centre.order, Nearest(centre.at.x), Nearest(centre.at.y), shapes.colour,
                    ringColour);
  }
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

// The inner radius of a polygon symbol and the direction of its first edge's normal.
double PolygonInner(int order) { return order == 3 ? 3.5 : order == 4 ? 5.0 : 6.0; }
double PolygonFirstNormal(int order) { return order == 4 ? 0 : Pi / 2; }

}  // namespace

bool InSymbol(int order, double dx, double dy, double grow) {
  if (order == 2) {
    const double rx = 6 + grow;
    const double ry = 3.5 + grow;
    return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1;
  }
  // A regular polygon: inside every edge, the edges' normals turning from the
  // first one (straight down for the triangle's base).
  const double inner = PolygonInner(order) + grow;
  for (int k = 0; k < order; ++k) {
    const double angle = PolygonFirstNormal(order) + 2 * Pi * k / order;
    if (dx * std::cos(angle) + dy * std::sin(angle) > inner) {
      return false;
    }
  }
  return true;
}

std::vector<CellPoint> SymbolOutline(int order, double grow) {
  if (order == 2) {
    return {{6 + grow, 3.5 + grow}};
  }
  // Each corner lies between two edges' normals.
  const double corner = (PolygonInner(order) + grow) / std::cos(Pi / order);
  std::vector<CellPoint> corners;
  for (int k = 0; k < order; ++k) {
    const double angle = PolygonFirstNormal(order) + 2 * Pi * (k + 0.5) / order;
    corners.push_back({corner * std::cos(angle), corner * std::sin(angle)});
  }
  return corners;
}

bool ClipSegment(CellPoint p, CellPoint d, CellPoint low, CellPoint high, double& from,
                 double& to) {
  return Clip(p, d, Box{low, high}, from, to);
}

bool WindowElementFrame(ElementFrame& frame) {
  if (LatticeIsDegenerate()) {
    return false;
  }
  const Matrix2 l = LatticeMatrix();
  const long double factor = State.Render.GridFactor;
  const RenderSettings& r = State.Render;
  frame = ElementFrame{factor * l.m11, factor * l.m12, factor * l.m21, factor * l.m22,
                       {0, 0},         WindowMaxX,     WindowMaxY,     r.CellLeft,
                       r.CellRight,    r.CellTop,      r.CellBottom,   1,
                       MaxElementCells};
  frame.anchoredDashes = true;
  return true;
}

bool FindElementShapes(const SymmetryAnalysis& analysis, const ElementFrame& frame,
                       ElementShapes& shapes) {
  shapes = ElementShapes{};
  ElementFrame near = frame;
  if (!analysis.isGroup || !NarrowTo(PictureBox(near), near) || CellCount(near) > near.maxCells) {
    return false;
  }
  shapes.colour = ElementColour();
  for (const SymmetryLine& line : analysis.glides) {
    AddLines(near, line, false, shapes);
  }
  for (const SymmetryLine& line : analysis.mirrors) {
    AddLines(near, line, true, shapes);
  }
  const Box band = BandBox(near);
  ElementFrame within = near;
  if (NarrowTo(band, within)) {
    AddCentres(near, within, band, analysis.centres, shapes);
  }
  return true;
}

std::string TooManyElementCells(const ElementFrame& frame) {
  ElementFrame near = frame;
  if (!NarrowTo(PictureBox(near), near) || CellCount(near) <= near.maxCells) {
    return "";
  }
  return std::to_string(CellCount(near)) + " cells reach the picture, more than the " +
         std::to_string(near.maxCells) + " at which the symbols would hide the pattern";
}

std::vector<ElementSegment> GlideDashes(const GlideLine& glide) {
  const CellPoint from = glide.line.from;
  const CellPoint to = glide.line.to;
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  std::vector<ElementSegment> dashes;
  if (length < 1) {
    return dashes;
  }
  const double dash = glide.period * DashLength / (DashLength + DashGap);
  for (double at = -glide.phase * glide.period; at < length; at += glide.period) {
    const double start = std::max(at, 0.0);
    const double end = std::min(at + dash, length);
    if (start < end) {
      dashes.push_back(
          {{from.x + (to.x - from.x) * start / length, from.y + (to.y - from.y) * start / length},
           {from.x + (to.x - from.x) * end / length, from.y + (to.y - from.y) * end / length}});
    }
  }
  return dashes;
}

CellPoint FramePoint(const ElementFrame& frame, CellPoint u) {
  return {static_cast<double>(frame.m11 * u.x + frame.m12 * u.y + frame.origin.x),
          static_cast<double>(frame.m21 * u.x + frame.m22 * u.y + frame.origin.y)};
}

std::string DrawSymmetryElements(const SymmetryAnalysis& analysis) {
  ElementFrame frame{};
  if (!WindowElementFrame(frame)) {
    return "";
  }
  ElementShapes shapes;
  if (!FindElementShapes(analysis, frame, shapes)) {
    return analysis.isGroup ? TooManyElementCells(frame) : "";
  }
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  DrawElementShapes(shapes, State.PaperColour);
  SetViewport(0, 0, GetMaxX(), GetMaxY());
  return "";
}

void PutCentreSymbol(int order, int x, int y, int colour, int ringColour) {
  PutSymbol(order, x, y, SymbolRing, ringColour);
  PutSymbol(order, x, y, 0, colour);
}
