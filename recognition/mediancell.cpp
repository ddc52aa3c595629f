// The median cell. Each sample point is looked up in every cell that holds
// it (up to MaxCells of them, spread over the picture), between pixels.
#include "recognition/mediancell.h"

#include <algorithm>
#include <cmath>

namespace {

// MaxCells caps the cells read for each sample point, so a colour's cell costs at most n * n * 400
// lookups. AgreementSamples is about how many pixel positions Agreement compares.
constexpr size_t MaxCells = 400;
constexpr int AgreementSamples = 40000;

// Lattice coordinates of a pixel point: the inverse of (t1 t2).
struct Inverse {
  // Gives lattice coordinates (i, j) = (a x + b y, c x + d y). Example: t1 = (10,0) and t2 =
  // (0,20) give a = 0.1 and d = 0.05, so pixel (30,40) is at (3, 2).
  double a, b, c, d;
};
Inverse InverseOf(const FoundLattice& l) {
  const double det = l.t1.x * l.t2.y - l.t2.x * l.t1.y;
  return {l.t2.y / det, -l.t2.x / det, -l.t1.y / det, l.t1.x / det};
}

// The whole-cell shifts (i, j) whose cells meet the picture, spread evenly
// over them when there are more than MaxCells.
std::vector<std::pair<int, int>> CellShifts(const GreyPicture& picture, const Inverse& inverse) {
  // The lattice coordinates of the four corners bound every cell that meets the picture. The loops
  // start one below the floor so that a cell that only partly covers the top or left edge is kept.
  double lowI = 1e300, highI = -1e300, lowJ = 1e300, highJ = -1e300;
  for (const double x : {0.0, picture.width - 1.0}) {
    for (const double y : {0.0, picture.height - 1.0}) {
      const double i = inverse.a * x + inverse.b * y;
      const double j = inverse.c * x + inverse.d * y;
      lowI = std::min(lowI, i);
      highI = std::max(highI, i);
      lowJ = std::min(lowJ, j);
      highJ = std::max(highJ, j);
    }
  }
  std::vector<std::pair<int, int>> all;
  for (int j = static_cast<int>(std::floor(lowJ)) - 1; j <= static_cast<int>(highJ); ++j) {
    for (int i = static_cast<int>(std::floor(lowI)) - 1; i <= static_cast<int>(highI); ++i) {
      all.emplace_back(i, j);
    }
  }
  // When there are too many cells, index k * size / MaxCells takes cells evenly through the
  // row-by-row list. With 1000 cells this picks 0, 2, 5, 7 and so on.
  if (all.size() <= MaxCells) {
    return all;
  }
  std::vector<std::pair<int, int>> some;
  for (size_t k = 0; k < MaxCells; ++k) {
    some.push_back(all[k * all.size() / MaxCells]);
  }
  return some;
}

// The cell repeated over the picture against the picture itself, every
// colour together.
double Agreement(const std::vector<GreyPicture>& colours, const FoundLattice& l,
                 const MedianCell& cell) {
  const GreyPicture& picture = colours.front();
  const Inverse inverse = InverseOf(l);
  const long pixels = static_cast<long>(picture.width) * picture.height;
  // step is chosen so that about AgreementSamples positions are read. A 1000 x 1000 picture gives
  // step 5, which is 40000 positions.
  const int step = std::max(1, static_cast<int>(std::sqrt(pixels / double(AgreementSamples))));
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, count = 0;
  for (int y = 0; y < picture.height; y += step) {
    for (int x = 0; x < picture.width; x += step) {
      // The pixel's lattice coordinates times n, rounded, pick the nearest cell sample.
      // MedianCell::At wraps these modulo n, so any cell of the picture maps back to the one
      // stored cell.
      const int u = static_cast<int>(std::lround((inverse.a * x + inverse.b * y) * cell.n));
      const int v = static_cast<int>(std::lround((inverse.c * x + inverse.d * y) * cell.n));
      for (size_t c = 0; c < colours.size(); ++c) {
        const double a = colours[c].At(x, y);
        const double b = cell.At(c, u, v);
        sa += a;
        sb += b;
        saa += a * a;
        sbb += b * b;
        sab += a * b;
        count += 1;
      }
    }
  }
  // This is the Pearson correlation with every colour's samples pooled. A flat picture or a flat
  // cell has zero variance, and then the result is 0.
  const double va = saa - sa * sa / count;
  const double vb = sbb - sb * sb / count;
  return va > 0 && vb > 0 ? (sab - sa * sb / count) / std::sqrt(va * vb) : 0;
}

// One colour's cell from the samples' places in the picture.
std::vector<float> MedianOf(const GreyPicture& picture, const FoundLattice& l, int n,
                            const std::vector<std::pair<int, int>>& shifts) {
  std::vector<float> value(static_cast<size_t>(n) * n, 0.0f);
  std::vector<float> seen;
  seen.reserve(shifts.size());
  for (int q = 0; q < n; ++q) {
    for (int p = 0; p < n; ++p) {
      seen.clear();
      for (const auto& [i, j] : shifts) {
        // (i + p / n, j + q / n) is the same cell point shifted by whole cells. Points that fall
        // outside the picture are skipped, and the rest are read between pixels.
        const double u = i + double(p) / n;
        const double v = j + double(q) / n;
        const double x = u * l.t1.x + v * l.t2.x;
        const double y = u * l.t1.y + v * l.t2.y;
        if (x >= 0 && y >= 0 && x <= picture.width - 1 && y <= picture.height - 1) {
          seen.push_back(picture.Between(x, y));
        }
      }
      // nth_element at size / 2 gives the middle value for an odd count and the upper of the two
      // middle values for an even count, so 4 values give the third smallest. A point that no cell
      // covers stays 0.
      if (!seen.empty()) {
        auto middle = seen.begin() + static_cast<long>(seen.size() / 2);
        std::nth_element(seen.begin(), middle, seen.end());
        value[static_cast<size_t>(q) * n + p] = *middle;
      }
    }
  }
  return value;
}

}  // namespace

int CellSamples(const FoundLattice& lattice) {
  // ceil(longer / 6) * 6 is then clamped. A 50-pixel vector gives 54, a 10-pixel one gives 24, and
  // a 700-pixel one gives 96.
  const double longer =
      std::max(std::hypot(lattice.t1.x, lattice.t1.y), std::hypot(lattice.t2.x, lattice.t2.y));
  return std::clamp(6 * static_cast<int>(std::ceil(longer / 6)), 24, 96);
}

MedianCell MedianCellOf(const std::vector<GreyPicture>& colours, const FoundLattice& l, int n) {
  MedianCell cell;
  cell.n = n;
  const GreyPicture& picture = colours.front();
  // The count of cells is the picture's area over the cell's area |t1 × t2|.
  cell.cells = static_cast<double>(picture.width) * picture.height /
               std::fabs(l.t1.x * l.t2.y - l.t2.x * l.t1.y);
  // The shifts are found once from the first colour and used for every colour, since all colours
  // have one size. colours must not be empty.
  const std::vector<std::pair<int, int>> shifts = CellShifts(picture, InverseOf(l));
  for (const GreyPicture& colour : colours) {
    cell.value.push_back(MedianOf(colour, l, n, shifts));
  }
  // Agreement reads the finished values through At, so it must come after every colour's cell is
  // filled.
  cell.agreement = Agreement(colours, l, cell);
  return cell;
}
