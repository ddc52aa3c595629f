#pragma once
// PNG files of 0xRRGGBB pixels, row by row: the screen shots of the headless
// runs, and whatever else is saved as a picture.

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB PNG; false with a one-line reason in error.
bool WritePng(const std::string& path, const std::vector<uint32_t>& rgb, int width, int height,
              std::string& error);

// A picture of colour numbers (0..15, row by row) as a 16-colour palette PNG:
// the same pixels as the RGB form, in about half the bytes and time.
bool WriteColourPng(const std::string& path, const std::vector<uint8_t>& colours, int width,
                    int height, const uint32_t (&palette)[16], std::string& error);

// Any PNG, read as RGB (transparency composed over black); false with a reason.
bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height,
             std::string& error);
