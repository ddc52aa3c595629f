#pragma once
// The motif editor: a 100 x 100 field of 4-pixel cells and its controls.

void DrawEditorScreen();
void RunMotifEditor();
void SetDrawingViewport();
void ShowDotCount();
void ShowEditorMotifName();
void DrawEditorGrid();
void DrawEditorDots();
void ReloadEditorMotif();
void PlaceDot(int column, int row, int colour);
void AddOrEraseDot(int x, int y);
void ShiftMotif(int direction);
