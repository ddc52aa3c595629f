// The driver's twelve graphics cursors. Each is drawn as a picture of 16 rows
// of 16 pixels: '.' transparent (screen mask 1, cursor mask 0), 'B' black
// (0, 0), 'W' white (0, 1); none of them inverts the screen. The program
// selects only shape 1, the arrow, whose masks are the driver's standard
// arrow; the rest complete the table.
#include "mouse/mouse.h"

namespace {

// Counts characters up to the terminating zero, written by hand so that Draw can call it during
// constant evaluation. The text must be non-null and zero-terminated.
constexpr int Length(const char* text) {
  int n = 0;
  while (text[n] != '\0') {
    ++n;
  }
  return n;
}

// Masks from a picture; a row that is not 16 pixels of the three kinds stops
// the build, since the table is evaluated while compiling.
constexpr CursorImage Draw(const char* const (&rows)[16], int hotSpotX, int hotSpotY) {
  // Value-initialised, so both masks start as all zero bits and the hot spot as zero; each pixel
  // then only needs to set the bits that are 1 for its kind.
  CursorImage image{};
  // Row r of the picture fills mask word r in both masks, so picture row 0 is the top row of the
  // cursor.
  for (int r = 0; r < 16; ++r) {
    // The width is checked before the column loop, so that loop reads only the 16 characters of
    // the row. A row of 15 characters throws here, and so does one of 17.
    if (Length(rows[r]) != 16) {
      throw "a cursor row is not 16 pixels wide";
    }
    // Columns run from left to right, each mapped to one bit of the 16-bit mask word for this row.
    for (int c = 0; c < 16; ++c) {
      // Column 0 is the high bit and column 15 the low bit: c = 0 gives 0x8000, c = 3 gives
      // 0x1000, c = 15 gives 0x0001.
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> c);
      switch (rows[r][c]) {
        // Screen mask 1 with cursor mask 0 leaves the screen pixel as it is. In the arrow's top
        // row "BB..............", columns 2 to 15 are set, giving a screen mask of 0x3FFF and a
        // cursor mask of 0.
        case '.':
          image.screenMask[r] |= bit;
          break;
        // Black needs both bits clear, which they already are from the zeroed image, so nothing is
        // set.
        case 'B':
          break;
        // White sets only the cursor mask bit. In the arrow's second row "BWB.............", the
        // cursor mask is 0x4000 and the screen mask is 0x1FFF for columns 3 to 15.
        case 'W':
          image.cursorMask[r] |= bit;
          break;
        // Any other character, including a lower-case letter or a space, throws, just as a row of
        // the wrong width does.
        default:
          throw "a cursor pixel is not one of . B W";
      }
    }
  }
  // The hot spot is stored as given, in pixels from the top left of the picture, with x as the
  // column and y as the row. It is not checked against the 16 x 16 picture, so each entry in the
  // table supplies a point that lies inside its own drawing.
  image.hotSpotX = hotSpotX;
  image.hotSpotY = hotSpotY;
  return image;
}

}  // namespace

// clang-format off
constexpr CursorImage CursorShapes[CursorShapeCount] = {
    // 1: the arrow, hot spot (0, 0)
    Draw({
        "BB..............",
        "BWB.............",
        "BWWB............",
        "BWWWB...........",
        "BWWWWB..........",
        "BWWWWWB.........",
        "BWWWWWWB........",
        "BWWWWWWWB.......",
        "BWWWWWWWWB......",
        "BWWWWWWWWWB.....",
        "BWWWWWBBBBBB....",
        "BWWBBWWB........",
        "BBB.BWWB........",
        ".....BWWB.......",
        ".....BWWB.......",
        ".....BBBB.......",
    }, 0, 0),
    // 2: upward arrow, hot spot (7, 0)
    Draw({
        "......BBB.......",
        ".....BBWBB......",
        "....BBWWWBB.....",
        "...BBWWWWWBB....",
        "..BBWWWWWWWBB...",
        ".BBWWWWWWWWWBB..",
        ".BWWWWWWWWWWWB..",
        ".BBBBBWWWBBBBB..",
        ".....BWWWB......",
        ".....BWWWB......",
        ".....BWWWB......",
        ".....BWWWB......",
        ".....BWWWB......",
        ".....BWWWB......",
        ".....BBBBB......",
        "................",
    }, 7, 0),
    // 3: arrow pointing left, hot spot (0, 4)
    Draw({
        "...BBB..........",
        "..BBWB..........",
        ".BBWWBBBBBBBBBB.",
        "BBWWWWWWWWWWWWB.",
        "BWWWWWWWWWWWWWB.",
        "BBWWWWWWWWWWWWB.",
        ".BBWWBBBBBBBBBB.",
        "..BBWB..........",
        "...BBB..........",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
    }, 0, 4),
    // 4: check mark, hot spot (5, 8)
    Draw({
        "...........BBBB.",
        "..........BBWWB.",
        ".........BBWWBB.",
        "........BBWWBB..",
        ".BBBB..BBWWBB...",
        ".BWWBBBBWWBB....",
        ".BBWWBBWWBB.....",
        "..BBWWWWBB......",
        "...BBWWBB.......",
        "....BBBB........",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
    }, 5, 8),
    // 5: pointing hand, hot spot (5, 0)
    Draw({
        "....BBB.........",
        "....BWB.........",
        "....BWB.........",
        "....BWBBBBB.....",
        "....BWBWBWBBB...",
        ".BBBBWBWBWBWB...",
        ".BWBBWWWWWWWB...",
        ".BWWBWWWWWWWB...",
        ".BBWWWWWWWWWB...",
        "..BWWWWWWWWWB...",
        "..BBWWWWWWWBB...",
        "...BWWWWWWWB....",
        "...BBWWWWWBB....",
        "....BWWWWWB.....",
        "....BBBBBBB.....",
        "................",
    }, 5, 0),
    // 6: cross, hot spot (8, 7)
    Draw({
        ".......BBB......",
        ".......BWB......",
        ".......BWB......",
        ".......BWB......",
        ".......BWB......",
        ".......BWB......",
        ".BBBBBBBWBBBBBBB",
        ".BWWWWWWWWWWWWWB",
        ".BBBBBBBWBBBBBBB",
        ".......BWB......",
        ".......BWB......",
        ".......BWB......",
        ".......BWB......",
        ".......BWB......",
        ".......BBB......",
        "................",
    }, 8, 7),
    // 7: hourglass, hot spot (8, 8)
    Draw({
        "..BBBBBBBBBBBBB.",
        "..BWWWWWWWWWWWB.",
        "..BBWWWWWWWWWBB.",
        "...BBWWWWWWWBB..",
        "....BBWWWWWBB...",
        ".....BBWWWBB....",
        "......BBWBB.....",
        ".......BWB......",
        ".......BWB......",
        "......BBWBB.....",
        ".....BBWWWBB....",
        "....BBWWWWWBB...",
        "...BBWWWWWWWBB..",
        "..BBWWWWWWWWWBB.",
        "..BWWWWWWWWWWWB.",
        "..BBBBBBBBBBBBB.",
    }, 8, 8),
    // 8: the arrow again, hot spot (0, 0)
    Draw({
        "BB..............",
        "BWB.............",
        "BWWB............",
        "BWWWB...........",
        "BWWWWB..........",
        "BWWWWWB.........",
        "BWWWWWWB........",
        "BWWWWWWWB.......",
        "BWWWWWWWWB......",
        "BWWWWWWWWWB.....",
        "BWWWWWBBBBBB....",
        "BWWBBWWB........",
        "BBB.BWWB........",
        ".....BWWB.......",
        ".....BWWB.......",
        ".....BBBB.......",
    }, 0, 0),
    // 9: short arrow pointing left, hot spot (1, 8)
    Draw({
        "................",
        "................",
        "................",
        "....BBB.........",
        "...BBWB.........",
        "..BBWWB.........",
        ".BBWWWBBBBBB....",
        "BBWWWWWWWWWB....",
        "BWWWWWWWWWWB....",
        "BBWWWWWWWWWB....",
        ".BBWWWBBBBBB....",
        "..BBWWB.........",
        "...BBWB.........",
        "....BBB.........",
        "................",
        "................",
    }, 1, 8),
    // 10: short arrow pointing right, hot spot (14, 8)
    Draw({
        "................",
        "................",
        "................",
        ".........BBB....",
        ".........BWBB...",
        ".........BWWBB..",
        "....BBBBBBWWWBB.",
        "....BWWWWWWWWWBB",
        "....BWWWWWWWWWWB",
        "....BWWWWWWWWWBB",
        "....BBBBBBWWWBB.",
        ".........BWWBB..",
        ".........BWBB...",
        ".........BBB....",
        "................",
        "................",
    }, 14, 8),
    // 11: thin upward arrow, hot spot (7, 1)
    Draw({
        "......BBB.......",
        ".....BBWBB......",
        "....BBWWWBB.....",
        "...BBWWWWWBB....",
        "...BWWWWWWWB....",
        "...BBBBWBBBB....",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BBB.......",
    }, 7, 1),
    // 12: thin downward arrow, hot spot (7, 14)
    Draw({
        "......BBB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "......BWB.......",
        "...BBBBWBBBB....",
        "...BWWWWWWWB....",
        "...BBWWWWWBB....",
        "....BBWWWBB.....",
        ".....BBWBB......",
        "......BBB.......",
    }, 7, 14),
};
// clang-format on
