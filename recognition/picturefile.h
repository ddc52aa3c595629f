#pragma once
// The picture to recognise, read from a PNG (through libpng) or a JPEG
// (through libjpeg-turbo) of any kind those libraries read: grey, palette,
// 16 bits a sample, with transparency (composed over black). The file is
// opened without waiting and must be a regular file; a picture larger than
// MaxPicturePixels is refused before it is decoded.

#include <cstdint>
#include <string>
#include <vector>

constexpr long MaxPicturePixels = 64L * 1000 * 1000;

// Three bytes a pixel, red, green, blue, row by row.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// False with a one-line reason (not an image, truncated, too large, a CMYK JPEG).
bool ReadPicture(const std::string& path, RgbPicture& picture, std::string& error);
