// The cells that can reach the pattern window: per footprint the rows that
// meet the window's height, the columns that may meet its width over those
// rows, and per column the rows that do, each found by bisection.
#include "engine/reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Largest = std::numeric_limits<double>::max();
constexpr double Infinity = std::numeric_limits<double>::infinity();

constexpr CellSpan NoCells{0, -1};

bool IsEmpty(CellSpan span) { return span.last < span.first; }

bool Contains(CellSpan span, int n) { return n >= span.first && n <= span.last; }

// What a cell covers along one axis.
struct Extent {
  double low;
  double high;
};

Extent Hull(Extent a, Extent b) { return {std::min(a.low, b.low), std::max(a.high, b.high)}; }

struct Box {
  Extent x;
  Extent y;
};

// The box a footprint covers at cell (i, j), from the very cell positions the
// renderer computes. A position lost to an overflow times a grid factor of 0
// (NaN) is taken as 0, where all the others lie: the positions stay in order
// for the bisection, and that cell draws nothing when it is visited.
Box BoxAt(const Matrix2& lattice, const Footprint& parts, int i, int j) {
  Box box{{Infinity, -Infinity}, {Infinity, -Infinity}};
  for (const ReachPart& part : parts) {
    const Vec2 s = CellToScreenWith(
        lattice, Vec2{static_cast<float>(static_cast<long double>(i) + part.offset.v1),
                      static_cast<float>(static_cast<long double>(j) + part.offset.v2)});
    const double x = std::isnan(s.v1) ? 0.0 : s.v1;
    const double y = std::isnan(s.v2) ? 0.0 : s.v2;
    box.x = Hull(box.x, Extent{part.minX + x, part.maxX + x});
    box.y = Hull(box.y, Extent{part.minY + y, part.maxY + y});
  }
  return box;
}

// The part of the span where the test holds, for a test that holds on a
// prefix or a suffix of it (it follows a value that only grows or only
// shrinks along the span).
template <typename Test>
CellSpan Where(CellSpan span, Test holds) {
  if (IsEmpty(span)) {
    return span;
  }
  const bool atFirst = holds(span.first);
  if (atFirst == holds(span.last)) {
    return atFirst ? span : NoCells;
  }
  // Bisect between a cell like the first and one like the last.
  int like = span.first;
  int unlike = span.last;
  while (unlike - like > 1) {
    const int middle = like + (unlike - like) / 2;
    (holds(middle) == atFirst ? like : unlike) = middle;
  }
  return atFirst ? CellSpan{span.first, like} : CellSpan{unlike, span.last};
}

// The part of the span whose extent meets 0..limit.
template <typename ExtentOf>
CellSpan Meeting(CellSpan span, int limit, ExtentOf extentOf) {
  span = Where(span, [&](int n) { return extentOf(n).high > -1.0; });
  return Where(span, [&](int n) { return extentOf(n).low < limit + 1.0; });
}

// Infinite sides are taken as the largest doubles: every test comes out as
// before at any position, and a side and a position infinite in opposite
// ways no longer make a NaN of the box.
Footprint CoveringParts(const Footprint& parts) {
  Footprint covering;
  for (ReachPart part : parts) {
    if (part.minX <= part.maxX && part.minY <= part.maxY) {
      part.minX = std::clamp(part.minX, -Largest, Largest);
      part.maxX = std::clamp(part.maxX, -Largest, Largest);
      part.minY = std::clamp(part.minY, -Largest, Largest);
      part.maxY = std::clamp(part.maxY, -Largest, Largest);
      covering.push_back(part);
    }
  }
  return covering;
}

// A grid factor, lattice or offset that is not finite puts every cell at an
// infinite or NaN position, which never reaches the window. Otherwise no
// position is NaN, except for an overflow times a grid factor of 0.
bool PositionsCanBeFinite(const Matrix2& lattice, const Footprint& parts) {
  bool finite = std::isfinite(State.Render.GridFactor) && std::isfinite(lattice.m11) &&
                std::isfinite(lattice.m12) && std::isfinite(lattice.m22);
  for (const ReachPart& part : parts) {
    finite = finite && std::isfinite(part.offset.v1) && std::isfinite(part.offset.v2);
  }
  return finite;
}

FootprintReach Reach(const Matrix2& lattice, const Footprint& footprint) {
  const RenderSettings& range = State.Render;
  FootprintReach reach{CoveringParts(footprint), NoCells, NoCells};
  if (reach.parts.empty() || !PositionsCanBeFinite(lattice, reach.parts)) {
    return reach;
  }
  const Footprint& parts = reach.parts;
  // A cell's height on the screen does not depend on its column.
  reach.rows = Meeting(CellSpan{range.CellTop, range.CellBottom}, WindowMaxY,
                       [&](int j) { return BoxAt(lattice, parts, range.CellLeft, j).y; });
  if (IsEmpty(reach.rows)) {
    return reach;
  }
  // Along those rows a column covers no more than the cells at their ends do.
  reach.columns = Meeting(CellSpan{range.CellLeft, range.CellRight}, WindowMaxX, [&](int i) {
    return Hull(BoxAt(lattice, parts, i, reach.rows.first).x,
                BoxAt(lattice, parts, i, reach.rows.last).x);
  });
  return reach;
}

// The rows of one column where the footprint meets the window.
CellSpan RowsInColumn(const Matrix2& lattice, const FootprintReach& footprint, int column) {
  return Meeting(footprint.rows, WindowMaxX,
                 [&](int j) { return BoxAt(lattice, footprint.parts, column, j).x; });
}

}  // namespace

WindowReach FindWindowReach(const Matrix2& lattice, const std::vector<Footprint>& footprints) {
  WindowReach reach{lattice, {}};
  for (const Footprint& footprint : footprints) {
    reach.footprints.push_back(Reach(lattice, footprint));
  }
  return reach;
}

CellSpan ReachedColumns(const WindowReach& reach) {
  CellSpan columns = NoCells;
  for (const FootprintReach& footprint : reach.footprints) {
    if (IsEmpty(footprint.columns)) {
      continue;
    }
    columns = IsEmpty(columns) ? footprint.columns
                               : CellSpan{std::min(columns.first, footprint.columns.first),
                                          std::max(columns.last, footprint.columns.last)};
  }
  return columns;
}

std::vector<CellSpan> ReachedRows(const WindowReach& reach, int column) {
  std::vector<CellSpan> spans;
  for (const FootprintReach& footprint : reach.footprints) {
    if (!Contains(footprint.columns, column)) {
      continue;
    }
    const CellSpan rows = RowsInColumn(reach.lattice, footprint, column);
    if (!IsEmpty(rows)) {
      spans.push_back(rows);
    }
  }
  std::sort(spans.begin(), spans.end(), [](CellSpan a, CellSpan b) { return a.first < b.first; });
  std::vector<CellSpan> merged;
  for (const CellSpan& span : spans) {
    if (!merged.empty() && span.first <= merged.back().last + 1) {
      merged.back().last = std::max(merged.back().last, span.last);
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

ReachSweep::ReachSweep(const WindowReach& reach) : reach_(reach) {
  for (size_t f = 0; f < reach.footprints.size(); ++f) {
    if (!IsEmpty(reach.footprints[f].columns)) {
      byFirstColumn_.push_back(f);
    }
  }
  std::stable_sort(byFirstColumn_.begin(), byFirstColumn_.end(), [&](size_t a, size_t b) {
    return reach.footprints[a].columns.first < reach.footprints[b].columns.first;
  });
}

bool ReachSweep::Next(int& column, int& row) {
  while (!started_ || !NextRow(row)) {
    if (!NextColumn()) {
      return false;
    }
  }
  column = static_cast<int>(column_);
  return true;
}

// Moves to the next column that some footprint may meet and finds its rows
// per footprint; false when there is none.
bool ReachSweep::NextColumn() {
  long long next = started_ ? column_ + 1 : std::numeric_limits<long long>::min();
  const auto ended = [&](size_t f) { return reach_.footprints[f].columns.last < next; };
  active_.erase(std::remove_if(active_.begin(), active_.end(), ended), active_.end());
  if (active_.empty()) {
    if (pending_ == byFirstColumn_.size()) {
      return false;
    }
    next = std::max<long long>(next, reach_.footprints[byFirstColumn_[pending_]].columns.first);
  }
  for (; pending_ < byFirstColumn_.size() &&
         reach_.footprints[byFirstColumn_[pending_]].columns.first <= next;
       ++pending_) {
    active_.push_back(byFirstColumn_[pending_]);
  }
  column_ = next;
  started_ = true;
  spans_.clear();
  for (const size_t f : active_) {
    const CellSpan rows =
        RowsInColumn(reach_.lattice, reach_.footprints[f], static_cast<int>(next));
    if (!IsEmpty(rows)) {
      spans_.push_back(RowSpan{rows.first, rows.last, f});
    }
  }
  std::sort(spans_.begin(), spans_.end(),
            [](const RowSpan& a, const RowSpan& b) { return a.first < b.first; });
  nextSpan_ = 0;
  live_.clear();
  row_ = spans_.empty() ? 0 : spans_.front().first;
  return true;
}

// The next row of the column that some footprint meets, with the footprints
// that meet it; false when the column has no more.
bool ReachSweep::NextRow(int& row) {
  for (;;) {
    const auto ended = [&](const RowSpan& span) { return span.last < row_; };
    live_.erase(std::remove_if(live_.begin(), live_.end(), ended), live_.end());
    for (; nextSpan_ < spans_.size() && spans_[nextSpan_].first <= row_; ++nextSpan_) {
      const RowSpan& span = spans_[nextSpan_];
      const auto place = std::lower_bound(
          live_.begin(), live_.end(), span,
          [](const RowSpan& a, const RowSpan& b) { return a.footprint < b.footprint; });
      live_.insert(place, span);
    }
    if (!live_.empty()) {
      break;
    }
    if (nextSpan_ == spans_.size()) {
      return false;
    }
    row_ = spans_[nextSpan_].first;  // over rows that no footprint meets
  }
  meeting_.clear();
  for (const RowSpan& span : live_) {
    meeting_.push_back(span.footprint);
  }
  row = static_cast<int>(row_++);
  return true;
}
