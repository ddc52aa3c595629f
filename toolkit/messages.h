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
void SaveArea(int x1, int y1, int x2, int y2, int slot);
void RestoreArea(int x, int y, int slot);
