// The VGA colour look-up table (DAC) as the hardware keeps it, 6 bits per
// component, the EGA palette registers of the 16-colour mode, and the
// vertical retrace at 70 frames per second on the host's clock.

#include "platform/palette.h"

#include "platform/console.h"

namespace {

constexpr int DacEntries = 256;
constexpr int EgaColours = 64;
constexpr uint32_t RetracesPerSecond = 70;

uint8_t gDac[DacEntries][3];
uint32_t gVersion = 0;

// The 16-colour mode's palette registers: colour 6 shows DAC entry 20 (brown
// rather than dark yellow), colours 8..15 the bright entries 56..63.
constexpr uint8_t kPaletteRegisters[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// An EGA colour index rgbRGB: the low bit of a component gives 2/3 of full
// intensity, the high bit 1/3.
uint8_t EgaComponent(int index, int lowBit, int highBit) {
  return static_cast<uint8_t>(((index >> lowBit) & 1) * 42 + ((index >> highBit) & 1) * 21);
}

uint32_t Widen(uint8_t component) { return (component * 255u + 31u) / 63u; }

// The first frame that starts strictly after now; frame k starts at
// floor(k * 1000 / 70) ms.
uint32_t NextRetraceAfter(uint32_t now) {
  uint64_t frame = uint64_t{now} * RetracesPerSecond / 1000;
  while (frame * 1000 / RetracesPerSecond <= now) {
    ++frame;
  }
  return static_cast<uint32_t>(frame * 1000 / RetracesPerSecond);
}

}  // namespace

// Entries 0..63 hold the 64 EGA colours; the BIOS leaves the rest of the table
// to the mode, and we repeat the same 64 colours there (entry i = entry i mod 64).
void ResetPalette() {
  for (int entry = 0; entry < DacEntries; ++entry) {
    const int ega = entry % EgaColours;
    gDac[entry][0] = EgaComponent(ega, 2, 5);
    gDac[entry][1] = EgaComponent(ega, 1, 4);
    gDac[entry][2] = EgaComponent(ega, 0, 3);
  }
  ++gVersion;
}

void ReadDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  red = gDac[index][0];
  green = gDac[index][1];
  blue = gDac[index][2];
}

// The DAC keeps only the low 6 bits of what is written to it.
void WriteDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  gDac[index][0] = red & 63;
  gDac[index][1] = green & 63;
  gDac[index][2] = blue & 63;
  ++gVersion;
}

void WaitVerticalRetrace() { WaitUntil(NextRetraceAfter(MillisecondsNow())); }

uint32_t PresentedRgb(int colour) {
  const uint8_t* dac = gDac[kPaletteRegisters[colour & 15]];
  return Widen(dac[0]) << 16 | Widen(dac[1]) << 8 | Widen(dac[2]);
}

void PresentedPalette(uint32_t (&palette)[16]) {
  for (int colour = 0; colour < 16; ++colour) {
    palette[colour] = PresentedRgb(colour);
  }
}

uint32_t PaletteVersion() { return gVersion; }
