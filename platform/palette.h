#pragma once
// The VGA colour look-up table (DAC): 256 entries of three 6-bit components,
// and the EGA palette that maps the 16 colour numbers onto DAC entries.

#include <cstdint>

void ResetPalette();  // the standard VGA start values; InitGraph calls it
void ReadDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
void WriteDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void WaitVerticalRetrace();  // returns at the start of the next retrace (70 per second)

// The colour a colour number shows now, as 0xRRGGBB (6-bit components widened
// with (c * 255 + 31) / 63).
uint32_t PresentedRgb(int colour);
void PresentedPalette(uint32_t (&palette)[16]);  // PresentedRgb of all 16 colours
uint32_t PaletteVersion();                       // moves whenever a DAC entry changes
