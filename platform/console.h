#pragma once
// What the program reads and hears from the machine besides the screen:
// keyboard, millisecond delay, speaker, time of day, and the raw pointer that
// the mouse layer turns into the driver's semantics. Every call here pumps the
// host's events and presents a frame when one is due.

#include <cstdint>
#include <string>
#include <vector>

// Keyboard: characters as typed; Enter 13, Escape 27, Backspace 8; an extended
// key arrives as 0 followed by its scan code.
bool KeyPressed();
char ReadKey();  // waits (sleeping) for a key when none is waiting
// A look as KeyPressed; when a key is waiting, the one ReadKey would return
// next, left waiting.
bool NextKey(char& key);

void Delay(unsigned milliseconds);
uint32_t MillisecondsNow();             // the host's clock (virtual when headless)
void WaitUntil(uint32_t milliseconds);  // sleeps until the clock reaches it
void Sound(unsigned hertz);             // starts a square-wave tone
void NoSound();
// What the desktop names the window (ignored without one).
void SetWindowTitle(const std::string& title);

struct TimeOfDay {
  int hour;       // 0..23
  int minute;     // 0..59
  int second;     // 0..59
  int hundredth;  // 0..99
};
TimeOfDay GetTimeOfDay();

// The pointer as the host sees it, in screen pixels 0..639 / 0..479.
bool PointerAvailable();  // false: no mouse (the driver then reads zeros)
struct PointerState {
  int x;
  int y;
  int buttons;  // bit 0 left, bit 1 right, bit 2 middle
};
PointerState PollPointer();
struct ButtonPress {
  int button;  // 0 left, 1 right, 2 middle
  int x;
  int y;
};
std::vector<ButtonPress> TakeButtonPresses();  // presses since the last call, oldest first
void ForgetButtonPresses();  // drops them without a poll (the driver's reset reads nothing)
// The buttons held as of that same poll, without polling again: the driver's
// press-count call reads both at one moment.
int ButtonsAtLastPoll();
// Called by a waiting loop after drawing of its own (a clock): a quick tap
// that arrives now is still held until the loop next looks at the buttons,
// as one taking a moment would have been seen on the machine.
void KeepWaiting();

// The range the host keeps the pointer in (reported positions, presses and the
// drawn cursor are clamped into it); the whole screen at start.
void SetPointerRange(int xMin, int xMax, int yMin, int yMax);

// The driver's cursor, drawn by the host over the presented frame at the
// pointer (never into the framebuffer). Masks: one word per row, bit 15
// leftmost; AND then XOR on colour numbers.
struct CursorImage {
  uint16_t screenMask[16];
  uint16_t cursorMask[16];
  int hotSpotX;
  int hotSpotY;
};
void SetCursorOverlay(bool visible, const CursorImage& image);
