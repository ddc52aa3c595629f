#pragma once
// The 8 x 8 bitmap font of the graphics library (private to platform/).

#include <cstdint>

constexpr int GlyphSize = 8;

// The eight rows of a character, top first, bit 7 the leftmost pixel; nullptr
// for a code that has no glyph (it draws nothing but still takes its cell).
const uint8_t* GlyphRows(unsigned char code);
