// Peaks, candidate bases and their refinement. A candidate basis is judged by
// the autocorrelation at its lattice points: a lattice finer than the true
// one has points where the picture does not agree with itself, a coarser one
// has fewer cells. The smallest cell among the strongest candidates wins.
#include "recognition/lattice.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double MinLength = 4;       // pixels: no finer repeat can be analysed
constexpr float MinPeak = 0.15f;      // a peak weaker than this is noise
constexpr double StrongShare = 0.5;   // peaks kept: at least this share of the strongest
constexpr size_t MaxCandidates = 24;  // the shortest strong peaks paired up
constexpr int JudgedReach = 4;        // lattice points n t1 + m t2, |n|, |m| <= this
constexpr double NearBest = 0.93;     // candidates this close to the best are equal
constexpr double MinStrength = 0.3;   // below: no repeat
constexpr double RefineRadius = 2.5;  // pixels around a predicted lattice point

double Dot(PixelVector a, PixelVector b) { return a.x * b.x + a.y * b.y; }
double Cross(PixelVector a, PixelVector b) { return a.x * b.y - a.y * b.x; }
double Length(PixelVector a) { return std::hypot(a.x, a.y); }

struct Peak {
  PixelVector at;
  float value;
};

bool IsLocalMaximum(const Autocorrelation& a, int dx, int dy) {
  const float v = a.At(dx, dy);
  for (int ey = -1; ey <= 1; ++ey) {
    for (int ex = -1; ex <= 1; ++ex) {
      if ((ex != 0 || ey != 0) && a.Holds(dx + ex, dy + ey)) {
        const float w = a.At(dx + ex, dy + ey);
        // Ties go to the first in scan order.
        if (w > v || (w == v && (ey < 0 || (ey == 0 && ex < 0)))) {
          return false;
        }
      }
    }
  }
  return true;
}

// The offset of a parabola's top through three values, in -0.5..0.5.
double ParabolaTop(double before, double at, double after) {
  const double bend = before - 2 * at + after;
  return bend < 0 ? std::clamp(0.5 * (before - after) / bend, -0.5, 0.5) : 0.0;
}

PixelVector SubPixel(const Autocorrelation& a, int dx, int dy) {
  PixelVector at{static_cast<double>(dx), static_cast<double>(dy)};
  if (a.Holds(dx - 1, dy) && a.Holds(dx + 1, dy)) {
    at.x += ParabolaTop(a.At(dx - 1, dy), a.At(dx, dy), a.At(dx + 1, dy));
  }
  if (a.Holds(dx, dy - 1) && a.Holds(dx, dy + 1)) {
    at.y += ParabolaTop(a.At(dx, dy - 1), a.At(dx, dy), a.At(dx, dy + 1));
  }
  return at;
}

// Whether the autocorrelation dips between the origin and the shift, so that
// the peak is not a bump on the flank of the central one.
bool DipsBefore(const Autocorrelation& a, int dx, int dy, float value) {
  const int steps = static_cast<int>(std::ceil(std::hypot(dx, dy)));
  float lowest = value;
  for (int s = 1; s < steps; ++s) {
    lowest = std::min(lowest, a.At(static_cast<int>(std::lround(dx * s / double(steps))),
                                   static_cast<int>(std::lround(dy * s / double(steps)))));
  }
  return lowest < value - 0.1f;
}

// The peaks of one half of the shifts (the other half mirrors them).
std::vector<Peak> FindPeaks(const Autocorrelation& a) {
  std::vector<Peak> peaks;
  for (int dy = 0; dy <= a.reachY; ++dy) {
    for (int dx = dy == 0 ? 1 : -a.reachX; dx <= a.reachX; ++dx) {
      const float v = a.At(dx, dy);
      if (v >= MinPeak && std::hypot(dx, dy) >= MinLength && IsLocalMaximum(a, dx, dy) &&
          DipsBefore(a, dx, dy, v)) {
        peaks.push_back({SubPixel(a, dx, dy), v});
      }
    }
  }
  return peaks;
}

// The highest value within a pixel of a point, or nothing outside the reach.
bool NearValue(const Autocorrelation& a, PixelVector p, float& value) {
  const int x = static_cast<int>(std::lround(p.x));
  const int y = static_cast<int>(std::lround(p.y));
  if (!a.Holds(x - 1, y - 1) || !a.Holds(x + 1, y + 1)) {
    return false;
  }
  value = -1;
  for (int ey = -1; ey <= 1; ++ey) {
    for (int ex = -1; ex <= 1; ++ex) {
      value = std::max(value, a.At(x + ex, y + ey));
    }
  }
  return true;
}

// The mean autocorrelation at the basis's lattice points near the origin.
double Judge(const Autocorrelation& a, PixelVector t1, PixelVector t2) {
  double sum = 0;
  int count = 0;
  for (int n = -JudgedReach; n <= JudgedReach; ++n) {
    for (int m = 0; m <= JudgedReach; ++m) {
      float v;
      if ((m > 0 || n > 0) && NearValue(a, {n * t1.x + m * t2.x, n * t1.y + m * t2.y}, v)) {
        sum += v;
        ++count;
      }
    }
  }
  return count > 0 ? sum / count : 0;
}

// The highest pixel near a predicted point, refined between pixels; false
// when it lies outside the reach.
bool ClimbTo(const Autocorrelation& a, PixelVector p, Peak& peak) {
  const int reach = static_cast<int>(std::ceil(RefineRadius));
  const int x0 = static_cast<int>(std::lround(p.x));
  const int y0 = static_cast<int>(std::lround(p.y));
  if (!a.Holds(x0 - reach - 1, y0 - reach - 1) || !a.Holds(x0 + reach + 1, y0 + reach + 1)) {
    return false;
  }
  int bx = x0, by = y0;
  for (int y = y0 - reach; y <= y0 + reach; ++y) {
    for (int x = x0 - reach; x <= x0 + reach; ++x) {
      if (a.At(x, y) > a.At(bx, by)) {
        bx = x;
        by = y;
      }
    }
  }
  peak = {SubPixel(a, bx, by), a.At(bx, by)};
  return true;
}

// Least squares of n t1 + m t2 = p over the lattice points with |n|, |m| up
// to reach, each found at its nearest peak and weighted by its height.
// Returns the mean height of the points used.
double Refine(const Autocorrelation& a, int reach, PixelVector& t1, PixelVector& t2) {
  double snn = 0, snm = 0, smm = 0, snx = 0, smx = 0, sny = 0, smy = 0, total = 0;
  int count = 0;
  for (int n = -reach; n <= reach; ++n) {
    for (int m = 0; m <= reach; ++m) {
      Peak peak;
      if ((m == 0 && n <= 0) || !ClimbTo(a, {n * t1.x + m * t2.x, n * t1.y + m * t2.y}, peak)) {
        continue;
      }
      total += peak.value;
      ++count;
      const double w = std::max(0.0f, peak.value);
      snn += w * n * n;
      snm += w * n * m;
      smm += w * m * m;
      snx += w * n * peak.at.x;
      smx += w * m * peak.at.x;
      sny += w * n * peak.at.y;
      smy += w * m * peak.at.y;
    }
  }
  const double det = snn * smm - snm * snm;
  if (count < 2 || !(std::fabs(det) > 1e-9)) {
    return count > 0 ? total / count : 0;
  }
  t1 = {(smm * snx - snm * smx) / det, (smm * sny - snm * smy) / det};
  t2 = {(snn * smx - snm * snx) / det, (snn * smy - snm * sny) / det};
  return total / count;
}

}  // namespace

void ReduceBasis(PixelVector& t1, PixelVector& t2) {
  for (int guard = 0; guard < 64; ++guard) {
    if (Dot(t2, t2) < Dot(t1, t1)) {
      std::swap(t1, t2);
    }
    const double mu = std::round(Dot(t1, t2) / Dot(t1, t1));
    if (mu == 0) {
      break;
    }
    t2 = {t2.x - mu * t1.x, t2.y - mu * t1.y};
  }
  if (Dot(t1, t2) < 0) {
    t2 = {-t2.x, -t2.y};
  }
}

FoundLattice FindLattice(const Autocorrelation& a) {
  FoundLattice lattice;
  lattice.why =
      "no repeat found: the picture does not agree with itself under any shift of "
      "less than half its size (it needs at least about 2 x 2 cells of its pattern)";
  std::vector<Peak> peaks = FindPeaks(a);
  if (peaks.empty()) {
    return lattice;
  }
  float best = 0;
  for (const Peak& p : peaks) {
    best = std::max(best, p.value);
  }
  peaks.erase(std::remove_if(peaks.begin(), peaks.end(),
                             [best](const Peak& p) { return p.value < StrongShare * best; }),
              peaks.end());
  std::sort(peaks.begin(), peaks.end(),
            [](const Peak& p, const Peak& q) { return Length(p.at) < Length(q.at); });
  peaks.resize(std::min(peaks.size(), MaxCandidates));
  struct Candidate {
    PixelVector t1, t2;
    double score, area;
  };
  std::vector<Candidate> candidates;
  for (size_t i = 0; i < peaks.size(); ++i) {
    for (size_t j = i + 1; j < peaks.size(); ++j) {
      PixelVector t1 = peaks[i].at, t2 = peaks[j].at;
      const double area = std::fabs(Cross(t1, t2));
      if (area < 0.1 * Length(t1) * Length(t2) || area < MinLength * MinLength) {
        continue;
      }
      ReduceBasis(t1, t2);
      candidates.push_back({t1, t2, Judge(a, t1, t2), area});
    }
  }
  double top = 0;
  for (const Candidate& c : candidates) {
    top = std::max(top, c.score);
  }
  const Candidate* chosen = nullptr;
  for (const Candidate& c : candidates) {
    if (c.score >= NearBest * top && (chosen == nullptr || c.area < chosen->area * 0.99)) {
      chosen = &c;
    }
  }
  if (chosen == nullptr || top < MinStrength) {
    return lattice;
  }
  lattice.t1 = chosen->t1;
  lattice.t2 = chosen->t2;
  for (const int reach : {2, 4, 8, 16, 1 << 12}) {
    lattice.strength = Refine(a, reach, lattice.t1, lattice.t2);
  }
  ReduceBasis(lattice.t1, lattice.t2);
  lattice.found = lattice.strength >= MinStrength;
  return lattice;
}
