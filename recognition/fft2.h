#pragma once
// Two-dimensional discrete Fourier transforms of complex arrays (row by row),
// done as one-dimensional transforms of the rows and then of the columns with
// Eigen's FFT module.

#include <complex>
#include <vector>

using Spectrum = std::vector<std::complex<float>>;

// In place; the inverse is scaled so that it undoes the forward transform.
void ForwardFft2(Spectrum& values, int width, int height);
void InverseFft2(Spectrum& values, int width, int height);

// The smallest length at least n whose only prime factors are 2, 3 and 5,
// and even: the transforms are fast on such lengths.
int FastFftLength(int n);
