#pragma once
// PNG files read back as 0xRRGGBB pixels, row by row: the tests' shots and
// pictures. (The program's writers are in platform/png.h.)

#include <cstdint>
#include <string>
#include <vector>

// Any PNG, read as RGB (transparency composed over black); false with a reason.
bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height,
             std::string& error);
