// The rules above every backend: how raw events become what the program
// reads, a quick tap held until the program has seen it, when a live backend
// is shown a frame and when it sleeps, and how a scripted run's virtual clock
// advances.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/host_internal.h"
#include "platform/palette.h"

namespace {

constexpr uint32_t FrameIntervalMs = 14;  // at most about 70 presents a second
// A waiting loop sleeps until input comes, a frame falls due, or this long has
// passed (the clock it keeps shows only minutes). A change drawn without
// moving the screen's counter is shown after at most this long too, and a
// termination signal, which does not cut a sleep short, is acted on within it.
constexpr uint32_t IdleWaitMs = 25;
// A waiting loop that draws nothing and gets no input for this long sleeps
// at its looks at the press record, to spare the CPU.
constexpr uint32_t QuietBeforeSleepMs = 20;
// Looks at the keyboard ask the backend for its events at most this often:
// the renderer looks once per cell, many thousands of times a second.
constexpr uint32_t KeyboardPumpIntervalMs = 2;

constexpr int64_t MsPerDay = 24LL * 60 * 60 * 1000;
// A script's events taken and not yet delivered: when fewer wait, the backend
// is asked for more.
constexpr size_t ScriptedEventsAhead = 16;
// Without a pointer nothing ever polls the mouse: a scripted program that has
// only looked at the keyboard for this many polls in a row without drawing is
// idle.
constexpr int IdleKeyboardPolls = 1000;

bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

int64_t MsOfDay(const TimeOfDay& time) {
  return ((time.hour * 60LL + time.minute) * 60 + time.second) * 1000 + time.hundredth * 10;
}

bool SameFrame(const Frame& a, const Frame& b) {
  return a.colours == b.colours && std::memcmp(a.palette, b.palette, sizeof a.palette) == 0 &&
         a.cursorVisible == b.cursorVisible &&
         std::memcmp(&a.cursor, &b.cursor, sizeof a.cursor) == 0 && a.pointerX == b.pointerX &&
         a.pointerY == b.pointerY;
}

}  // namespace

Host::Host(std::unique_ptr<HostBackend> backend)
    : backend_(std::move(backend)),
      scripted_(backend_->Scripted()),
      now_(backend_->NowMs()),
      clockBaseMs_(MsOfDay(backend_->LocalTime())),
      clockSetAt_(now_) {}

void Host::Poll(PollKind kind) {
  polling_ = kind;
  if (scripted_) {
    PollScripted(kind);
  } else {
    PollLive(kind);
  }
  AfterPoll(kind);
}

uint32_t Host::NowMs() { return scripted_ ? now_ : backend_->NowMs(); }

void Host::WaitUntil(uint32_t deadline) {
  if (scripted_) {
    WaitScripted(deadline);
  } else {
    WaitLive(deadline);
  }
}

TimeOfDay Host::Clock() {
  if (!scripted_) {
    return backend_->LocalTime();
  }
  const int64_t ms = (clockBaseMs_ + static_cast<uint32_t>(now_ - clockSetAt_)) % MsPerDay;
  return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
          static_cast<int>(ms / 1000 % 60), static_cast<int>(ms / 10 % 100)};
}

void Host::KeepWaiting() {
  if (waiting_) {
    waitingScreen_ = ScreenVersion();
  }
}

void Host::SetRange(const PointerRange& newRange) {
  range = newRange;
  MovePointer(pointerX_, pointerY_);
}

void Host::MovePointer(int x, int y) {
  pointerX_ = std::clamp(x, range.xMin, range.xMax);
  pointerY_ = std::clamp(y, range.yMin, range.yMax);
  ++cursorVersion;
}

void Host::PressButton(int button) {
  buttons |= 1 << button;
  presses.push_back({button, pointerX_, pointerY_});
}

void Host::ReleaseButton(int button) { buttons &= ~(1 << button); }

// ---- Input, for every backend ----

// Takes the backend's events; true when a key reached the program. A
// script's events are taken a few at a time, when those taken run short.
bool Host::Fetch(uint32_t timeoutMs) {
  if (scripted_ && queue_.size() >= ScriptedEventsAhead) {
    return false;
  }
  incoming_.clear();
  backend_->PollEvents(incoming_, timeoutMs);
  bool keyed = false;
  for (HostEvent& event : incoming_) {
    switch (event.type) {
      case HostEventType::Quit:
        // A closed window ends the run at once; a script that has no more
        // to say ends it once the program waits for input it cannot get.
        if (!scripted_) {
          ExitProgram(0);
        }
        inputEnds_ = true;
        break;
      case HostEventType::Expose:
        exposed_ = true;
        break;
      case HostEventType::Key:
        // A person's keys never wait behind the pointer's events; a script's
        // commands come in order.
        if (!scripted_) {
          keys.insert(keys.end(), event.keys.begin(), event.keys.end());
          keyed = true;
          break;
        }
        [[fallthrough]];
      default:
        queue_.push_back(std::move(event));
        break;
    }
  }
  return keyed;
}

// A waiting loop once looked at the buttons without pause and saw every
// click, and read the position before the hand had moved on; here a quick
// tap, or any click on a busy machine, can reach us in one batch with what
// follows it. So a tap (a scripted click, or a button pressed while the
// program waits and let go before the press-count call has seen it down) is
// released only at the look after that call (which every waiting loop
// makes), and the pointer's events after the release (a script's every
// command) wait until the program has then read the position, or taken the
// press record or waited for a key instead. A click while the program draws
// or delays passes unseen unless still held, as it always did. Returns
// whether the event was input.
bool Host::Apply(const HostEvent& event, bool waiting) {
  const int bit = 1 << event.button;
  switch (event.type) {
    case HostEventType::Move:
      MovePointer(event.x, event.y);
      return true;
    case HostEventType::Key:
      keys.insert(keys.end(), event.keys.begin(), event.keys.end());
      return true;
    case HostEventType::Release:
      if ((unseen_ & bit) != 0) {
        unseen_ &= ~bit;
        holding_ = true;
        queue_.push_front(event);
        return true;
      }
      if (event.placed) {
        MovePointer(event.x, event.y);
      }
      ReleaseButton(event.button);
      return true;
    case HostEventType::Press:
    case HostEventType::Click:
      if (event.placed) {
        MovePointer(event.x, event.y);
      }
      PressButton(event.button);
      unseen_ = waiting ? unseen_ | bit : unseen_ & ~bit;
      if (event.type == HostEventType::Click) {
        HostEvent release;
        release.type = HostEventType::Release;
        release.button = event.button;
        holding_ = true;
        queue_.push_front(release);
      }
      return true;
    default:
      return false;
  }
}

// The held release, at the first look after the press-count call saw the
// button down; true when it came.
bool Host::ReleaseIfSeen() {
  if (!holding_ || !releaseSeen_) {
    return false;
  }
  const HostEvent release = queue_.front();
  queue_.pop_front();
  if (release.placed) {
    MovePointer(release.x, release.y);
  }
  ReleaseButton(release.button);
  holding_ = false;
  releaseSeen_ = false;
  afterRelease_ = true;
  return true;
}

// Live: the pointer's events that need not wait any longer; true when one was input.
bool Host::DeliverQueued(bool waiting) {
  bool input = false;
  while (!Held() && !queue_.empty()) {
    const HostEvent event = queue_.front();
    queue_.pop_front();
    input = Apply(event, waiting) || input;
  }
  return input;
}

void Host::AfterPoll(PollKind kind) {
  if (kind == PollKind::Presses) {
    // The press-count call sees every button that is down now; a release
    // held back for it comes at the next look. The program waits for input
    // from here until it draws or delays.
    unseen_ = 0;
    releaseSeen_ = holding_;
    waiting_ = true;
    waitingScreen_ = ScreenVersion();
  }
  // Reading the position, the press record or waiting for a key ends the
  // stretch after a tap's release.
  if (kind != PollKind::Keyboard) {
    afterRelease_ = false;
  }
}

// ---- Live backends ----

void Host::PollLive(PollKind kind) {
  const uint32_t now = backend_->NowMs();
  // A look at the keyboard comes between pieces of work (a rendering, a
  // grid, an export) or beside a waiting loop's look at the buttons: it
  // never waits, so the work runs at full speed.
  const bool fromBackend = kind != PollKind::Keyboard || now - lastPump_ >= KeyboardPumpIntervalMs;
  const bool input = Pump(true, fromBackend, 0);
  PresentIfDue();
  switch (kind) {
    case PollKind::Keyboard:
      NoteActivity(input, now);
      return;
    case PollKind::KeyWait:
      IdleWait();
      return;
    case PollKind::Pointer:
      // A look at the buttons with nothing new is the program waiting for
      // the user: sleep until input comes, or a little while.
      quietSince_ = now;
      if (!input) {
        IdleWait();
      }
      return;
    case PollKind::Presses:
      // Only waiting loops take the press record: a quiet one sleeps until
      // input comes, or a little while.
      NoteActivity(input, now);
      if (now - quietSince_ >= QuietBeforeSleepMs) {
        IdleWait();
      }
      return;
  }
}

// Takes what input there is; true when some reached the program. polling: in
// a poll of the program rather than in one of its delays. fromBackend: asks
// the backend for new events too (sleeping up to timeoutMs for one), besides
// delivering those held back.
bool Host::Pump(bool polling, bool fromBackend, uint32_t timeoutMs) {
  // In a waiting loop: taking the press record now, or has taken it and drawn
  // nothing since.
  const bool waiting =
      polling && (polling_ == PollKind::Presses || (waiting_ && ScreenVersion() == waitingScreen_));
  bool input = ReleaseIfSeen();
  input = DeliverQueued(waiting) || input;
  if (!fromBackend) {
    return input;
  }
  input = Fetch(timeoutMs) || input;
  lastPump_ = backend_->NowMs();
  return DeliverQueued(waiting) || input;
}

// Input or drawing starts a new quiet stretch.
void Host::NoteActivity(bool input, uint32_t now) {
  if (input || ScreenVersion() != quietScreen_) {
    quietScreen_ = ScreenVersion();
    quietSince_ = now;
  }
}

// Sleeps until input arrives, a frame falls due, or a little while has passed.
void Host::IdleWait() {
  Pump(true, true, std::min(IdleWaitMs, MsUntilPresent()));
  PresentIfDue();
}

void Host::WaitLive(uint32_t deadline) {
  waiting_ = false;
  uint32_t sleep = 0;
  while (true) {
    Pump(false, true, sleep);
    PresentIfDue();
    // A termination signal ends a long delay (a message's pause, a fade) as
    // promptly as a closed window does.
    if (TakeTerminationRequest()) {
      ExitProgram(0);
    }
    const int32_t remaining = static_cast<int32_t>(deadline - backend_->NowMs());
    if (remaining <= 0) {
      return;
    }
    sleep = std::min(static_cast<uint32_t>(remaining), MsUntilPresent());
  }
}

// The counters moved since the frame was last looked at, or the backend
// needs a frame: a present is due as soon as the pace allows.
bool Host::MayHaveChanged() const {
  return exposed_ || ScreenVersion() != checkedScreen_ || PaletteVersion() != checkedPalette_ ||
         cursorVersion != checkedCursor_;
}

uint32_t Host::MsUntilPresent() {
  if (!MayHaveChanged()) {
    return IdleWaitMs;
  }
  const uint32_t since = backend_->NowMs() - lastPresent_;
  return since >= FrameIntervalMs ? 0 : FrameIntervalMs - since;
}

// Presents when the picture differs from the one shown, at most once per
// frame interval. The counters only hasten the look: drawing that does not
// move them is found by comparing, once per frame interval.
void Host::PresentIfDue() {
  const uint32_t now = backend_->NowMs();
  if (now - lastPresent_ < FrameIntervalMs ||
      (!MayHaveChanged() && now - lastCheck_ < FrameIntervalMs)) {
    return;
  }
  lastCheck_ = now;
  checkedScreen_ = ScreenVersion();
  checkedPalette_ = PaletteVersion();
  checkedCursor_ = cursorVersion;
  CaptureFrame(*this, next_);
  if (!exposed_ && SameFrame(next_, shown_)) {
    return;
  }
  exposed_ = false;
  std::swap(shown_, next_);
  lastPresent_ = now;
  backend_->Present(shown_);
}

// ---- Scripted backends ----

// Every poll adds a millisecond to the virtual clock; input reaches the
// program only at polls, one command at a time.
void Host::PollScripted(PollKind kind) {
  Fetch(0);
  const bool dry = Dry();
  ++now_;
  if (inputEnds_ && dry && kind != PollKind::Keyboard) {
    ExitProgram(0);
  }
  if (dry && kind == PollKind::KeyWait) {
    std::fprintf(stderr, "headless: the program waits for a key and the script has none left\n");
    ExitProgram(3);
  }
  NoteIdleKeyboard(kind, dry);
  Service(true);
}

void Host::NoteIdleKeyboard(PollKind kind, bool dry) {
  if (HasPointer() || !inputEnds_ || !dry || kind != PollKind::Keyboard ||
      ScreenVersion() != idleScreen_) {
    idleScreen_ = ScreenVersion();
    idleKeyboardPolls_ = 0;
    return;
  }
  if (++idleKeyboardPolls_ >= IdleKeyboardPolls) {
    ExitProgram(0);
  }
}

// Carries out the script as far as it can go now. Input is delivered only at
// a poll, one command per poll (a tap's release counts as one), so that the
// program sees each one; nothing passes a tap until its release.
void Host::Service(bool atPoll) {
  if (atPoll && ReleaseIfSeen()) {
    return;
  }
  while (!queue_.empty() && !holding_) {
    const HostEvent& event = queue_.front();
    switch (event.type) {
      case HostEventType::Pause:
        if (!pauseStarted_) {
          pauseStarted_ = true;
          pauseEnd_ = now_ + event.ms;
        }
        if (Before(now_, pauseEnd_)) {
          return;
        }
        pauseStarted_ = false;
        break;
      case HostEventType::SetClock:
        clockBaseMs_ = event.ms;
        clockSetAt_ = now_;
        break;
      case HostEventType::Shot:
        CaptureFrame(*this, next_);
        backend_->Present(next_);
        break;
      default: {
        if (!atPoll || afterRelease_) {
          return;
        }
        const HostEvent input = event;
        queue_.pop_front();
        Apply(input, false);
        return;
      }
    }
    queue_.pop_front();
  }
}

void Host::WaitScripted(uint32_t deadline) {
  Fetch(0);
  Service(false);
  // A script pause that runs out inside this wait is honoured on time, so
  // that what follows it (a shot, a clock) happens at its moment.
  while (pauseStarted_ && Before(now_, pauseEnd_) && !Before(deadline, pauseEnd_)) {
    now_ = pauseEnd_;
    Service(false);
  }
  if (Before(now_, deadline)) {
    now_ = deadline;
  }
  Service(false);
}

void CaptureFrame(const Host& host, Frame& frame) {
  frame.colours.resize(ScreenWidth * ScreenHeight);
  // Out of graphics mode the screen shows nothing of the picture.
  if (!GraphicsOpen()) {
    std::fill(frame.colours.begin(), frame.colours.end(), 0);
    std::fill(std::begin(frame.palette), std::end(frame.palette), 0);
    frame.cursorVisible = false;
  } else {
    // Eight pixels at a time: a look for a due frame copies the screen up to
    // 70 times a second, idle loops included.
    static_assert(ScreenWidth * ScreenHeight % 8 == 0, "whole words");
    const uint8_t* screen = ScreenPixels();
    for (int i = 0; i < ScreenWidth * ScreenHeight; i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, screen + i, sizeof word);
      word &= 0x0F0F0F0F0F0F0F0FULL;
      std::memcpy(&frame.colours[i], &word, sizeof word);
    }
    PresentedPalette(frame.palette);
    frame.cursorVisible = host.cursorVisible;
  }
  frame.cursor = host.cursor;
  frame.pointerX = host.PointerX();
  frame.pointerY = host.PointerY();
}
