// The window host: an SDL2 window that shows the screen through the palette at
// a whole-number scale, the mouse and keyboard translated into what the
// program expects, and the PC speaker as a square wave. Only this file knows
// SDL; it is built as a module of its own, loaded when a window is opened.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/palette.h"
#include "platform/window_module.h"

namespace {

constexpr uint32_t FrameIntervalMs = 14;  // at most about 70 presents a second
// A waiting loop sleeps until input comes, a frame falls due, or this long has
// passed (the clock it keeps shows only minutes).
constexpr uint32_t IdleWaitMs = 50;
// A waiting loop that draws nothing and gets no input for this long sleeps
// at its looks at the press record, to spare the CPU.
constexpr uint32_t QuietBeforeSleepMs = 20;
// Looks at the keyboard ask the system for its events at most this often:
// the renderer looks once per cell, many thousands of times a second.
constexpr uint32_t KeyboardPumpIntervalMs = 2;
// Room left on the desktop for the window's frame when choosing the scale.
constexpr int FrameAllowance = 48;
constexpr int AudioRate = 48000;
constexpr uint32_t SilenceBeforeCloseMs = 1000;
constexpr int16_t Amplitude = 3000;

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

// Owns an initialised SDL; shuts it down last.
struct SdlLibrary {
  SdlLibrary() = default;
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
  ~SdlLibrary() { SDL_Quit(); }
};

// The speaker: a square wave at the requested pitch. A tone is heard for at
// least 10 ms however soon it is stopped, so that a short beep is never lost
// between two audio buffers. Without an audio device it stays silent.
class Speaker {
 public:
  Speaker() = default;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  ~Speaker() { Close(); }

  void Tone(unsigned hertz) {
    if (hertz != 0 && device_ == 0 && !failed_) {
      Open();
    }
    if (device_ == 0) {
      return;
    }
    SDL_LockAudioDevice(device_);
    on_ = hertz != 0;
    if (on_) {
      hertz_ = hertz;
      owedSamples_ = AudioRate / 100;
    }
    SDL_UnlockAudioDevice(device_);
    silentSince_ = SDL_GetTicks();
  }

  // An open device keeps its audio thread waking about a hundred times a
  // second: a second after the last tone it is closed, and the next tone
  // opens it again.
  void RestIfSilent() {
    if (device_ != 0 && !on_ && SDL_GetTicks() - silentSince_ >= SilenceBeforeCloseMs) {
      Close();
    }
  }

 private:
  static void Fill(void* userdata, Uint8* stream, int length) {
    auto* speaker = static_cast<Speaker*>(userdata);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < length / 2; ++i) {
      if (!speaker->on_ && speaker->owedSamples_ == 0) {
        samples[i] = 0;
        speaker->phase_ = 0;
        continue;
      }
      samples[i] = speaker->phase_ < 0.5 ? Amplitude : static_cast<int16_t>(-Amplitude);
      speaker->phase_ += static_cast<double>(speaker->hertz_) / AudioRate;
      if (speaker->phase_ >= 1.0) {
        speaker->phase_ -= 1.0;
      }
      if (speaker->owedSamples_ > 0) {
        --speaker->owedSamples_;
      }
    }
  }

  // The device is opened at the first tone: a program that never beeps
  // neither waits for the sound system nor keeps an audio thread busy.
  void Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failed_ = true;
      return;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = AudioRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = Fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
      failed_ = true;
      return;
    }
    SDL_PauseAudioDevice(device_, 0);
  }

  void Close() {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
    }
  }

  bool failed_ = false;  // no audio here: not tried again
  SDL_AudioDeviceID device_ = 0;
  uint32_t silentSince_ = 0;
  // Shared with the audio thread under the device lock.
  bool on_ = false;
  unsigned hertz_ = 0;
  int owedSamples_ = 0;
  double phase_ = 0;
};

// Where the 640 x 480 picture lies in the window's drawable area.
struct Placement {
  int scale;
  int left;
  int top;
};

Placement PlacementIn(int width, int height) {
  const int scale = std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
  return {scale, (width - ScreenWidth * scale) / 2, (height - ScreenHeight * scale) / 2};
}

// A key as the program reads it: characters, or 0 and the PC scan code.
std::string KeysOf(SDL_Keycode key) {
  struct Named {
    SDL_Keycode key;
    const char* name;
  };
  static const Named Table[] = {
      {SDLK_RETURN, "enter"},  {SDLK_KP_ENTER, "enter"},
      {SDLK_ESCAPE, "escape"}, {SDLK_BACKSPACE, "backspace"},
      {SDLK_F1, "f1"},         {SDLK_F2, "f2"},
      {SDLK_F3, "f3"},         {SDLK_F4, "f4"},
      {SDLK_F5, "f5"},         {SDLK_F6, "f6"},
      {SDLK_F7, "f7"},         {SDLK_F8, "f8"},
      {SDLK_F9, "f9"},         {SDLK_F10, "f10"},
      {SDLK_F11, "f11"},       {SDLK_F12, "f12"},
      {SDLK_UP, "up"},         {SDLK_DOWN, "down"},
      {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"},
      {SDLK_HOME, "home"},     {SDLK_END, "end"},
      {SDLK_PAGEUP, "pgup"},   {SDLK_PAGEDOWN, "pgdn"},
      {SDLK_INSERT, "ins"},    {SDLK_DELETE, "del"},
  };
  for (const Named& entry : Table) {
    if (entry.key == key) {
      return KeysOfName(entry.name);
    }
  }
  return "";
}

class WindowHost : public Host {
 public:
  // SDL's video is initialised; the host owns it from here on.
  bool Open(int scale, std::string& error) {
    window_.reset(SDL_CreateWindow("ORNAMENTA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   ScreenWidth * scale, ScreenHeight * scale,
                                   SDL_WINDOW_RESIZABLE));
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), ScreenWidth, ScreenHeight);
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) {
      renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (renderer_) {
      texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight));
    }
    if (!texture_) {
      error = std::string("cannot draw into the window: ") + SDL_GetError();
      return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    pointerInside_ = SDL_GetMouseFocus() == window_.get();
    forcePresent_ = true;
    return true;
  }

  void Poll(PollKind kind) override {
    polling_ = kind;
    PollAndPace(kind);
    if (kind == PollKind::Presses) {
      // The press-count call sees every button that is down now; a release
      // held back for it comes at the next look. The program waits for input
      // from here until it draws or delays.
      unseen_ = 0;
      releaseSeen_ = holding_;
      waiting_ = true;
      waitingScreen_ = ScreenVersion();
    }
    if (kind != PollKind::Keyboard) {
      afterRelease_ = false;
    }
  }

  uint32_t NowMs() override { return SDL_GetTicks(); }

  void WaitUntil(uint32_t deadline) override {
    waiting_ = false;
    while (true) {
      Pump(false, true);
      PresentIfDue();
      const int32_t remaining = static_cast<int32_t>(deadline - SDL_GetTicks());
      if (remaining <= 0) {
        return;
      }
      SDL_WaitEventTimeout(nullptr,
                           static_cast<int>(std::min<uint32_t>(remaining, MsUntilPresent())));
    }
  }

  TimeOfDay Clock() override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = now.time_since_epoch();
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms / 10)};
  }

  void Tone(unsigned hertz) override { speaker_.Tone(hertz); }

  bool HasPointer() override { return true; }

 private:
  void PollAndPace(PollKind kind) {
    const uint32_t now = SDL_GetTicks();
    // A look at the keyboard comes between pieces of work (a rendering, a
    // grid, an export) or beside a waiting loop's look at the buttons: it
    // never waits, so the work runs at full speed.
    const bool fromSystem = kind != PollKind::Keyboard || now - lastPump_ >= KeyboardPumpIntervalMs;
    const bool input = Pump(true, fromSystem);
    PresentIfDue();
    switch (kind) {
      case PollKind::Keyboard:
        NoteActivity(input, now);
        return;
      case PollKind::KeyWait:
        IdleWait(IdleWaitMs);
        return;
      case PollKind::Pointer:
        // A look at the buttons with nothing new is the program waiting for
        // the user: sleep until input comes, or a little while.
        quietSince_ = now;
        if (!input) {
          IdleWait(IdleWaitMs);
        }
        return;
      case PollKind::Presses:
        // Only waiting loops take the press record: a quiet one sleeps until
        // input comes, or a little while.
        NoteActivity(input, now);
        if (now - quietSince_ >= QuietBeforeSleepMs) {
          IdleWait(IdleWaitMs);
        }
        return;
    }
  }

  // Input or drawing starts a new quiet stretch.
  void NoteActivity(bool input, uint32_t now) {
    if (input || ScreenVersion() != quietScreenVersion_) {
      quietScreenVersion_ = ScreenVersion();
      quietSince_ = now;
    }
  }

  // Takes every waiting event; true when one of them was input. polling: in a
  // poll of the program rather than in one of its delays. fromSystem: asks the
  // system for new events too, besides replaying the mouse events held back.
  bool Pump(bool polling, bool fromSystem) {
    // In a waiting loop: taking the press record now, or has taken it and
    // drawn nothing since.
    const bool waiting = polling && (polling_ == PollKind::Presses ||
                                     (waiting_ && ScreenVersion() == waitingScreen_));
    bool input = false;
    if (holding_ && releaseSeen_) {
      ButtonEvent(heldMouse_.front().button, false);
      heldMouse_.pop_front();
      holding_ = false;
      releaseSeen_ = false;
      afterRelease_ = true;
      input = true;
    }
    while (!MouseHeld() && !heldMouse_.empty()) {
      const SDL_Event event = heldMouse_.front();
      heldMouse_.pop_front();
      input = MouseEvent(event, waiting) || input;
    }
    if (!fromSystem) {
      return input;
    }
    lastPump_ = SDL_GetTicks();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          ExitProgram(0);
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_ENTER ||
              event.window.event == SDL_WINDOWEVENT_LEAVE) {
            // Outside the window the system's own cursor is seen instead.
            pointerInside_ = event.window.event == SDL_WINDOWEVENT_ENTER;
            ++cursorVersion;
          }
          forcePresent_ = true;
          break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (MouseHeld() || !heldMouse_.empty()) {
            heldMouse_.push_back(event);
          } else {
            input = MouseEvent(event, waiting) || input;
          }
          break;
        case SDL_TEXTINPUT:
          for (const char* c = event.text.text; *c != '\0'; ++c) {
            // Only plain ASCII has a sure place in the program's character set.
            if (*c >= ' ' && *c <= '~') {
              keys.push_back(*c);
            }
          }
          input = true;
          break;
        case SDL_KEYDOWN: {
          const std::string typed = KeysOf(event.key.keysym.sym);
          keys.insert(keys.end(), typed.begin(), typed.end());
          input = true;
          break;
        }
        default:
          break;
      }
    }
    return input;
  }

  // A waiting loop once looked at the buttons without pause and saw every
  // click, and read the position before the hand had moved on; here a quick
  // tap, or any click on a busy machine, can reach us in one batch with what
  // follows it. So, as with a scripted click, a button pressed while the
  // program waits is released only at the look after the press-count call
  // (which every waiting loop makes) has seen it down, and the mouse events
  // after the release wait until the program has then read the position, or
  // taken the press record or waited for a key instead. A click while the
  // program draws or delays passes unseen unless still held, as it always did.
  bool MouseEvent(const SDL_Event& event, bool waiting) {
    if (event.type == SDL_MOUSEMOTION) {
      MoveTo(event.motion.x, event.motion.y);
      return true;
    }
    const int button = ButtonOf(event.button);
    if (button < 0) {
      return false;
    }
    const int bit = 1 << button;
    if (event.type == SDL_MOUSEBUTTONUP && (unseen_ & bit) != 0) {
      unseen_ &= ~bit;
      holding_ = true;
      heldMouse_.push_front(event);
      return true;
    }
    ButtonEvent(event.button, waiting);
    return true;
  }

  void ButtonEvent(const SDL_MouseButtonEvent& event, bool waiting) {
    const int button = ButtonOf(event);
    MoveTo(event.x, event.y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      PressButton(button);
      unseen_ = waiting ? unseen_ | 1 << button : unseen_ & ~(1 << button);
    } else {
      ReleaseButton(button);
    }
  }

  static int ButtonOf(const SDL_MouseButtonEvent& event) {
    switch (event.button) {
      case SDL_BUTTON_LEFT:
        return 0;
      case SDL_BUTTON_RIGHT:
        return 1;
      case SDL_BUTTON_MIDDLE:
        return 2;
      default:
        return -1;
    }
  }

  // Window coordinates to screen pixels, through the letterbox and the scale.
  void MoveTo(int windowX, int windowY) {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
    const Placement place = PlacementIn(outputWidth, outputHeight);
    const long long outputX =
        static_cast<long long>(windowX) * outputWidth / std::max(1, windowWidth);
    const long long outputY =
        static_cast<long long>(windowY) * outputHeight / std::max(1, windowHeight);
    MovePointer(static_cast<int>((outputX - place.left) / place.scale),
                static_cast<int>((outputY - place.top) / place.scale));
  }

  bool Changed() const {
    return forcePresent_ || ScreenVersion() != shownScreen_ || PaletteVersion() != shownPalette_ ||
           cursorVersion != shownCursor_;
  }

  uint32_t MsUntilPresent() const {
    if (!Changed()) {
      return UINT32_MAX;
    }
    const uint32_t since = SDL_GetTicks() - lastPresent_;
    return since >= FrameIntervalMs ? 0 : FrameIntervalMs - since;
  }

  void PresentIfDue() {
    if (MsUntilPresent() != 0) {
      return;
    }
    shownScreen_ = ScreenVersion();
    shownPalette_ = PaletteVersion();
    shownCursor_ = cursorVersion;
    forcePresent_ = false;
    lastPresent_ = SDL_GetTicks();
    ComposeFrame(*this, pointerInside_, frame_);
    SDL_UpdateTexture(texture_.get(), nullptr, frame_.data(), ScreenWidth * 4);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    const Placement place = PlacementIn(width, height);
    const SDL_Rect target{place.left, place.top, ScreenWidth * place.scale,
                          ScreenHeight * place.scale};
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    SDL_RenderPresent(renderer_.get());
  }

  // Sleeps until input arrives, a frame falls due, or ms have passed.
  void IdleWait(uint32_t ms) {
    speaker_.RestIfSilent();
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, MsUntilPresent())));
    Pump(true, true);
    PresentIfDue();
  }

  // Destroyed in reverse order: the texture first, SDL itself last.
  SdlLibrary sdl_;
  Speaker speaker_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
  std::vector<uint32_t> frame_;
  bool pointerInside_ = false;
  bool forcePresent_ = false;
  uint32_t shownScreen_ = 0;
  uint32_t shownPalette_ = 0;
  uint32_t shownCursor_ = 0;
  uint32_t lastPresent_ = 0;
  uint32_t quietScreenVersion_ = 0;
  uint32_t quietSince_ = 0;
  uint32_t lastPump_ = 0;                  // when the system was last asked for events
  PollKind polling_ = PollKind::Keyboard;  // the poll in progress
  bool waiting_ = false;
  uint32_t waitingScreen_ = 0;
  int unseen_ = 0;  // buttons pressed while waiting, not yet seen by the press-count call
  // Mouse events held back: while holding, a release first, then what came after it.
  std::deque<SDL_Event> heldMouse_;
  bool holding_ = false;
  bool releaseSeen_ = false;   // the held button has been seen down since
  bool afterRelease_ = false;  // released; the rest waits for the position read
  bool MouseHeld() const { return holding_ || afterRelease_; }
};

// The largest whole scale at which the window fits the desktop, at least 1.
int FittingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return 1;
  }
  return std::max(1, std::min(usable.w / ScreenWidth, (usable.h - FrameAllowance) / ScreenHeight));
}

}  // namespace

Host* OrnamentaWindowHost(int scale, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  const std::string noDisplay = "; without a display run ornamenta --headless --script FILE";
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")" + noDisplay;
    return nullptr;
  }
  // SDL falls back on drivers that show nothing; a window there would be
  // an invisible program. Only a driver asked for by name is taken as is.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr &&
      (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    SDL_Quit();
    error = "cannot open a window (no display found)" + noDisplay;
    return nullptr;
  }
  auto host = std::make_unique<WindowHost>();
  if (!host->Open(scale > 0 ? scale : FittingScale(), error)) {
    return nullptr;
  }
  return host.release();
}
