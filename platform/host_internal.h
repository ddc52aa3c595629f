#pragma once
// The host as the program sees it: the keys, buttons, presses and pointer that
// a backend's events (host_backend.h) become, and the rules kept here once for
// every backend: when input reaches the program (a quick tap is held until the
// program has seen it), when a live backend is shown a frame and when it
// sleeps, and how a scripted run's virtual clock advances. Program code never
// includes it; the entry and the tests that hold a host of their own do.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/console.h"
#include "platform/host_backend.h"

// What the program is doing when it polls; input and pacing follow from it.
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
  explicit Host(std::unique_ptr<HostBackend> backend);
  HostBackend& Backend() { return *backend_; }

  // One poll of the program: brings pending input into the state below,
  // presents a frame when one is due, and sleeps a little when the program
  // only waits for input.
  void Poll(PollKind kind);
  uint32_t NowMs();
  // Returns once the clock has reached deadline (modulo 2^32), taking input
  // and presenting meanwhile.
  void WaitUntil(uint32_t deadline);
  TimeOfDay Clock();
  // What the program has drawn since its waiting loop took the press record
  // belongs to that loop (its clock), so the loop is still waiting.
  void KeepWaiting();
  void Tone(unsigned hertz) { backend_->Tone(hertz); }
  bool HasPointer() { return backend_->HasPointer(); }
  void SetTitle(const std::string& title) { backend_->SetTitle(title); }

  // The pointer as the program sees it, always within the range.
  int PointerX() const { return pointerX_; }
  int PointerY() const { return pointerY_; }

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

 private:
  // Input, for every backend.
  bool Fetch(uint32_t timeoutMs);
  bool Apply(const HostEvent& event, bool waiting);
  bool ReleaseIfSeen();
  bool DeliverQueued(bool waiting);
  bool Held() const { return holding_ || afterRelease_; }
  void AfterPoll(PollKind kind);
  void MovePointer(int x, int y);
  void PressButton(int button);
  void ReleaseButton(int button);

  // Live backends: input, pacing and frames.
  void PollLive(PollKind kind);
  bool Pump(bool polling, bool fromBackend, uint32_t timeoutMs);
  void NoteActivity(bool input, uint32_t now);
  void IdleWait();
  void WaitLive(uint32_t deadline);
  bool MayHaveChanged() const;
  uint32_t MsUntilPresent();
  void PresentIfDue();

  // Scripted backends: input in order and the virtual clock.
  void PollScripted(PollKind kind);
  void Service(bool atPoll);
  void WaitScripted(uint32_t deadline);
  bool Dry() const { return queue_.empty() && !Held(); }
  void NoteIdleKeyboard(PollKind kind, bool dry);

  std::unique_ptr<HostBackend> backend_;
  const bool scripted_;
  int pointerX_ = 0;
  int pointerY_ = 0;

  // Input not yet delivered: a script's every event in order; a live
  // backend's pointer events held behind a quick tap.
  std::deque<HostEvent> queue_;
  std::vector<HostEvent> incoming_;
  PollKind polling_ = PollKind::Keyboard;  // the poll in progress
  bool waiting_ = false;                   // the press record was taken, and ...
  uint32_t waitingScreen_ = 0;             // ... the screen then, to see drawing since
  int unseen_ = 0;            // buttons pressed while waiting, not yet seen by the press-count call
  bool holding_ = false;      // a tap's release heads the queue until the tap is seen
  bool releaseSeen_ = false;  // the held button has been seen down since
  bool afterRelease_ = false;  // released; the rest waits for the position read

  // Live pacing and the frames shown.
  uint32_t lastPump_ = 0;  // when the backend was last asked for events
  uint32_t quietSince_ = 0;
  uint32_t quietScreen_ = 0;
  Frame shown_;
  Frame next_;
  bool exposed_ = true;  // the backend needs a frame whatever it showed
  uint32_t lastPresent_ = 0;
  uint32_t lastCheck_ = 0;
  uint32_t checkedScreen_ = 0;
  uint32_t checkedPalette_ = 0;
  uint32_t checkedCursor_ = 0;

  // Scripted: the virtual clock and the end of the input.
  uint32_t now_;
  bool pauseStarted_ = false;
  uint32_t pauseEnd_ = 0;
  int64_t clockBaseMs_;  // the time of day at clockSetAt_
  uint32_t clockSetAt_;
  bool inputEnds_ = false;  // the script is all the input there will be
  uint32_t idleScreen_ = 0;
  int idleKeyboardPolls_ = 0;
};

// The installed host; a headless one that never ends the run is installed on
// first use when none was (the batch commands use it so, and unit tests of
// other areas may skip installing one).
Host& CurrentHost();

// The frame the user should see now: the screen through the palette (all
// black out of graphics mode), the cursor and the pointer.
void CaptureFrame(const Host& host, Frame& frame);
