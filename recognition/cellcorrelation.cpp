// With h(x) = g(M x), the moved cell is g(M x + t) = h(x + M^-1 t), so its
// correlation with g at t is the cross-correlation of g and h at s = M^-1 t:
// the map at t = M s holds that value.
#include "recognition/cellcorrelation.h"

#include <cmath>

namespace {

// The remainder lands in 0..n-1 for negative values too: -3 with n = 8 gives (-3 + 8) % 8 = 5.
int Wrap(long value, int n) { return static_cast<int>((value % n + n) % n); }

}  // namespace

// Each colour is centred and transformed once here; energy_ adds the squares over all colours, so
// Map at the identity and t = 0 gives 1 for any cell that is not flat.
CellCorrelation::CellCorrelation(const MedianCell& cell) : n_(cell.n), energy_(0) {
  for (const std::vector<float>& colour : cell.value) {
    double mean = 0;
    for (const float v : colour) {
      mean += v;
    }
    mean /= static_cast<double>(colour.size());
    std::vector<float> centred(colour.size());
    Spectrum spectrum(colour.size());
    for (size_t k = 0; k < colour.size(); ++k) {
      centred[k] = static_cast<float>(colour[k] - mean);
      energy_ += static_cast<double>(centred[k]) * centred[k];
      spectrum[k] = centred[k];
    }
    // Each colour holds n_ x n_ samples row by row, as the transform reads them.
    ForwardFft2(spectrum, n_, n_);
    centred_.push_back(std::move(centred));
    spectra_.push_back(std::move(spectrum));
  }
}

const std::vector<float>& CellCorrelation::Map(const WholeMatrix& m) {
  // Maps are kept per matrix, so a repeated matrix costs one lookup; the returned reference stays
  // valid because std::map does not move its elements when others are added.
  const auto known = maps_.find(m);
  if (known != maps_.end()) {
    return known->second;
  }
  const int n = n_;
  Spectrum sum(static_cast<size_t>(n) * n);
  for (size_t c = 0; c < centred_.size(); ++c) {
    Spectrum moved(sum.size());
    for (int q = 0; q < n; ++q) {
      for (int p = 0; p < n; ++p) {
        // moved holds h(p, q) = g(M (p, q)) with indices wrapped onto the torus; a determinant of
        // plus or minus one makes this a permutation of the samples.
        const int a = Wrap(static_cast<long>(m.m11) * p + static_cast<long>(m.m12) * q, n);
        const int b = Wrap(static_cast<long>(m.m21) * p + static_cast<long>(m.m22) * q, n);
        moved[static_cast<size_t>(q) * n + p] = centred_[c][static_cast<size_t>(b) * n + a];
      }
    }
    ForwardFft2(moved, n, n);
    for (size_t k = 0; k < moved.size(); ++k) {
      // The product with the conjugate of g's spectrum is the spectrum of the cross-correlation of
      // h and g; the colours are added before one inverse transform.
      sum[k] += moved[k] * std::conj(spectra_[c][k]);
    }
  }
  InverseFft2(sum, n, n);
  const Spectrum& moved = sum;
  std::vector<float> map(moved.size(), 0.0f);
  // A flat cell has no energy and gives an all-zero map.
  const double scale = energy_ > 0 ? 1 / energy_ : 0;
  for (int s2 = 0; s2 < n; ++s2) {
    for (int s1 = 0; s1 < n; ++s1) {
      // Each s is written at its translation t = M s; for the identity matrix the map is the
      // correlation unchanged.
      const int t1 = Wrap(static_cast<long>(m.m11) * s1 + static_cast<long>(m.m12) * s2, n);
      const int t2 = Wrap(static_cast<long>(m.m21) * s1 + static_cast<long>(m.m22) * s2, n);
      map[static_cast<size_t>(t2) * n + t1] =
          static_cast<float>(moved[static_cast<size_t>(s2) * n + s1].real() * scale);
    }
  }
  return maps_.emplace(m, std::move(map)).first->second;
}

double CellCorrelation::At(const WholeMatrix& m, double t1, double t2) {
  const std::vector<float>& map = Map(m);
  // a and b are t1 n and t2 n reduced into [0, n): with n = 8, t1 = -0.25 gives -2 - floor(-0.25)
  // * 8 = 6.
  const double a = t1 * n_ - std::floor(t1 * n_ / n_) * n_;
  const double b = t2 * n_ - std::floor(t2 * n_ / n_) * n_;
  const int a0 = static_cast<int>(std::floor(a));
  const int b0 = static_cast<int>(std::floor(b));
  const double fa = a - a0;
  const double fb = b - b0;
  const auto at = [&](int i, int j) {
    return static_cast<double>(map[static_cast<size_t>(Wrap(j, n_)) * n_ + Wrap(i, n_)]);
  };
  // Bilinear interpolation of the four samples around (a, b), wrapping past the last sample back
  // to the first.
  return (1 - fb) * ((1 - fa) * at(a0, b0) + fa * at(a0 + 1, b0)) +
         fb * ((1 - fa) * at(a0, b0 + 1) + fa * at(a0 + 1, b0 + 1));
}
