#pragma once
// Screens as colour numbers: the framebuffer of an in-process test and the
// shots of a run read back, compared pixel by pixel with the first differing
// pixels named, and golden images with the actual image written beside them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The framebuffer as colour numbers, row by row, and one pixel of it.
std::vector<uint8_t> Screen();
int Pixel(int x, int y);

// More script lines for the headless test host (platform/host.h).
void Feed(const std::string& scriptLines);

// Where two pictures of colour numbers of the given width differ: the first
// few differing pixels, their number and the rectangle around them; empty
// when they are the same.
std::string Differences(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected,
                        int width);

// Two 640 x 480 screens compared, for EXPECT_TRUE: on a mismatch the message
// names the differences.
::testing::AssertionResult SameScreen(const std::vector<uint8_t>& actual,
                                      const std::vector<uint8_t>& expected);

// Any PNG read back as 0xRRGGBB pixels; empty, 0 x 0, when it cannot be read.
std::vector<uint32_t> LoadPng(const std::string& path, int& width, int& height);

// A 640 x 480 shot read back as colour numbers (each RGB mapped to the nearest
// of the 16 standard colours); empty when the file cannot be read.
std::vector<uint8_t> ReadShot(const std::string& pngPath);

// The colour number of the standard palette for 0xRRGGBB, or -1.
int ColourOfRgb(uint32_t rgb);

// Compares an image of colour numbers with a golden one stored under
// tests/golden/<name>.png; on a mismatch writes <name>.actual.png next to it
// and returns a description of the differences, else an empty string.
// With ORN_UPDATE_GOLDEN=1 in the environment the golden file is (re)written.
std::string CompareWithGolden(const std::vector<uint8_t>& pixels, int width, int height,
                              const std::string& name);

// Writes colour numbers as an RGB PNG through the standard palette.
bool WriteColourPng(const std::string& path, const std::vector<uint8_t>& pixels, int width,
                    int height);
