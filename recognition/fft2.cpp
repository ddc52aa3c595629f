// The rows and columns of a 2-D transform, each through Eigen's FFT (its
// kissfft back end, which takes any length).
#include "recognition/fft2.h"

#include <unsupported/Eigen/FFT>

namespace {

// Each row, then each column, through the one-dimensional transform.
template <typename Transform>
void RowsThenColumns(Spectrum& values, int width, int height, Transform transform) {
  // line and out serve every row and column; line is sized to the width for rows, then to the
  // height for columns.
  Spectrum line;
  Spectrum out;
  line.resize(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    std::copy_n(values.begin() + static_cast<long>(y) * width, width, line.begin());
    // The transform writes into out, which is copied back over the row in place.
    transform(out, line);
    std::copy_n(out.begin(), width, values.begin() + static_cast<long>(y) * width);
  }
  line.resize(static_cast<size_t>(height));
  for (int x = 0; x < width; ++x) {
    // Columns lie width apart in memory, so each is gathered into line, transformed and scattered
    // back.
    for (int y = 0; y < height; ++y) {
      line[static_cast<size_t>(y)] = values[static_cast<size_t>(y) * width + x];
    }
    transform(out, line);
    for (int y = 0; y < height; ++y) {
      values[static_cast<size_t>(y) * width + x] = out[static_cast<size_t>(y)];
    }
  }
}

}  // namespace

void ForwardFft2(Spectrum& values, int width, int height) {
  Eigen::FFT<float> fft;
  RowsThenColumns(values, width, height,
                  [&fft](Spectrum& out, const Spectrum& in) { fft.fwd(out, in); });
}

void InverseFft2(Spectrum& values, int width, int height) {
  Eigen::FFT<float> fft;
  RowsThenColumns(values, width, height,
                  [&fft](Spectrum& out, const Spectrum& in) { fft.inv(out, in); });
}

int FastFftLength(int n) {
  // Lengths start at 2; only even lengths with no prime factor above 5 are taken, so 7 gives 8 and
  // 15, though a 3 x 5 product, gives 16.
  for (int length = std::max(n, 2);; ++length) {
    int rest = length;
    for (const int factor : {2, 3, 5}) {
      while (rest % factor == 0) {
        rest /= factor;
      }
    }
    if (rest == 1 && length % 2 == 0) {
      return length;
    }
  }
}
