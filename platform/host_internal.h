#pragma once
// The Host class behind host.h and console.h: what each backend (window,
// headless) provides, and the input state that the backends fill and the
// console layer reads. Program code never includes it; the entry and the
// tests that hold a host of their own need it for the complete type.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"

// What the program is doing when it polls; the backends pace themselves by it.
enum class PollKind {
  Keyboard,  // a look at the keyboard (KeyPressed, or ReadKey with a key waiting)
  KeyWait,   // ReadKey with nothing waiting: the program waits for a key
  Pointer,   // PollPointer: the buttons and position are read
  Presses,   // TakeButtonPresses: the press record and the buttons held
};

struct PointerRange {
  int xMin = 0;
  int xMax = 639;
  int yMin = 0;
  int yMax = 479;
};

class Host {
 public:
  virtual ~Host() = default;

  // One poll of the program: brings pending input into the state below and
  // presents a frame when one is due.
  virtual void Poll(PollKind kind) = 0;
  virtual uint32_t NowMs() = 0;
  // Returns once the clock has reached deadline (modulo 2^32), pumping and
  // presenting meanwhile.
  virtual void WaitUntil(uint32_t deadline) = 0;
  virtual TimeOfDay Clock() = 0;
  virtual void Tone(unsigned hertz) = 0;  // 0: silence
  virtual bool HasPointer() = 0;

  // The pointer as the program sees it, always within the range.
  int PointerX() const { return pointerX_; }
  int PointerY() const { return pointerY_; }

  // Input, filled by the backends through the calls below.
  std::deque<char> keys;
  int buttons = 0;                   // bit 0 left, bit 1 right, bit 2 middle
  std::vector<ButtonPress> presses;  // since the program last took them

  // Kept by the console layer. As with the mouse driver, the pointer cannot
  // leave the range, a new range moves it in, and it stays there when the
  // range is widened again, until it next moves.
  void SetRange(const PointerRange& newRange);
  PointerRange range;  // read here; changed only through SetRange
  bool cursorVisible = false;
  CursorImage cursor{};
  uint32_t cursorVersion = 0;  // moves when the drawn cursor may look different

 protected:
  void MovePointer(int x, int y);  // kept within the range
  void PressButton(int button);    // 0 left, 1 right, 2 middle; records the press
  void ReleaseButton(int button);

 private:
  int pointerX_ = 0;
  int pointerY_ = 0;
};

// The installed host; a headless one that never ends the run is installed on
// first use when none was (unit tests of other areas may skip InstallTestHost).
Host& CurrentHost();

// The characters the program reads for a named key: Enter, Escape, Backspace
// and Space as themselves, an extended key ("f1".."f12", "up", "down",
// "left", "right", "home", "end", "pgup", "pgdn", "ins", "del") as 0 and its
// PC scan code. Names in lower case; empty for an unknown name.
std::string KeysOfName(const std::string& name);

// The screen as the user sees it, as colour numbers 0..15 and the 16 colours
// they show (all black out of graphics mode), the cursor as below.
void ComposeColours(const Host& host, bool drawCursor, std::vector<uint8_t>& colours,
                    uint32_t (&palette)[16]);
// The screen as the user sees it, as 0xRRGGBB row by row: the framebuffer
// through the palette, with the driver's cursor over it when drawCursor.
void ComposeFrame(const Host& host, bool drawCursor, std::vector<uint32_t>& rgb);
