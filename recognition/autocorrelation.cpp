// The autocorrelation through the FFT: the picture padded with zeros to
// beyond the largest shift (so no shift wraps around), its power spectrum,
// and that transformed back.
#include "recognition/autocorrelation.h"

#include "recognition/fft2.h"

Autocorrelation AutocorrelationOf(const GreyPicture& picture) {
  Autocorrelation result;
  const int w = picture.width;
  const int h = picture.height;
  result.reachX = w / 2;
  result.reachY = h / 2;
  // Padding to at least w + reachX + 1 keeps the circular correlation from wrapping: for w = 100
  // and reachX = 50 the length must reach 151, and FastFftLength gives 160, so a shift of 50 never
  // meets the picture's other side.
  const int paddedW = FastFftLength(w + result.reachX + 1);
  const int paddedH = FastFftLength(h + result.reachY + 1);
  double mean = 0;
  for (const float v : picture.value) {
    mean += v;
  }
  // Taking out the mean makes a picture of one grey give zero at every shift, the case caught
  // after the inverse transform.
  mean /= static_cast<double>(picture.value.size());
  Spectrum values(static_cast<size_t>(paddedW) * paddedH);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      values[static_cast<size_t>(y) * paddedW + x] = static_cast<float>(picture.At(x, y) - mean);
    }
  }
  ForwardFft2(values, paddedW, paddedH);
  for (auto& v : values) {
    // The squared magnitude of the spectrum transforms to the circular autocorrelation, so one
    // inverse transform gives every shift's sum of products at once.
    v = std::norm(v);
  }
  InverseFft2(values, paddedW, paddedH);
  const int rowLength = 2 * result.reachX + 1;
  result.value.assign(static_cast<size_t>(rowLength) * (2 * result.reachY + 1), 0.0f);
  // The zero shift's sum over the w h pixels is the variance; a value not above 1e-12, NaN
  // included, leaves the result all zero.
  const double zero = values[0].real() / (static_cast<double>(w) * h);
  if (!(zero > 1e-12)) {
    return result;
  }
  for (int dy = -result.reachY; dy <= result.reachY; ++dy) {
    for (int dx = -result.reachX; dx <= result.reachX; ++dx) {
      // Negative shifts lie at the far end of the padded array: dx = -3 with paddedW = 160 reads
      // column 157.
      const int px = (dx + paddedW) % paddedW;
      const int py = (dy + paddedH) % paddedH;
      // Dividing by the overlapping pixel count and by the variance puts every shift on one scale,
      // 1 for an exact repeat.
      const double overlap = static_cast<double>(w - std::abs(dx)) * (h - std::abs(dy));
      const double sum = values[static_cast<size_t>(py) * paddedW + px].real();
      result.value[static_cast<size_t>(dy + result.reachY) * rowLength + dx + result.reachX] =
          static_cast<float>(sum / overlap / zero);
    }
  }
  return result;
}
