// Screens as colour numbers: the framebuffer, shots read back, comparisons
// and golden images.
#include "screens.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/png.h"
#include "rgbpng.h"

namespace fs = std::filesystem;

namespace {

// The 16 colours as 0xRRGGBB, indexed by colour number; the readers and the writer below all map
// colours through this one table.
constexpr uint32_t StandardColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Differing pixels named in a report; the rest are only counted.
constexpr int NamedDifferences = 8;

// Uses the squared distance over the three channels; only a strictly smaller distance replaces the
// best, so a tie keeps the lower number, and 0xAB0000 (distance 1 from 0xAA0000) maps to 4.
int NearestColour(uint32_t rgb) {
  int best = 0;
  long bestDistance = -1;
  for (int colour = 0; colour < 16; ++colour) {
    long distance = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const long difference = static_cast<long>((rgb >> shift) & 0xFF) -
                              static_cast<long>((StandardColours[colour] >> shift) & 0xFF);
      distance += difference * difference;
    }
    if (bestDistance < 0 || distance < bestDistance) {
      best = colour;
      bestDistance = distance;
    }
  }
  return best;
}

// Snapping each pixel to the nearest colour lets images with slightly shifted colours still
// compare equal by colour number.
bool ReadColours(const std::string& path, std::vector<uint8_t>& pixels, int& width, int& height) {
  std::vector<uint32_t> rgb;
  std::string error;
  if (!ReadPng(path, rgb, width, height, error)) {
    return false;
  }
  pixels.resize(rgb.size());
  for (size_t i = 0; i < rgb.size(); ++i) {
    pixels[i] = static_cast<uint8_t>(NearestColour(rgb[i]));
  }
  return true;
}

}  // namespace

std::vector<uint8_t> Screen() {
  // Copies the framebuffer row by row, ScreenWidth * ScreenHeight bytes, so later drawing does not
  // change the copy.
  return std::vector<uint8_t>(ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight);
}

int Pixel(int x, int y) { return ScreenPixels()[y * ScreenWidth + x]; }

void Feed(const std::string& scriptLines) {
  std::string error;
  // ASSERT_TRUE returns only from Feed, not from the calling test, which goes on after a failed
  // feed.
  ASSERT_TRUE(HeadlessFeed(scriptLines, error)) << error;
}

std::string Differences(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected,
                        int width) {
  if (actual.size() != expected.size()) {
    return std::to_string(actual.size()) + " pixels, expected " + std::to_string(expected.size());
  }
  std::ostringstream report;
  int differing = 0;
  // The bounding box starts inverted (left at width, top at height, right and bottom at -1), so
  // the first differing pixel sets all four edges.
  int left = width;
  int top = static_cast<int>(actual.size()) / width;
  int right = -1;
  int bottom = -1;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) {
      continue;
    }
    const int x = static_cast<int>(i) % width;
    const int y = static_cast<int>(i) / width;
    if (++differing <= NamedDifferences) {
      report << "(" << x << "," << y << ") expected " << int{expected[i]} << " got "
             << int{actual[i]} << "; ";
    }
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  // An empty string means equal, which SameScreen and CompareWithGolden test for.
  if (differing == 0) {
    return "";
  }
  report << differing << " pixels differ within (" << left << "," << top << ")-(" << right << ","
         << bottom << ")";
  return report.str();
}

::testing::AssertionResult SameScreen(const std::vector<uint8_t>& actual,
                                      const std::vector<uint8_t>& expected) {
  const std::string differences = Differences(actual, expected, ScreenWidth);
  if (differences.empty()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << differences;
}

std::vector<uint32_t> LoadPng(const std::string& path, int& width, int& height) {
  std::vector<uint32_t> rgb;
  std::string error;
  // The error text is dropped; with the sizes zeroed first, a failed read gives 0 x 0 and an empty
  // vector.
  width = height = 0;
  ReadPng(path, rgb, width, height, error);
  return rgb;
}

std::vector<uint8_t> ReadShot(const std::string& pngPath) {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  // Anything but a 640 x 480 shot gives an empty vector, which any comparison then reports as a
  // size mismatch.
  if (!ReadColours(pngPath, pixels, width, height) || width != 640 || height != 480) {
    return {};
  }
  return pixels;
}

// Only an exact match counts, unlike NearestColour: any other value gives -1.
int ColourOfRgb(uint32_t rgb) {
  for (int colour = 0; colour < 16; ++colour) {
    if (StandardColours[colour] == rgb) {
      return colour;
    }
  }
  return -1;
}

std::string CompareWithGolden(const std::vector<uint8_t>& pixels, int width, int height,
                              const std::string& name) {
  const std::string base = std::string(ORN_SOURCE_DIR) + "/tests/golden/" + name;
  const char* update = std::getenv("ORN_UPDATE_GOLDEN");
  // With ORN_UPDATE_GOLDEN=1 the image is written in place of the golden one rather than compared,
  // so the check passes unless the write fails.
  if (update != nullptr && std::string(update) == "1") {
    fs::create_directories(fs::path(base).parent_path());
    return WriteColourPng(base + ".png", pixels, width, height) ? ""
                                                                : "cannot write " + base + ".png";
  }
  std::vector<uint8_t> golden;
  int goldenWidth = 0;
  int goldenHeight = 0;
  std::string report;
  if (!ReadColours(base + ".png", golden, goldenWidth, goldenHeight)) {
    report = "no golden image " + base + ".png (ORN_UPDATE_GOLDEN=1 writes it)";
  } else if (goldenWidth != width || goldenHeight != height) {
    report = "golden image is " + std::to_string(goldenWidth) + " x " +
             std::to_string(goldenHeight) + ", actual " + std::to_string(width) + " x " +
             std::to_string(height);
  } else {
    report = Differences(pixels, golden, width);
    if (report.empty()) {
      return "";
    }
  }
  // On every mismatch the actual image is written beside the golden one for inspection; a failure
  // of that write is ignored.
  WriteColourPng(base + ".actual.png", pixels, width, height);
  return report + "; actual image written to " + base + ".actual.png";
}

bool WriteColourPng(const std::string& path, const std::vector<uint8_t>& pixels, int width,
                    int height) {
  std::vector<uint32_t> rgb(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    // The mask keeps the index inside the table, so colour 17 is written as colour 1.
    rgb[i] = StandardColours[pixels[i] & 15];
  }
  std::string error;
  return WritePng(path, rgb, width, height, error);
}
