#pragma once
// The motif editor: a 100 x 100 field of 4-pixel cells and its controls.

void DrawEditorScreen();
void RunMotifEditor();
