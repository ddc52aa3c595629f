// The group information's diagram. The elements are found as the pattern's
// are (the same lines and centres over the diagram's cells), then drawn for a
// small picture that must be read (diagramlines).
#include "screen/groupdiagram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/elementsdraw.h"
#include "engine/reach.h"
#include "engine/transforms.h"
#include "platform/graphics.h"
#include "screen/diagramlines.h"
#include "toolkit/panels.h"

namespace {

constexpr int Black = 0;
constexpr int Cyan = 3;
constexpr int White = 15;
constexpr int CharWidth = 8;

// The cells sit this far inside the box, leaving room for the symbols on
// their edges and the axis names beyond them.
constexpr int CellMargin = 24;
// The ring of a centring point: around a 2-fold symbol and clear of it.
constexpr double CentringRadius = 9.5;
constexpr double CentringWidth = 1.8;

int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

CellPoint Unit(CellPoint p) {
  const double length = std::hypot(p.x, p.y);
  return {p.x / length, p.y / length};
}

// The distance from a point to a character's box whose middle lies the
// distance away along the unit direction.
double DistanceToBox(CellPoint direction, double distance) {
  const double half = CharWidth / 2.0;
  return std::hypot(std::max(std::fabs(distance * direction.x) - half, 0.0),
                    std::max(std::fabs(distance * direction.y) - half, 0.0));
}

// A one-character name beside a point, away from it in the direction, as
// near as keeps it clear of a symbol there.
void PutLabel(CellPoint at, CellPoint away, const std::string& text) {
  const CellPoint d = Unit(away);
  double distance = DiagramClearance;
  while (DistanceToBox(d, distance) < DiagramClearance) {
    distance += 0.5;
  }
  PutText(Nearest(at.x + distance * d.x) - CharWidth / 2,
          Nearest(at.y + distance * d.y) - CharWidth / 2, Cyan, text);
}

// The 2 x 2 cells of the entry's lattice as the pattern shows them, scaled
// to fill the box; false for a lattice that spans no cells.
bool FitCells(const LatticeParams& lattice, const DiagramBox& box, ElementFrame& canvas) {
  const Matrix2 l = LatticeMatrixOf(lattice);
  const double xs[] = {0, 2.0 * l.m11, 2.0 * l.m12, 2.0 * (l.m11 + l.m12)};
  const double ys[] = {0, 2.0 * l.m21, 2.0 * l.m22, 2.0 * (l.m21 + l.m22)};
  const auto [xLow, xHigh] = std::minmax_element(std::begin(xs), std::end(xs));
  const auto [yLow, yHigh] = std::minmax_element(std::begin(ys), std::end(ys));
  const double scale = std::min((box.width - 2.0 * CellMargin) / (*xHigh - *xLow),
                                (box.height - 2.0 * CellMargin) / (*yHigh - *yLow));
  if (!std::isfinite(scale) || !(std::fabs(l.m11 * l.m22 - l.m12 * l.m21) > 0)) {
    return false;
  }
  const double middle = box.left + box.width / 2.0;
  const double centre = box.top + box.height / 2.0;
  canvas.m11 = scale * l.m11;
  canvas.m12 = scale * l.m12;
  canvas.m21 = scale * l.m21;
  canvas.m22 = scale * l.m22;
  canvas.origin = {middle - scale * (*xLow + *xHigh) / 2, centre - scale * (*yLow + *yHigh) / 2};
  canvas.maxX = WindowMaxX;
  canvas.maxY = WindowMaxY;
  canvas.firstI = canvas.firstJ = 0;
  canvas.lastI = canvas.lastJ = 1;
  canvas.scale = 1;
  canvas.maxCells = 4;
  return true;
}

void ThinLine(CellPoint a, CellPoint b) {
  Line(Nearest(a.x), Nearest(a.y), Nearest(b.x), Nearest(b.y));
}

// The cells' edges, and the origin and the two axes named where they leave the cells.
void DrawCells(const ElementFrame& canvas) {
  SetLineThickness(1);
  SetColor(Cyan);
  for (double k = 0; k <= 2; ++k) {
    ThinLine(FramePoint(canvas, {k, 0}), FramePoint(canvas, {k, 2}));
    ThinLine(FramePoint(canvas, {0, k}), FramePoint(canvas, {2, k}));
  }
  const CellPoint origin = FramePoint(canvas, {0, 0});
  const CellPoint first{static_cast<double>(canvas.m11), static_cast<double>(canvas.m21)};
  const CellPoint second{static_cast<double>(canvas.m12), static_cast<double>(canvas.m22)};
  PutLabel(origin, {-first.x - second.x, -first.y - second.y}, "0");
  PutLabel(FramePoint(canvas, {2, 0}), first, "x");
  PutLabel(FramePoint(canvas, {0, 2}), second, "y");
}

// The elements as the pattern's over the canvas's cells, with the glide
// lines whole rather than in dashes.
bool FindShapes(const SymmetryAnalysis& analysis, const ElementFrame& canvas, ElementShapes& shapes,
                std::vector<ElementSegment>& glides) {
  SymmetryAnalysis glideLines;
  glideLines.isGroup = true;
  glideLines.mirrors = analysis.glides;
  ElementShapes whole;
  if (!FindElementShapes(analysis, canvas, shapes) ||
      !FindElementShapes(glideLines, canvas, whole)) {
    return false;
  }
  glides = whole.mirrors;
  return true;
}

void DrawElements(const SymmetryAnalysis& analysis, const ElementFrame& canvas) {
  ElementShapes shapes;
  std::vector<ElementSegment> glides;
  if (!FindShapes(analysis, canvas, shapes, glides)) {
    return;
  }
  SetWriteMode(CopyPut);
  SetColor(Black);
  for (const ElementSegment& glide : glides) {
    DrawGlideDashes(glide, shapes);
  }
  for (const ElementSegment& mirror : shapes.mirrors) {
    DrawWideLine(mirror.from, mirror.to);
  }
  for (const ElementSymbol& centre : shapes.centres) {
    PutCentreSymbol(centre.order, Nearest(centre.at.x), Nearest(centre.at.y), Black, White);
  }
}

// The points the centrings take the cells' corners to, within the 2 x 2 cells.
void DrawCentrings(const SymmetryAnalysis& analysis, const ElementFrame& canvas) {
  for (const CellPoint& centring : analysis.centrings) {
    for (int i = 0; i <= 2; ++i) {
      for (int j = 0; j <= 2; ++j) {
        const CellPoint u{i + centring.x, j + centring.y};
        if (u.x <= 2 && u.y <= 2) {
          const CellPoint at = FramePoint(canvas, u);
          PutCentringMark(Nearest(at.x), Nearest(at.y), Cyan);
        }
      }
    }
  }
}

}  // namespace

bool DrawGroupDiagram(const SymmetryAnalysis& analysis, const DiagramBox& box) {
  ElementFrame canvas{};
  if (!analysis.isGroup || !FitCells(analysis.lattice, box, canvas)) {
    return false;
  }
  DrawCells(canvas);
  DrawElements(analysis, canvas);
  DrawCentrings(analysis, canvas);
  SetLineThickness(1);
  return true;
}

void PutLineSample(int left, int right, int y, bool mirror, int colour) {
  SetColor(colour);
  const ElementSegment line{{static_cast<double>(left), static_cast<double>(y)},
                            {static_cast<double>(right), static_cast<double>(y)}};
  if (mirror) {
    DrawWideLine(line.from, line.to);
  } else {
    DrawGlideDashes(line, ElementShapes{});
  }
  SetLineThickness(1);
}

void PutCentringMark(int x, int y, int colour) {
  const int reach = static_cast<int>(std::ceil(CentringRadius + CentringWidth));
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      if (std::fabs(std::hypot(dx, dy) - CentringRadius) <= CentringWidth / 2) {
        PutPixel(x + dx, y + dy, colour);
      }
    }
  }
}
