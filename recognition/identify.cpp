// The steps of the recognition, one after the other; each may end it with
// the reason in words.
#include "recognition/identify.h"

#include <cmath>
#include <cstdio>

#include "recognition/autocorrelation.h"
#include "recognition/greypicture.h"
#include "recognition/mediancell.h"

namespace {

// Details finer than a pixel or two are lost to a rotated, scaled or blurred
// copy of a pattern; the comparison ignores them.
constexpr double Smoothing = 1.0;

std::string Number(double value, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The lattice in the pixels of the file the picture was reduced from.
FoundLattice InFilePixels(const FoundLattice& work, int reduction) {
  FoundLattice file = work;
  for (PixelVector* v : {&file.t1, &file.t2}) {
    v->x *= reduction;
    v->y *= reduction;
  }
  return file;
}

// The group of the median cell and how sure it is.
void ReadSymmetries(const RgbPicture& picture, Identification& result) {
  const FoundLattice& lattice = result.workLattice;
  const int n = CellSamples(lattice);
  const double longer =
      std::max(std::hypot(lattice.t1.x, lattice.t1.y), std::hypot(lattice.t2.x, lattice.t2.y));
  // Samples further apart than a pixel see the picture smoothed to match.
  const double spacing = longer / n;
  std::vector<GreyPicture> colours;
  for (const Channel c : {Channel::Red, Channel::Green, Channel::Blue}) {
    colours.push_back(Smoothed(GreyOf(picture, WorkPixels, c), std::max(Smoothing, 0.5 * spacing)));
  }
  const MedianCell cell = MedianCellOf(colours, lattice, n);
  result.agreement = cell.agreement;
  if (cell.agreement < MinAgreement) {
    result.refusal = "no repeat found: the picture's best repeat matches it only " +
                     Number(100 * std::max(0.0, cell.agreement), "%.0f") + " %";
    return;
  }
  result.periodic = true;
  result.correlation = std::make_shared<CellCorrelation>(cell);
  result.scores = ScoreSymmetries(lattice, *result.correlation);
  result.verdict = ReadGroup(result.scores);
  result.sure = result.verdict.sure;
  if (!result.sure) {
    const RankedGroup& first = result.verdict.ranking[0];
    const RankedGroup& second = result.verdict.ranking[1];
    const std::string both = first.group + " (" + Number(first.score, "%.2f") + ") or " +
                             second.group + " (" + Number(second.score, "%.2f") + ")";
    result.refusal =
        first.score >= SureScore ? "no sure answer: " + both + " score too close"
        : first.score > 0.5
            ? "no sure answer: " + both + ", a symmetry that tells them apart scores unclearly"
            : "no sure answer: the scores fit no group well, best " + both;
  }
}

}  // namespace

Identification Identify(const RgbPicture& picture) {
  Identification result;
  const GreyPicture grey = Smoothed(GreyOf(picture, WorkPixels), Smoothing);
  result.reduction = grey.reduction;
  const FoundLattice lattice = FindLattice(AutocorrelationOf(grey));
  result.workLattice = lattice;
  result.lattice = InFilePixels(lattice, grey.reduction);
  if (!lattice.found) {
    result.refusal = lattice.why;
    return result;
  }
  result.cells = static_cast<double>(grey.width) * grey.height /
                 std::fabs(lattice.t1.x * lattice.t2.y - lattice.t2.x * lattice.t1.y);
  if (result.cells < MinCells) {
    result.refusal = "too few cells: the picture holds about " + Number(result.cells, "%.1f") +
                     " cells of its repeat; at least 2 x 2 are needed";
    return result;
  }
  ReadSymmetries(picture, result);
  return result;
}
