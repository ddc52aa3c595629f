// The window backend: an SDL2 window that shows the frames it is given at a
// whole-number scale, the mouse and keyboard translated into the events the
// program expects, and the PC speaker as a square wave. Only this file knows
// SDL; it is built as a module of its own, loaded when a window is opened.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/host_backend.h"
#include "platform/keyboard.h"
#include "platform/window_module.h"

namespace {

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

// Without a sound card ALSA, the last sound system SDL tries, reports its
// failing search on standard error; the program then is only silent, which
// needs no message. Its report goes nowhere once SDL has loaded it: through
// the loaded library, so that a machine without ALSA needs none.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) {
    return;
  }
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  const auto setHandler =
      reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) {
    setHandler(IgnoreAlsaError);
  }
  dlclose(alsa);
}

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
    SilenceAlsa();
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
// Printable characters come as text input instead.
std::string KeysOf(const SDL_Keysym& keysym) {
  const bool control = (keysym.mod & KMOD_CTRL) != 0 && (keysym.mod & KMOD_ALT) == 0;
  if (control && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    return KeysOfControlLetter(static_cast<char>(keysym.sym));
  }
  if (keysym.sym == SDLK_TAB) {
    return std::string(1, TabKey);
  }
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
    if (entry.key == keysym.sym) {
      return KeysOfName(entry.name);
    }
  }
  return "";
}

class WindowBackend : public HostBackend {
 public:
  // SDL's video is initialised; the backend owns it from here on.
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
    return true;
  }

  bool Scripted() const override { return false; }

  void PollEvents(std::vector<HostEvent>& events, uint32_t timeoutMs) override {
    speaker_.RestIfSilent();
    if (timeoutMs > 0) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      Translate(event, events);
    }
  }

  void Present(const Frame& frame) override {
    FrameRgb(frame, pointerInside_, rgb_);
    SDL_UpdateTexture(texture_.get(), nullptr, rgb_.data(), ScreenWidth * 4);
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

  uint32_t NowMs() override { return SDL_GetTicks(); }

  TimeOfDay LocalTime() override {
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

  void SetTitle(const std::string& title) override {
    SDL_SetWindowTitle(window_.get(), title.c_str());
  }

 private:
  void Translate(const SDL_Event& event, std::vector<HostEvent>& events) {
    HostEvent out;
    switch (event.type) {
      case SDL_QUIT:
        out.type = HostEventType::Quit;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_ENTER ||
            event.window.event == SDL_WINDOWEVENT_LEAVE) {
          // Outside the window the system's own cursor is seen instead.
          pointerInside_ = event.window.event == SDL_WINDOWEVENT_ENTER;
        }
        out.type = HostEventType::Expose;
        break;
      case SDL_MOUSEMOTION:
        out.type = HostEventType::Move;
        ToScreen(event.motion.x, event.motion.y, out);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.type =
            event.type == SDL_MOUSEBUTTONDOWN ? HostEventType::Press : HostEventType::Release;
        out.button = ButtonOf(event.button);
        if (out.button < 0) {
          return;
        }
        out.placed = true;
        ToScreen(event.button.x, event.button.y, out);
        break;
      case SDL_TEXTINPUT:
        out.type = HostEventType::Key;
        out.keys = KeysOfText(event.text.text);
        break;
      case SDL_KEYDOWN:
        out.type = HostEventType::Key;
        out.keys = KeysOf(event.key.keysym);
        break;
      default:
        return;
    }
    events.push_back(std::move(out));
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
  void ToScreen(int windowX, int windowY, HostEvent& event) {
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
    event.x = static_cast<int>((outputX - place.left) / place.scale);
    event.y = static_cast<int>((outputY - place.top) / place.scale);
  }

  // Destroyed in reverse order: the texture first, SDL itself last.
  SdlLibrary sdl_;
  Speaker speaker_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
  std::vector<uint32_t> rgb_;
  bool pointerInside_ = false;
};

// The largest whole scale at which the window fits the desktop, at least 1.
int FittingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return 1;
  }
  return std::max(1, std::min(usable.w / ScreenWidth, (usable.h - FrameAllowance) / ScreenHeight));
}

// Wayland's client library prints a line about XDG_RUNTIME_DIR whenever SDL
// merely probes for a Wayland display without one. Where that probe cannot
// connect anyway, SDL tries every other driver it has instead (a driver named
// in the environment still wins).
void LeaveOutUnreachableWayland() {
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  if (SDL_getenv("XDG_RUNTIME_DIR") != nullptr || SDL_getenv("WAYLAND_SOCKET") != nullptr ||
      (display != nullptr && display[0] == '/')) {
    return;
  }
  std::string others;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string driver = SDL_GetVideoDriver(i);
    if (driver != "wayland") {
      others += (others.empty() ? "" : ",") + driver;
    }
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}

}  // namespace

HostBackend* OrnamentaWindowHost(int scale, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A 640 x 480 picture scaled by whole numbers needs no graphics card: the
  // software renderer draws it into the window's own surface. An OpenGL
  // renderer or surface would load the GL driver (on a machine without a
  // card, Mesa's software one), some 90 MB for the same picture. Set in
  // the environment, either still wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const std::string noDisplay = "; without a display run ornamenta --headless --script FILE";
  LeaveOutUnreachableWayland();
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
  auto backend = std::make_unique<WindowBackend>();
  if (!backend->Open(scale > 0 ? scale : FittingScale(), error)) {
    return nullptr;
  }
  return backend.release();
}
