// Grey values, the reduction and the smoothing of the picture.
#include "recognition/greypicture.h"

#include <algorithm>
#include <cmath>

namespace {

// One direction of the Gaussian: every line of count values, step apart,
// lines start apart.
void SmoothLines(std::vector<float>& value, int count, int lines, int step, int start,
                 const std::vector<float>& kernel) {
  // kernel weighs offsets 0..reach; each offset k adds both neighbours, i - k and i + k.
  const int reach = static_cast<int>(kernel.size()) - 1;
  std::vector<float> line(static_cast<size_t>(count));
  for (int l = 0; l < lines; ++l) {
    // With step 1 and start width this walks rows; with step width and start 1 it walks the
    // columns of the same array.
    float* at = &value[static_cast<size_t>(l) * start];
    for (int i = 0; i < count; ++i) {
      float sum = kernel[0] * at[static_cast<size_t>(i) * step];
      for (int k = 1; k <= reach; ++k) {
        // Neighbours past either end are clamped to the first or last value, so the edges repeat.
        const int before = std::max(i - k, 0);
        const int after = std::min(i + k, count - 1);
        sum += kernel[static_cast<size_t>(k)] *
               (at[static_cast<size_t>(before) * step] + at[static_cast<size_t>(after) * step]);
      }
      // Results go to line first, because later sums must still read unsmoothed neighbours.
      line[static_cast<size_t>(i)] = sum;
    }
    for (int i = 0; i < count; ++i) {
      at[static_cast<size_t>(i) * step] = line[static_cast<size_t>(i)];
    }
  }
}

// Half a Gaussian, normalised over its whole width.
std::vector<float> HalfKernel(double sigma) {
  // Three standard deviations, at least one: sigma 1 gives reach 3 and weights exp(-k²/2) for k =
  // 0..3.
  const int reach = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
  std::vector<float> kernel(static_cast<size_t>(reach) + 1);
  double total = 0;
  for (int k = 0; k <= reach; ++k) {
    const double w = std::exp(-0.5 * k * k / (sigma * sigma));
    kernel[static_cast<size_t>(k)] = static_cast<float>(w);
    // Every offset but 0 is used on both sides, so it counts twice and the full kernel sums to 1.
    total += k == 0 ? w : 2 * w;
  }
  for (float& w : kernel) {
    w = static_cast<float>(w / total);
  }
  return kernel;
}

}  // namespace

float GreyPicture::Between(double x, double y) const {
  // x0 is capped at width - 2 so that x1 = x0 + 1 stays inside; on the last column fx is 1 and the
  // right sample's value is taken, and for a width of 1 both indices are 0.
  const int x0 = std::min(static_cast<int>(x), width - 2 < 0 ? 0 : width - 2);
  const int y0 = std::min(static_cast<int>(y), height - 2 < 0 ? 0 : height - 2);
  const int x1 = std::min(x0 + 1, width - 1);
  const int y1 = std::min(y0 + 1, height - 1);
  const float fx = static_cast<float>(x - x0);
  const float fy = static_cast<float>(y - y0);
  const float top = At(x0, y0) + fx * (At(x1, y0) - At(x0, y0));
  const float bottom = At(x0, y1) + fx * (At(x1, y1) - At(x0, y1));
  return top + fy * (bottom - top);
}

GreyPicture GreyOf(const RgbPicture& picture, long maxPixels, Channel channel) {
  GreyPicture grey;
  const double pixels = static_cast<double>(picture.width) * picture.height;
  // The smallest whole factor that brings the pixel count to maxPixels or below: 4000 x 3000 with
  // maxPixels 1,000,000 gives ceil(sqrt(12)) = 4, hence 1000 x 750.
  grey.reduction = std::max(1, static_cast<int>(std::ceil(std::sqrt(pixels / maxPixels))));
  const int f = grey.reduction;
  grey.width = std::max(1, picture.width / f);
  grey.height = std::max(1, picture.height / f);
  grey.value.assign(static_cast<size_t>(grey.width) * grey.height, 0.0f);
  // Dividing by 255 and by the block's f² pixels makes each output pixel the block's mean, in
  // 0..1.
  const float share = 1.0f / (255.0f * static_cast<float>(f * f));
  // Indexed by Channel: the luma weights, then red, green and blue alone.
  const float weights[4][3] = {{0.299f, 0.587f, 0.114f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const float* w = weights[static_cast<int>(channel)];
  // Pixels past the last whole block are left out.
  for (int y = 0; y < grey.height * f && y < picture.height; ++y) {
    const uint8_t* row = &picture.rgb[static_cast<size_t>(y) * picture.width * 3];
    float* out = &grey.value[static_cast<size_t>(y / f) * grey.width];
    for (int x = 0; x < grey.width * f && x < picture.width; ++x) {
      out[x / f] += (w[0] * row[3 * x] + w[1] * row[3 * x + 1] + w[2] * row[3 * x + 2]) * share;
    }
  }
  return grey;
}

GreyPicture Smoothed(const GreyPicture& picture, double sigma) {
  GreyPicture smooth = picture;
  // A sigma of zero or less returns the copy unsmoothed.
  if (sigma <= 0) {
    return smooth;
  }
  const std::vector<float> kernel = HalfKernel(sigma);
  // Rows first, then columns: the two one-dimensional passes make the two-dimensional Gaussian.
  SmoothLines(smooth.value, smooth.width, smooth.height, 1, smooth.width, kernel);
  SmoothLines(smooth.value, smooth.height, smooth.width, smooth.width, 1, kernel);
  return smooth;
}
