// Shared helpers of the PostScript tests.
#include "page_support.h"

// Indexed by screen colour number: per pixel, the red, green and blue hex pairs a colour page
// holds.
const char* const ExpectedRgb[16] = {"000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA",
                                     "AA5500", "AAAAAA", "555555", "5555FF", "55FF55", "55FFFF",
                                     "FF5555", "FF55FF", "FFFF55", "FFFFFF"};
// Colour number times 16 in hex, so colour 9 gives 90.
const char* const ExpectedGrey[16] = {"00", "10", "20", "30", "40", "50", "60", "70",
                                      "80", "90", "A0", "B0", "C0", "D0", "E0", "F0"};
