#pragma once
// PNG files of colour numbers through a palette: the screen shots of the
// headless runs and the batch commands' pictures.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A picture of 0xRRGGBB pixels, row by row, as an 8-bit RGB PNG (the
// overlays of identify); false with a one-line reason in error.
bool WritePng(const std::string& path, const std::vector<uint32_t>& rgb, int width, int height,
              std::string& error);

// A picture of colour numbers (0..15, row by row) as a 16-colour palette PNG:
// the same pixels as an RGB PNG, in about half the bytes and time.
bool WriteColourPng(const std::string& path, const std::vector<uint8_t>& colours, int width,
                    int height, const uint32_t (&palette)[16], std::string& error);

// The same for a picture too large to hold whole: its rows are drawn a band
// at a time, top to bottom, each band written before the next is drawn.
// draw(top, rows, out) puts rows x width colour numbers into out. A
// resolution other than 0 is written into the file (pixels per metre).
using DrawRows = std::function<void(int top, int rows, uint8_t* out)>;
bool WriteColourPngInBands(const std::string& path, int width, int height, int bandRows,
                           const uint32_t (&palette)[16], const DrawRows& draw, std::string& error,
                           uint32_t pixelsPerMetre = 0);
