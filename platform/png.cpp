// PNG files through libpng's simplified interface, which reports failures by
// message instead of a long jump. A picture is made in memory and written the
// careful way, so a failed write leaves an older file of the name alone.
#include "platform/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "platform/carefulfile.h"

namespace {

// Makes the PNG of an image whose format and size are set, in memory, and
// writes it; false with the reason.
bool WriteImage(png_image& image, const std::string& path, const void* pixels,
                const void* colourMap, std::string& error) {
  image.version = PNG_IMAGE_VERSION;
  // Shots and sheets are large and written often; a quick compression keeps
  // them well inside a second at a modest cost in size.
  image.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string file(size, '\0');
  if (png_image_write_to_memory(&image, &file[0], &size, 0, pixels, 0, colourMap) == 0) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  file.resize(size);
  return WriteFileCarefully(path, file, error);
}

bool SizeFits(size_t count, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0 || count != static_cast<size_t>(width) * height) {
    error = "no picture to write";
    return false;
  }
  return true;
}

png_image ImageOfSize(int width, int height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  return image;
}

// Where libpng's bytes go: the careful file being written, and the first
// failure, after which libpng is stopped.
struct Sink {
  CarefulFile* file;
  int hostError;
  std::string message;
};

void WriteToSink(png_structp png, png_bytep data, png_size_t length) {
  Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (!WriteAllBytes(sink->file->fd, reinterpret_cast<const char*>(data), length,
                     sink->hostError)) {
    png_error(png, "write failed");
  }
}

void FlushNothing(png_structp) {}

void KeepMessage(png_structp png, png_const_charp message) {
  Sink* sink = static_cast<Sink*>(png_get_error_ptr(png));
  sink->message = message;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The rows through libpng, a band at a time; false when libpng stopped. Only
// values that need no destructor live here, since an error jumps back to the
// setjmp below.
bool WriteRows(png_structp png, png_infop info, int width, int height, int bandRows,
               const png_color (&colours)[16], const DrawRows& draw, uint8_t* band,
               uint32_t pixelsPerMetre) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 16);
  if (pixelsPerMetre != 0) {
    png_set_pHYs(png, info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
  }
  // As the pictures in memory are written: quick, unfiltered.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_NO_FILTERS);
  png_set_compression_level(png, 3);
  png_set_compression_buffer_size(png, 1 << 20);  // few large chunks, few writes
  png_write_info(png, info);
  png_set_packing(png);  // one colour number a byte in, two pixels a byte out
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    draw(top, rows, band);
    for (int row = 0; row < rows; ++row) {
      png_write_row(png, band + static_cast<size_t>(row) * width);
    }
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool WriteColourPngInBands(const std::string& path, int width, int height, int bandRows,
                           const uint32_t (&palette)[16], const DrawRows& draw, std::string& error,
                           uint32_t pixelsPerMetre) {
  if (width <= 0 || height <= 0 || bandRows <= 0) {
    error = "no picture to write";
    return false;
  }
  png_color colours[16];
  for (int colour = 0; colour < 16; ++colour) {
    colours[colour] = png_color{static_cast<png_byte>(palette[colour] >> 16),
                                static_cast<png_byte>(palette[colour] >> 8),
                                static_cast<png_byte>(palette[colour])};
  }
  CarefulFile file;
  Sink sink{&file, 0, ""};
  if (!BeginCarefulFile(path, file, sink.hostError)) {
    error = std::strerror(sink.hostError);
    return false;
  }
  std::vector<uint8_t> band(static_cast<size_t>(width) * std::min(bandRows, height));
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, KeepMessage, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool written = info != nullptr;
  if (written) {
    png_set_write_fn(png, &sink, WriteToSink, FlushNothing);
    written =
        WriteRows(png, info, width, height, bandRows, colours, draw, band.data(), pixelsPerMetre);
  }
  png_destroy_write_struct(&png, &info);
  if (!written) {
    error = sink.hostError != 0    ? std::strerror(sink.hostError)
            : sink.message.empty() ? "out of memory"
                                   : sink.message;
    AbandonCarefulFile(file);
    return false;
  }
  if (!FinishCarefulFile(file, sink.hostError)) {
    error = std::strerror(sink.hostError);
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const std::vector<uint32_t>& rgb, int width, int height,
              std::string& error) {
  if (!SizeFits(rgb.size(), width, height, error)) {
    return false;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(rgb.size() * 3);
  for (const uint32_t pixel : rgb) {
    bytes.push_back(static_cast<uint8_t>(pixel >> 16));
    bytes.push_back(static_cast<uint8_t>(pixel >> 8));
    bytes.push_back(static_cast<uint8_t>(pixel));
  }
  png_image image = ImageOfSize(width, height);
  image.format = PNG_FORMAT_RGB;
  return WriteImage(image, path, bytes.data(), nullptr, error);
}

bool WriteColourPng(const std::string& path, const std::vector<uint8_t>& colours, int width,
                    int height, const uint32_t (&palette)[16], std::string& error) {
  if (!SizeFits(colours.size(), width, height, error)) {
    return false;
  }
  uint8_t colourMap[16 * 3];
  for (int colour = 0; colour < 16; ++colour) {
    colourMap[3 * colour] = static_cast<uint8_t>(palette[colour] >> 16);
    colourMap[3 * colour + 1] = static_cast<uint8_t>(palette[colour] >> 8);
    colourMap[3 * colour + 2] = static_cast<uint8_t>(palette[colour]);
  }
  png_image image = ImageOfSize(width, height);
  // Sixteen map entries: libpng packs the indices four bits a pixel.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  return WriteImage(image, path, colours.data(), colourMap, error);
}
