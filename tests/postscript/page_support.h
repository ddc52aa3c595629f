#pragma once
// What the PostScript tests share: the sample texts a page must hold per
// colour.

// The sample texts of the 16 screen colours as a reader must see them.
extern const char* const ExpectedRgb[16];
extern const char* const ExpectedGrey[16];
