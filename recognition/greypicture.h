#pragma once
// The picture as the recognition works on it: grey values, reduced by a whole
// factor when it is large (every pixel the mean of a block), and smoothed.

#include <vector>

#include "recognition/picturefile.h"

struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<float> value;  // row by row
  int reduction = 1;         // each pixel here is reduction x reduction pixels of the file

  float At(int x, int y) const { return value[static_cast<size_t>(y) * width + x]; }
  // Between pixels by bilinear interpolation; (x, y) must lie inside.
  float Between(double x, double y) const;
};

// The picture's brightness, or one of its colours, at most maxPixels pixels.
enum class Channel { Luma, Red, Green, Blue };
GreyPicture GreyOf(const RgbPicture& picture, long maxPixels, Channel channel = Channel::Luma);

// Smoothed with a Gaussian of the given width (standard deviation, pixels);
// the edges repeat their last pixel.
GreyPicture Smoothed(const GreyPicture& picture, double sigma);
