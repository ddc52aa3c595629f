#pragma once
// How well the median cell agrees with its own image under a map x -> M x + t
// of lattice coordinates (M a whole-number matrix of determinant +-1, so it
// takes the cell's samples onto samples), for every translation t at once:
// the correlation of the cell with the moved cell, 1 where they are the same.
// The images are compared through the FFT of the cell, as a cross-correlation
// on the torus the cell's edges wrap around.

#include <map>
#include <tuple>
#include <vector>

#include "recognition/fft2.h"
#include "recognition/mediancell.h"

struct WholeMatrix {
  int m11, m12, m21, m22;
  int Determinant() const { return m11 * m22 - m12 * m21; }
  int Trace() const { return m11 + m22; }
  bool operator<(const WholeMatrix& o) const {
    return std::tie(m11, m12, m21, m22) < std::tie(o.m11, o.m12, o.m21, o.m22);
  }
};

class CellCorrelation {
 public:
  explicit CellCorrelation(const MedianCell& cell);
  int Samples() const { return n_; }
  // The correlation for t = (a / n, b / n), at index b n + a.
  const std::vector<float>& Map(const WholeMatrix& m);
  // The correlation at any t (lattice coordinates), between samples.
  double At(const WholeMatrix& m, double t1, double t2);

 private:
  int n_;
  std::vector<std::vector<float>> centred_;  // each colour's cell less its mean
  double energy_;                            // the sum of squares of centred_
  std::vector<Spectrum> spectra_;            // of centred_
  std::map<WholeMatrix, std::vector<float>> maps_;
};
