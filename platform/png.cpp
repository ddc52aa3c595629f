// PNG files through libpng's simplified interface, which reports failures by
// message instead of a long jump. A picture is made in memory and written the
// careful way, so a failed write leaves an older file of the name alone.
#include "platform/png.h"

#include <png.h>

#include <cstring>

#include "platform/carefulfile.h"

bool WritePng(const std::string& path, const std::vector<uint32_t>& rgb, int width, int height,
              std::string& error) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height) {
    error = "no picture to write";
    return false;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(rgb.size() * 3);
  for (const uint32_t pixel : rgb) {
    bytes.push_back(static_cast<uint8_t>(pixel >> 16));
    bytes.push_back(static_cast<uint8_t>(pixel >> 8));
    bytes.push_back(static_cast<uint8_t>(pixel));
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Shots and sheets are large and written often; a quick compression keeps
  // them well inside a second at a modest cost in size.
  image.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string file(size, '\0');
  if (png_image_write_to_memory(&image, &file[0], &size, 0, bytes.data(), 0, nullptr) == 0) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  file.resize(size);
  CarefulFile output;
  int hostError = 0;
  if (!BeginCarefulFile(path, output, hostError) ||
      !CompleteCarefulFile(output, file, hostError)) {
    error = std::strerror(hostError);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height,
             std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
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
