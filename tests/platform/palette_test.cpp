// The colour look-up table, the colours the 16 colour numbers show, and the
// pace of the vertical retrace on the headless clock.
#include "platform/palette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "testhost.h"

namespace {

TEST(PaletteTest, ColourNumbersShowTheStandardColours) {
  ResetPalette();
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(PresentedRgb(colour), expected[colour]) << colour;
  }
}

TEST(PaletteTest, StartValuesAreTheEgaColoursInSixBits) {
  ResetPalette();
  const struct {
    uint8_t index, red, green, blue;
  } cases[] = {{0, 0, 0, 0},     {1, 0, 0, 42},    {20, 42, 21, 0},
               {56, 21, 21, 21}, {63, 63, 63, 63}, {0b111010, 21, 63, 21}};
  for (const auto& c : cases) {
    uint8_t red = 99, green = 99, blue = 99;
    ReadDacEntry(c.index, red, green, blue);
    EXPECT_EQ(red, c.red) << int(c.index);
    EXPECT_EQ(green, c.green) << int(c.index);
    EXPECT_EQ(blue, c.blue) << int(c.index);
  }
  for (int index = 1; index < 256; ++index) {
    uint8_t red, green, blue;
    ReadDacEntry(static_cast<uint8_t>(index), red, green, blue);
    EXPECT_LE(red, 63) << index;
    EXPECT_LE(green, 63) << index;
    EXPECT_LE(blue, 63) << index;
  }
}

TEST(PaletteTest, WritesKeepSixBitsAndShowAtOnce) {
  ResetPalette();
  const uint32_t version = PaletteVersion();
  WriteDacEntry(63, 0xFF, 0x40, 31);  // only the low 6 bits reach the DAC
  EXPECT_NE(PaletteVersion(), version);
  uint8_t red, green, blue;
  ReadDacEntry(63, red, green, blue);
  EXPECT_EQ(red, 63);
  EXPECT_EQ(green, 0);
  EXPECT_EQ(blue, 31);
  EXPECT_EQ(PresentedRgb(15), 0xFF007Du);  // (31 * 255 + 31) / 63 = 125
  WriteDacEntry(20, 1, 2, 3);
  EXPECT_EQ(PresentedRgb(6), 0x04080Cu);
  EXPECT_EQ(PresentedRgb(4), 0xAA0000u);  // an entry no colour number shows is not seen

  const uint32_t beforeReset = PaletteVersion();
  InitGraph();  // starting graphics resets the table
  EXPECT_NE(PaletteVersion(), beforeReset);
  EXPECT_EQ(PresentedRgb(15), 0xFFFFFFu);
  EXPECT_EQ(PresentedRgb(6), 0xAA5500u);
}

TEST(RetraceTest, SeventyRetracesASecondEachAtTheStartOfAFrame) {
  InstallTestHost();
  // Frame k starts at floor(k * 1000 / 70) ms.
  std::vector<uint32_t> starts;
  WaitVerticalRetrace();
  const uint32_t first = MillisecondsNow();
  for (int i = 0; i < 70; ++i) {
    WaitVerticalRetrace();
    starts.push_back(MillisecondsNow() - first);
  }
  EXPECT_EQ(starts.back(), 1000u);
  for (size_t i = 0; i < starts.size(); ++i) {
    const uint32_t step = starts[i] - (i == 0 ? 0 : starts[i - 1]);
    EXPECT_TRUE(step == 14 || step == 15) << i << ": " << step;
  }

  // Waiting at the start of a frame waits for the next; anywhere inside a
  // frame it returns at the next frame's start.
  const uint32_t frameStart = MillisecondsNow();
  Delay(3);
  WaitVerticalRetrace();
  const uint32_t next = MillisecondsNow();
  EXPECT_TRUE(next - frameStart == 14 || next - frameStart == 15) << next - frameStart;
}

}  // namespace
