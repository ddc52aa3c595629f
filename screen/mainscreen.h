#pragma once
// The main screen: title band, group list, buttons, swatches, clock, paper,
// and the pattern drawn on the paper.

#include <string>

void DrawMainScreen();
void SetFullViewport();
void SetBelowTitleViewport();
void DrawPaper();
// The paper, the pattern on it (engine/renderer.h), a beep and "Done !".
void RenderPattern();
void DrawPaperSwatch();  // the swatch beside the clock in PaperColour
void DrawMotifLabel();
// The window's title: the program and the motif's name, as in
// "ORNAMENTA - random.mtf". Every change of the name shows there.
void TitleWithMotifName();
void MarkCurrentGroup(int group);
void ToggleGroupGrid(int group);
void DrawTitleStars();
void UpdateClock();
std::string TwoDigits(int n);
