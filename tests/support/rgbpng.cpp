// PNG files read back as RGB through libpng's simplified interface.
#include "rgbpng.h"

#include <png.h>

#include <cstring>

namespace {

// The simplified interface wants a zeroed png_image with its version set before a read begins.
png_image EmptyImage() {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return image;
}

}  // namespace

bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height,
             std::string& error) {
  png_image image = EmptyImage();
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  // Asking for RGB makes libpng convert any source format, and the row stride of 0 below means
  // packed rows, so every pixel is exactly 3 bytes; for example, bytes 0x12, 0x34, 0x56 become
  // 0x123456.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgb.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < rgb.size(); ++i) {
    rgb[i] = static_cast<uint32_t>(bytes[3 * i]) << 16 |
             static_cast<uint32_t>(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  }
  return true;
}
