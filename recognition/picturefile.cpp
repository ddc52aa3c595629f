// Reading the picture: the first bytes tell the format, each library decodes
// its own. libjpeg reports a fatal error through a call that must not return,
// so that one jumps back out of the decoder.
#include "recognition/picturefile.h"

#include <fcntl.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The file opened for reading without waiting on a pipe or a device, or null
// with the reason.
File OpenRegular(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    error = "not a regular file";
    return nullptr;
  }
  FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    close(fd);
    error = std::strerror(errno);
  }
  return File(file);
}

bool SizeAllowed(long width, long height, std::string& error) {
  if (width < 1 || height < 1) {
    error = "the picture has no pixels";
    return false;
  }
  if (width * height > MaxPicturePixels) {
    error = "the picture has " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, more than " + std::to_string(MaxPicturePixels / 1000000) + " megapixels";
    return false;
  }
  return true;
}

bool ReadPngFile(FILE* file, RgbPicture& picture, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_stdio(&image, file) == 0) {
    error = std::string("not a PNG that can be read: ") + image.message;
    png_image_free(&image);
    return false;
  }
  if (!SizeAllowed(image.width, image.height, error)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
    error = std::string("the PNG cannot be read: ") + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

// Where libjpeg's fatal error jumps to, with its message.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegExit(j_common_ptr info) {
  JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
  info->err->format_message(info, failure->message);
  std::longjmp(failure->back, 1);
}

// Warnings (a few corrupt bytes) do not stop the decoder; a picture cut short
// ends as a warning with grey rows, so it counts as an error here.
void JpegWarning(j_common_ptr info, int level) {
  if (level < 0) {
    JpegExit(info);
  }
}

// The decoding between the jump's set-up and its end keeps no object that
// needs a destructor: the rows go straight into the picture.
bool DecodeJpeg(jpeg_decompress_struct& info, JpegFailure& failure, RgbPicture& picture,
                std::string& error) {
  if (setjmp(failure.back) != 0) {
    error = std::string("the JPEG cannot be read: ") + failure.message;
    return false;
  }
  jpeg_read_header(&info, TRUE);
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    error = "a CMYK JPEG is not read (convert it to RGB)";
    return false;
  }
  if (!SizeAllowed(info.image_width, info.image_height, error)) {
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &picture.rgb[static_cast<size_t>(info.output_scanline) * picture.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

bool ReadJpegFile(FILE* file, RgbPicture& picture, std::string& error) {
  jpeg_decompress_struct info;
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegExit;
  failure.manager.emit_message = JpegWarning;
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  const bool read = DecodeJpeg(info, failure, picture, error);
  jpeg_destroy_decompress(&info);
  return read;
}

}  // namespace

bool ReadPicture(const std::string& path, RgbPicture& picture, std::string& error) {
  File file = OpenRegular(path, error);
  if (!file) {
    return false;
  }
  unsigned char magic[8] = {};
  const size_t got = std::fread(magic, 1, sizeof magic, file.get());
  std::rewind(file.get());
  picture = RgbPicture{};
  if (got == sizeof magic && png_sig_cmp(magic, 0, sizeof magic) == 0) {
    return ReadPngFile(file.get(), picture, error);
  }
  if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
    return ReadJpegFile(file.get(), picture, error);
  }
  error = "not a PNG or JPEG picture";
  return false;
}
