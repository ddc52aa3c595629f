#pragma once
// The seam between the program and a machine. A backend (the window, the
// headless runner) is only an event source and a presenter: it reports raw
// events and shows whole frames. When input reaches the program, when a frame
// is due and how a scripted run's clock advances are decided above it, once
// for every backend (host_internal.h).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"

enum class HostEventType : uint8_t {
  Move,      // the pointer went to (x, y)
  Press,     // a button went down, at (x, y) when placed
  Release,   // a button went up, at (x, y) when placed
  Key,       // a key, as the bytes the program reads (none for a key without a code)
  Expose,    // the backend needs the frame again (uncovered, resized, pointer came or went)
  Quit,      // live: the user closed the program; scripted: no more input will come
  Click,     // scripted: pressed at (x, y), released once the program has seen it down
  Pause,     // scripted: what follows waits until the clock has advanced by ms
  SetClock,  // scripted: the time of day becomes ms after midnight
  Shot,      // scripted: the backend wants the frame of this moment; one Present answers
};

struct HostEvent {
  HostEventType type = HostEventType::Move;
  int x = 0;  // screen pixels, which may lie beyond the screen
  int y = 0;
  bool placed = false;
  int button = 0;    // 0 left, 1 right, 2 middle
  std::string keys;  // Key: characters, an extended key as 0 and its PC scan code
  uint32_t ms = 0;   // Pause, SetClock
};

// What the user sees: colour numbers through 16 colours, and the mouse
// driver's cursor over them with its hot spot at the pointer.
struct Frame {
  std::vector<uint8_t> colours;  // ScreenWidth x ScreenHeight, row by row
  uint32_t palette[16] = {};     // 0xRRGGBB
  bool cursorVisible = false;
  CursorImage cursor{};
  int pointerX = 0;
  int pointerY = 0;
};

class HostBackend {
 public:
  virtual ~HostBackend() = default;
  // Live: a person at the machine, on its real clock. Scripted: input that
  // waits for the program, on a virtual clock kept above the backend.
  virtual bool Scripted() const = 0;
  // Appends the events that came since the last call; when none has, first
  // sleeps until one comes or timeoutMs have passed (0: never sleeps).
  virtual void PollEvents(std::vector<HostEvent>& events, uint32_t timeoutMs) = 0;
  virtual void Present(const Frame& frame) = 0;
  // The clock and the time of day; where a scripted backend's clock starts.
  virtual uint32_t NowMs() = 0;
  virtual TimeOfDay LocalTime() = 0;
  virtual void Tone(unsigned hertz) = 0;  // a square wave; 0: silence
  virtual bool HasPointer() = 0;          // false: no mouse at all
  // The name the desktop shows for the program, in UTF-8; a backend without
  // a title bar has nothing to show it in.
  virtual void SetTitle(const std::string& /*title*/) {}
};

// For presenters: the frame as 0xRRGGBB row by row, the cursor drawn over it
// (on colour numbers: AND with the screen mask, then XOR with the cursor mask)
// when drawCursor.
void FrameRgb(const Frame& frame, bool drawCursor, std::vector<uint32_t>& rgb);

// The bytes the program reads for a named key: Enter, Escape, Backspace and
// Space as themselves, an extended key ("f1".."f12", "up", "down", "left",
// "right", "home", "end", "pgup", "pgdn", "ins", "del") as 0 and its PC scan
// code. Names in lower case; empty for an unknown name.
std::string KeysOfName(const std::string& name);
