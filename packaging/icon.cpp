// Build helper: cuts a square out of a picture the program rendered and scales
// it with nearest neighbour, for the program's icon.
//
//   ornamenta_icon IN.png OUT.png LEFT TOP SIDE SIZE
//
// writes the SIDE x SIDE square at (LEFT, TOP) of IN.png as a SIZE x SIZE RGBA
// PNG, each of its pixels the colour of the square's pixel it falls on.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& text) {
  std::fprintf(stderr, "ornamenta_icon: %s\n", text.c_str());
  return 1;
}

// A whole number argument of at least `least`, else -1.
long Number(const char* text, long least) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' && end != text && value >= least ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    return Fail("usage: ornamenta_icon IN.png OUT.png LEFT TOP SIDE SIZE");
  }
  const long left = Number(argv[3], 0);
  const long top = Number(argv[4], 0);
  const long side = Number(argv[5], 1);
  const long size = Number(argv[6], 1);
  png_image in{};
  in.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&in, argv[1]) == 0) {
    return Fail(std::string(argv[1]) + ": " + in.message);
  }
  in.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(in));
  if (png_image_finish_read(&in, nullptr, pixels.data(), 0, nullptr) == 0) {
    return Fail(std::string(argv[1]) + ": " + in.message);
  }
  if (left < 0 || top < 0 || side < 1 || size < 1 || left + side > in.width ||
      top + side > in.height) {
    return Fail("the square does not lie inside " + std::string(argv[1]));
  }
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = out.height = static_cast<png_uint_32>(size);
  out.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> icon(PNG_IMAGE_SIZE(out));
  for (png_uint_32 y = 0; y < out.height; ++y) {
    for (png_uint_32 x = 0; x < out.width; ++x) {
      const size_t from = ((top + y * side / size) * in.width + left + x * side / size) * 4;
      for (int channel = 0; channel < 4; ++channel) {
        icon[(y * out.width + x) * 4 + channel] = pixels[from + channel];
      }
    }
  }
  if (png_image_write_to_file(&out, argv[2], 0, icon.data(), 0, nullptr) == 0) {
    return Fail(std::string(argv[2]) + ": " + out.message);
  }
  return 0;
}
