#pragma once
// The mouse driver interface: hidden-count cursor, positions, press counts,
// ranges and cursor shapes over the host's pointer. Without a pointer every
// call does nothing and every read gives zeros.

#include <cstdint>

#include "platform/console.h"

extern bool MousePresent;

void InitMouse();
void ResetMouse();
void ShowMouse();
void HideMouse();
void GetMouseState(int& buttons, int& x, int& y);
// button in: 0 left, 1 right, 2 middle; out: the state word of all buttons now.
void GetButtonPress(int& button, int& count, int& x, int& y);
void SetMouseXRange(int minimum, int maximum);
void SetMouseYRange(int minimum, int maximum);
// The driver's cursor shapes, numbered from 1 (stored from index 0); 1 is the
// arrow, 8 the same arrow again.
constexpr int CursorShapeCount = 12;
extern const CursorImage CursorShapes[CursorShapeCount];
void SetCursorShape(int index);  // 1..12; any other index changes nothing
void PrepareHerculesMouse(int driver, int page);
