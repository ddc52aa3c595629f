// Pictures of every kind the two libraries read, and files that are no
// picture to read: each refused with one line, before any large decoding.
#include "recognition/picturefile.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/png.h"
#include "scenario.h"

namespace {

// A JPEG of one colour in the colour space given (3 or 4 components).
void WriteJpeg(const std::string& path, int width, int height, J_COLOR_SPACE space) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  FILE* file = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  // Only CMYK gets four components; any other colour space given is written with three.
  info.input_components = space == JCS_CMYK ? 4 : 3;
  info.in_color_space = space;
  // jpeg_set_defaults chooses its settings from in_color_space, so the colour space has to be set
  // before it.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  // One row of equal samples, all 100, serves for every scanline, so every channel of every pixel
  // is 100.
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * info.input_components, 100);
  // Each jpeg_write_scanlines call here takes one row and advances next_scanline, so the loop ends
  // after height rows.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

// A grey PNG of 16 bits a sample through libpng's simplified writer.
void WriteGrey16(const std::string& path, int width, int height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_LINEAR_Y;
  std::vector<uint16_t> pixels(static_cast<size_t>(width) * height, 40000);
  // A row stride of 0 lets libpng work it out from the width, and convert_to_8bit 0 keeps the
  // samples at 16 bits.
  png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

TEST(PictureFile, ReadsEveryKindOfPicture) {
  Sandbox box(Sandbox::Empty);
  std::string error;
  ASSERT_TRUE(WritePng(box.Path("rgb.png"), std::vector<uint32_t>(6 * 4, 0x336699), 6, 4, error));
  // Only entry 1 is red, and every pixel below uses index 1, so the first pixel read must have red
  // 0xFF.
  const uint32_t palette[16] = {0x000000, 0xFF0000};
  ASSERT_TRUE(WriteColourPng(box.Path("palette.png"), std::vector<uint8_t>(6 * 4, 1), 6, 4, palette,
                             error));
  WriteGrey16(box.Path("grey16.png"), 6, 4);
  WriteJpeg(box.Path("photo.jpg"), 6, 4, JCS_RGB);
  const struct {
    const char* name;
    uint8_t red;
  } cases[] = {{"rgb.png", 0x33}, {"palette.png", 0xFF}, {"grey16.png", 204}, {"photo.jpg", 100}};
  for (const auto& c : cases) {
    RgbPicture picture;
    ASSERT_TRUE(ReadPicture(box.Path(c.name), picture, error)) << c.name << ": " << error;
    EXPECT_EQ(picture.width, 6) << c.name;
    EXPECT_EQ(picture.height, 4) << c.name;
    // The tolerance of 2 absorbs the rounding of lossy JPEG compression.
    EXPECT_NEAR(picture.rgb[0], c.red, 2) << c.name;
  }
}

TEST(PictureFile, RefusesWhatIsNoPictureWithOneLine) {
  Sandbox box(Sandbox::Empty);
  std::string error;
  // Its name ends in .png, so it must be refused by what it holds, not by its name.
  box.Write("text.png", "not a picture at all\n");
  ASSERT_TRUE(
      WritePng(box.Path("whole.png"), std::vector<uint32_t>(64 * 64, 0x123456), 64, 64, error));
  const std::string whole = box.Read("whole.png");
  // Half of a 64 x 64 PNG keeps its valid start but loses image data, so only reading the data can
  // refuse it.
  box.Write("cut.png", whole.substr(0, whole.size() / 2));
  WriteJpeg(box.Path("whole.jpg"), 64, 64, JCS_RGB);
  const std::string jpeg = box.Read("whole.jpg");
  box.Write("cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  WriteJpeg(box.Path("cmyk.jpg"), 8, 8, JCS_CMYK);
  // A directory with a picture's name, like missing.png, which is never written, must be refused
  // without reading any content.
  box.MakeDir("folder.png");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"text.png", "not a PNG or JPEG"},    {"cut.png", "cannot be read"},
               {"cut.jpg", "cannot be read"},        {"cmyk.jpg", "CMYK"},
               {"folder.png", "not a regular file"}, {"missing.png", "No such file"}};
  for (const auto& c : cases) {
    RgbPicture picture;
    error.clear();
    EXPECT_FALSE(ReadPicture(box.Path(c.name), picture, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    // A message on one line holds no newline anywhere.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
}

}  // namespace
