#pragma once
// The main screen: title band, group list, buttons, swatches, clock, paper.

#include <string>

void DrawMainScreen();
void SetFullViewport();
void SetBelowTitleViewport();
void DrawPaper();
void DrawPaperSwatch();  // the swatch beside the clock in PaperColour
void DrawMotifLabel();
void MarkCurrentGroup(int group);
void ToggleGroupGrid(int group);
void DrawTitleStars();
void UpdateClock();
std::string TwoDigits(int n);
