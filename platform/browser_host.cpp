// The browser backend: frames go to the page's canvas, the page's events come
// back as the program's (keys through the same translation as the window's),
// and its waits yield to the browser (Asyncify) so that the page stays alive.
// The page's own side (web/page.js) keeps the event queue, the canvas, the
// sound and the browser's storage.
#include "platform/browser_host.h"

#include <emscripten.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/carefulfile.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/host_backend.h"
#include "platform/host_internal.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/png.h"

// clang-format off
EM_JS(int, PageTakeEvent, (int* fields, char* key, int keySize), {
  const event = Module.page.events.shift();
  if (!event) {
    return 0;
  }
  HEAP32.set([event.type, event.x | 0, event.y | 0, event.button | 0, event.control ? 1 : 0],
             fields >> 2);
  stringToUTF8(event.key || "", key, keySize);
  return 1;
});
EM_ASYNC_JS(void, PageWaitEvent, (int ms), { await Module.page.waitEvent(ms); });
EM_JS(void, PagePresent, (const uint8_t* rgba, const uint8_t* colours, int width, int height), {
  Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4),
                      HEAPU8.subarray(colours, colours + width * height), width, height);
});
EM_JS(double, PageMsOfDay, (), { return Module.page.msOfDay(); });
EM_JS(void, PageTone, (int hertz), { Module.page.tone(hertz); });
EM_JS(void, PageSetTitle, (const char* title), { document.title = UTF8ToString(title); });
// The page's next request: 0 none, 1 the picture, 2 forget the file named.
EM_JS(int, PageTakeRequest, (char* path, int pathSize), {
  const request = Module.page.takeRequest();
  if (!request) {
    return 0;
  }
  stringToUTF8(request[1] || "", path, pathSize);
  return request[0] === "picture" ? 1 : 2;
});
EM_JS(void, PageDownload, (const char* path, const char* name), {
  Module.page.download(UTF8ToString(name), FS.readFile(UTF8ToString(path)));
});
EM_ASYNC_JS(int, PageKeep, (const char* path, const char* key), {
  try {
    await Module.page.store.put(UTF8ToString(key), FS.readFile(UTF8ToString(path)));
    return 1;
  } catch (error) {
    console.warn("ORNAMENTA cannot keep " + UTF8ToString(key) + ": " + error);
    return 0;
  }
});
EM_ASYNC_JS(void, PageRestore, (const char* folder, int largest), {
  await Module.page.restore(UTF8ToString(folder), largest);
});
// clang-format on

namespace {

// What the page reports (web/page.js numbers them alike).
enum PageEvent { PageMove = 1, PagePress, PageRelease, PageKey, PageEnter, PageLeave, PageExpose };

// A long piece of work (a rendering, an export) lets the browser show the
// frames and take the input at least this often.
constexpr uint32_t YieldIntervalMs = 30;
constexpr size_t MaxKeyName = 32;
constexpr size_t MaxRequestPath = 4096;
const char PictureFile[] = "/tmp/ornamenta-picture.png";
const char PictureName[] = "ornamenta.png";

std::string KeptFolder;  // the data folder, whose motifs are kept

// A pressed key as the program reads it: the page names it as the browser
// does (a typed character stands for itself).
std::string KeysOf(const std::string& key, bool control) {
  if (control && key.size() == 1) {
    return KeysOfControlLetter(key[0]);
  }
  if (key == "Tab") {
    return std::string(1, TabKey);
  }
  struct Named {
    const char* page;
    const char* name;
  };
  static const Named Table[] = {
      {"Enter", "enter"},
      {"Escape", "escape"},
      {"Backspace", "backspace"},
      {"F1", "f1"},
      {"F2", "f2"},
      {"F3", "f3"},
      {"F4", "f4"},
      {"F5", "f5"},
      {"F6", "f6"},
      {"F7", "f7"},
      {"F8", "f8"},
      {"F9", "f9"},
      {"F10", "f10"},
      {"F11", "f11"},
      {"F12", "f12"},
      {"ArrowUp", "up"},
      {"ArrowDown", "down"},
      {"ArrowLeft", "left"},
      {"ArrowRight", "right"},
      {"Home", "home"},
      {"End", "end"},
      {"PageUp", "pgup"},
      {"PageDown", "pgdn"},
      {"Insert", "ins"},
      {"Delete", "del"},
  };
  for (const Named& entry : Table) {
    if (key == entry.page) {
      return KeysOfName(entry.name);
    }
  }
  // Other keys' names are words ("Shift"); a character is one code point.
  size_t codePoints = 0;
  for (const char c : key) {
    codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return codePoints == 1 ? KeysOfText(key) : "";
}

// The target's place under the data folder ("MOTIF/A.MTF"); empty outside it.
std::string InDataFolder(const std::string& target) {
  if (target.rfind(KeptFolder + "/", 0) == 0) {
    return target.substr(KeptFolder.size() + 1);
  }
  return target.empty() || target[0] == '/' ? "" : target;
}

bool InFolder(const std::string& relative, const char* folder) {
  const size_t slash = relative.find('/');
  if (slash == std::string::npos || slash != std::char_traits<char>::length(folder)) {
    return false;
  }
  for (size_t i = 0; i < slash; ++i) {
    if (std::toupper(static_cast<unsigned char>(relative[i])) != folder[i]) {
      return false;
    }
  }
  return true;
}

// Motifs are kept in the browser's storage before they take their name: one
// that cannot be kept fails as a full disk would. Pages go to the downloads.
bool KeepFile(const std::string& temporary, const std::string& target, int& hostError) {
  const std::string relative = InDataFolder(target);
  if (InFolder(relative, "MOTIF") && PageKeep(temporary.c_str(), relative.c_str()) == 0) {
    hostError = ENOSPC;
    return false;
  }
  if (InFolder(relative, "PS")) {
    PageDownload(temporary.c_str(), relative.substr(relative.rfind('/') + 1).c_str());
  }
  return true;
}

class BrowserBackend : public HostBackend {
 public:
  BrowserBackend(const ScreenArea& picture, void (*refill)())
      : picture_(picture), refill_(refill) {}

  bool Scripted() const override { return false; }

  void PollEvents(std::vector<HostEvent>& events, uint32_t timeoutMs) override {
    const size_t before = events.size();
    Take(events);
    const uint32_t now = NowMs();
    if (events.size() == before && (timeoutMs > 0 || now - lastYield_ >= YieldIntervalMs)) {
      PageWaitEvent(static_cast<int>(timeoutMs));
      lastYield_ = NowMs();
      Take(events);
    }
    TakeRequests();
  }

  void Present(const Frame& frame) override {
    FrameRgb(frame, pointerInside_, rgb_);
    rgba_.resize(rgb_.size() * 4);
    for (size_t i = 0; i < rgb_.size(); ++i) {
      rgba_[4 * i] = static_cast<uint8_t>(rgb_[i] >> 16);
      rgba_[4 * i + 1] = static_cast<uint8_t>(rgb_[i] >> 8);
      rgba_[4 * i + 2] = static_cast<uint8_t>(rgb_[i]);
      rgba_[4 * i + 3] = 255;
    }
    PagePresent(rgba_.data(), frame.colours.data(), ScreenWidth, ScreenHeight);
  }

  uint32_t NowMs() override { return static_cast<uint32_t>(emscripten_get_now()); }

  TimeOfDay LocalTime() override {
    const auto ms = static_cast<long long>(PageMsOfDay());
    return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
            static_cast<int>(ms / 1000 % 60), static_cast<int>(ms / 10 % 100)};
  }

  void Tone(unsigned hertz) override { PageTone(static_cast<int>(hertz)); }

  bool HasPointer() override { return true; }

  void SetTitle(const std::string& title) override { PageSetTitle(title.c_str()); }

 private:
  void Take(std::vector<HostEvent>& events) {
    int fields[5];
    char key[MaxKeyName];
    while (PageTakeEvent(fields, key, sizeof key) != 0) {
      HostEvent event;
      event.x = fields[1];
      event.y = fields[2];
      event.button = fields[3];
      switch (fields[0]) {
        case PageMove:
          event.type = HostEventType::Move;
          break;
        case PagePress:
        case PageRelease:
          event.type = fields[0] == PagePress ? HostEventType::Press : HostEventType::Release;
          event.placed = true;
          break;
        case PageKey:
          event.type = HostEventType::Key;
          event.keys = KeysOf(key, fields[4] != 0);
          break;
        default:
          // Outside the canvas the browser's own pointer is seen instead.
          pointerInside_ = fields[0] == PageEnter || (pointerInside_ && fields[0] != PageLeave);
          event.type = HostEventType::Expose;
          break;
      }
      events.push_back(std::move(event));
    }
  }

  void TakeRequests() {
    char path[MaxRequestPath];
    for (int request; (request = PageTakeRequest(path, sizeof path)) != 0;) {
      if (request == 1) {
        SavePicture();
      } else {
        Forget(path);
      }
    }
  }

  // A motif the page has removed from the browser's storage leaves the
  // data folder too, and a shipped one of its name comes back, as at the
  // next visit.
  void Forget(const std::string& relative) {
    if (InFolder(relative, "MOTIF") && relative.find('/', sizeof "MOTIF") == std::string::npos) {
      std::remove((KeptFolder + "/" + relative).c_str());
      refill_();
    }
  }

  // The part of the screen the page asked for, as the user sees it, handed
  // to the browser as a download.
  void SavePicture() {
    std::vector<uint8_t> colours(static_cast<size_t>(picture_.width) * picture_.height);
    const uint8_t* screen = ScreenPixels();
    for (int y = 0; y < picture_.height; ++y) {
      for (int x = 0; x < picture_.width; ++x) {
        colours[static_cast<size_t>(y) * picture_.width + x] =
            screen[(picture_.top + y) * ScreenWidth + picture_.left + x] & 15;
      }
    }
    uint32_t palette[16];
    PresentedPalette(palette);
    std::string error;
    if (!WriteColourPng(PictureFile, colours, picture_.width, picture_.height, palette, error)) {
      std::fprintf(stderr, "ornamenta: cannot save the picture: %s\n", error.c_str());
      return;
    }
    PageDownload(PictureFile, PictureName);
    std::remove(PictureFile);
  }

  const ScreenArea picture_;
  void (*const refill_)();
  bool pointerInside_ = false;
  uint32_t lastYield_ = 0;
  std::vector<uint32_t> rgb_;
  std::vector<uint8_t> rgba_;
};

}  // namespace

void RestoreKeptFiles(const std::string& dataFolder) {
  PageRestore(dataFolder.c_str(), static_cast<int>(MaxFileBytes));
}

std::unique_ptr<Host> MakeBrowserHost(const std::string& dataFolder, const ScreenArea& picture,
                                      void (*refill)()) {
  KeptFolder = dataFolder;
  SetFileKeeper(KeepFile);
  return std::make_unique<Host>(std::make_unique<BrowserBackend>(picture, refill));
}
