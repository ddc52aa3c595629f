#pragma once
// PNG files of 0xRRGGBB pixels, row by row: the tests' shots read back, and
// their images written for a person to look at. (The program writes its
// pictures as colour numbers, platform/png.h.)

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB PNG; false with a one-line reason in error.
bool WritePng(const std::string& path, const std::vector<uint32_t>& rgb, int width, int height,
              std::string& error);

// Any PNG, read as RGB (transparency composed over black); false with a reason.
bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height,
             std::string& error);
