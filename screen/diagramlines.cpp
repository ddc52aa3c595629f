// The diagram's lines. A wide line is drawn row by row as the pixels whose
// middles its band covers, so a slanting line is as heavy as an upright one.
// A glide line is cut where it passes a rotation centre, and where it
// crosses a mirror when the pieces still hold a dash each; each stretch is
// dashed evenly from its middle, so that no stub of a dash touches a symbol.
#include "screen/diagramlines.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/graphics.h"

namespace {

// Narrows low..high to the s with k s + c in from..to.
void Narrow(double k, double c, double from, double to, double& low, double& high) {
  if (k == 0) {
    if (c < from || c > to) {
      low = 1;
      high = 0;
    }
    return;
  }
  const double a = (from - c) / k;
  const double b = (to - c) / k;
  low = std::max(low, std::min(a, b));
  high = std::min(high, std::max(a, b));
}

// A line of the width across its direction, row by row in the colour in
// force: in each row, the pixels whose middles the band of the line covers,
// the band running half a pixel past each end (the segment's ends taken to
// whole pixels), a span that ends on a half pixel taken as it starts. Upright
// and level lines come out as the thick lines of the graphics library, and a
// diagonal one four pixels a row rather than the library's three.
void WideLine(CellPoint from, CellPoint to, double width) {
  const CellPoint a{std::nearbyint(from.x), std::nearbyint(from.y)};
  const CellPoint b{std::nearbyint(to.x), std::nearbyint(to.y)};
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const CellPoint u =
      length > 0 ? CellPoint{(b.x - a.x) / length, (b.y - a.y) / length} : CellPoint{1, 0};
  const double half = width / 2;
  SetLineThickness(1);
  const int top = static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1));
  const int bottom = static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1));
  for (int y = top; y <= bottom; ++y) {
    // Along the line from half a pixel before it to half a pixel after it,
    // across it within half the width; s is the pixel's x less the start's.
    double low = -INFINITY;
    double high = INFINITY;
    Narrow(u.x, (y - a.y) * u.y, -0.5, length + 0.5, low, high);
    Narrow(u.y, -(y - a.y) * u.x, -half, half, low, high);
    const int left = static_cast<int>(std::floor(a.x + low + 0.5));
    const int right = static_cast<int>(std::floor(a.x + high + 0.5)) - 1;
    if (low <= high && left <= right) {
      Line(left, y, right, y);
    }
  }
}

using Stretch = std::pair<double, double>;  // from the line's start, first to second
constexpr Stretch NoStretch{INFINITY, -INFINITY};

// The stretch of positions along the line where a dash would come nearer the
// centre's symbol than the air allows; none when the line passes it by.
Stretch Blocked(const ElementSegment& line, const ElementSymbol& centre) {
  const double length = std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
  const CellPoint u{(line.to.x - line.from.x) / length, (line.to.y - line.from.y) / length};
  const CellPoint n{-u.y, u.x};
  const CellPoint c{centre.at.x - line.from.x, centre.at.y - line.from.y};
  const double along = c.x * u.x + c.y * u.y;
  const double across = c.x * n.x + c.y * n.y;
  const double half = ElementLineWidth / 2.0;
  Stretch blocked = NoStretch;
  for (double s = -DiagramClearance; s <= DiagramClearance; s += 0.25) {
    for (const double w : {-half, -half / 2, 0.0, half / 2, half}) {
      const double off = w - across;
      if (InSymbol(centre.order, s * u.x + off * n.x, s * u.y + off * n.y,
                   SymbolRing + DiagramAir)) {
        blocked = {std::min(blocked.first, along + s), std::max(blocked.second, along + s)};
      }
    }
  }
  return blocked;
}

// The stretch of positions along the line where a dash would come nearer
// the mirror than the air allows, where the two cross; none where they do not.
Stretch Crossing(const ElementSegment& line, const ElementSegment& mirror) {
  const double length = std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
  const double mirrorLength = std::hypot(mirror.to.x - mirror.from.x, mirror.to.y - mirror.from.y);
  const CellPoint u{(line.to.x - line.from.x) / length, (line.to.y - line.from.y) / length};
  const CellPoint m{(mirror.to.x - mirror.from.x) / mirrorLength,
                    (mirror.to.y - mirror.from.y) / mirrorLength};
  const double k = u.x * m.y - u.y * m.x;  // the sine of the angle between them
  if (std::fabs(k) < 1e-6) {
    return NoStretch;
  }
  // Where the line meets the mirror, along each of them.
  const CellPoint d{mirror.from.x - line.from.x, mirror.from.y - line.from.y};
  const double at = (d.x * m.y - d.y * m.x) / k;
  const double onMirror = (d.x * u.y - d.y * u.x) / k;
  if (onMirror < -DiagramClearance || onMirror > mirrorLength + DiagramClearance) {
    return NoStretch;
  }
  const double half = ElementLineWidth / 2.0;
  const double reach = (2 * half + DiagramAir) / std::fabs(k) +
                       half * std::fabs(u.x * m.x + u.y * m.y) / std::fabs(k);
  return {at - reach, at + reach};
}

// What is left of the stretch from..to without the blocked stretches.
std::vector<Stretch> Without(double from, double to, std::vector<Stretch> blocked) {
  std::sort(blocked.begin(), blocked.end());
  std::vector<Stretch> clear;
  for (const auto& [start, end] : blocked) {
    if (start >= to) {
      break;
    }
    if (start > from) {
      clear.push_back({from, start});
    }
    from = std::max(from, end);
  }
  if (from < to) {
    clear.push_back({from, to});
  }
  return clear;
}

// The stretches of the segment, from its start, that keep clear of every
// rotation centre; each also cut where the line crosses a mirror, when every
// piece still holds a dash (else the dashes cross the mirror).
std::vector<Stretch> ClearStretches(const ElementSegment& line, const ElementShapes& shapes) {
  std::vector<Stretch> aroundCentres;
  for (const ElementSymbol& centre : shapes.centres) {
    aroundCentres.push_back(Blocked(line, centre));
  }
  std::vector<Stretch> crossings;
  for (const ElementSegment& mirror : shapes.mirrors) {
    crossings.push_back(Crossing(line, mirror));
  }
  const double length = std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
  std::vector<Stretch> clear;
  for (const auto& [from, to] : Without(0, length, aroundCentres)) {
    const std::vector<Stretch> pieces = Without(from, to, crossings);
    const auto holdsADash = [](const Stretch& piece) {
      return piece.second - piece.first >= DashLength;
    };
    if (std::all_of(pieces.begin(), pieces.end(), holdsADash)) {
      clear.insert(clear.end(), pieces.begin(), pieces.end());
    } else {
      clear.push_back({from, to});
    }
  }
  return clear;
}

// As many dashes as the stretch holds, the gaps between them as drawn
// elsewhere and what is left over shared equally by its two ends.
void PutDashes(const ElementSegment& line, double from, double to) {
  const double length = std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
  const int count = static_cast<int>((to - from + DashGap) / (DashLength + DashGap));
  const double start = from + (to - from - count * (DashLength + DashGap) + DashGap) / 2;
  const auto point = [&](double s) {
    return CellPoint{line.from.x + (line.to.x - line.from.x) * s / length,
                     line.from.y + (line.to.y - line.from.y) * s / length};
  };
  for (int k = 0; k < count; ++k) {
    const double at = start + k * (DashLength + DashGap);
    WideLine(point(at), point(at + DashLength), ElementLineWidth);
  }
}

}  // namespace

void DrawWideLine(CellPoint from, CellPoint to) { WideLine(from, to, ElementLineWidth); }

void DrawGlideDashes(const ElementSegment& glide, const ElementShapes& shapes) {
  for (const auto& [from, to] : ClearStretches(glide, shapes)) {
    PutDashes(glide, from, to);
  }
  SetLineThickness(1);
}
