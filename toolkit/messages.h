#pragma once
// Message boxes, notices, save slots, the pause, the beep and mouse ranges.

#include <string>

void Pause();
void Beep();
void ResetMouseRange();
void SetMouseRange(int xMin, int xMax, int yMin, int yMax);
void ShowMessage(const std::string& text);
void OpenNotice(const std::string& text);
void CloseNotice();
void ShowTimedMessage(int milliseconds, const std::string& text);
void ShowDone();
// Slots 1..4 (2 options dialog, 3 prompts and notices, 4 messages; 1 free);
// other numbers do nothing. A second save into a full slot replaces its image;
// restoring puts the image with its top-left corner at (x, y) and empties the
// slot, and restoring an empty slot does nothing.
void SaveArea(int x1, int y1, int x2, int y2, int slot);
void RestoreArea(int x, int y, int slot);
