// The installed host and what both backends share: pointer clamping, press
// records, and the composition of the frame the user sees.
#include "platform/host.h"

#include <algorithm>
#include <iterator>

#include "platform/graphics.h"
#include "platform/host_internal.h"
#include "platform/palette.h"

namespace {

std::unique_ptr<Host> Installed;

}  // namespace

void InstallHost(std::unique_ptr<Host> host) { Installed = std::move(host); }

Host& CurrentHost() {
  if (!Installed) {
    std::string error;
    Installed = MakeHeadlessHost("", false, error);
  }
  return *Installed;
}

void InstallTestHost() {
  std::string error;
  InstallHost(MakeHeadlessHost("", false, error));
  InitGraph();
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
  presses.push_back({button, PointerX(), PointerY()});
}

void Host::ReleaseButton(int button) { buttons &= ~(1 << button); }

std::string KeysOfName(const std::string& name) {
  struct Named {
    const char* name;
    char character;  // 0: an extended key
    uint8_t scanCode;
  };
  static const Named Table[] = {
      {"enter", 13, 0}, {"escape", 27, 0}, {"backspace", 8, 0}, {"space", ' ', 0}, {"f1", 0, 59},
      {"f2", 0, 60},    {"f3", 0, 61},     {"f4", 0, 62},       {"f5", 0, 63},     {"f6", 0, 64},
      {"f7", 0, 65},    {"f8", 0, 66},     {"f9", 0, 67},       {"f10", 0, 68},    {"f11", 0, 133},
      {"f12", 0, 134},  {"up", 0, 72},     {"down", 0, 80},     {"left", 0, 75},   {"right", 0, 77},
      {"home", 0, 71},  {"end", 0, 79},    {"pgup", 0, 73},     {"pgdn", 0, 81},   {"ins", 0, 82},
      {"del", 0, 83},
  };
  for (const Named& entry : Table) {
    if (name == entry.name) {
      return entry.character != 0 ? std::string(1, entry.character)
                                  : std::string{'\0', static_cast<char>(entry.scanCode)};
    }
  }
  return "";
}

void ComposeColours(const Host& host, bool drawCursor, std::vector<uint8_t>& colours,
                    uint32_t (&palette)[16]) {
  // Out of graphics mode the screen shows nothing of the picture.
  if (!GraphicsOpen()) {
    colours.assign(ScreenWidth * ScreenHeight, 0);
    std::fill(std::begin(palette), std::end(palette), 0);
    return;
  }
  colours.resize(ScreenWidth * ScreenHeight);
  const uint8_t* screen = ScreenPixels();
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
    colours[i] = screen[i] & 0x0F;
  }
  if (drawCursor && host.cursorVisible) {
    // The driver works on colour numbers: AND with the screen mask, then XOR
    // with the cursor mask, both over all four colour planes.
    const int left = host.PointerX() - host.cursor.hotSpotX;
    const int top = host.PointerY() - host.cursor.hotSpotY;
    for (int row = 0; row < 16; ++row) {
      const int y = top + row;
      if (y < 0 || y >= ScreenHeight) {
        continue;
      }
      for (int column = 0; column < 16; ++column) {
        const int x = left + column;
        if (x < 0 || x >= ScreenWidth) {
          continue;
        }
        const uint16_t bit = static_cast<uint16_t>(0x8000 >> column);
        uint8_t& pixel = colours[y * ScreenWidth + x];
        if ((host.cursor.screenMask[row] & bit) == 0) {
          pixel = 0;
        }
        if ((host.cursor.cursorMask[row] & bit) != 0) {
          pixel ^= 0x0F;
        }
      }
    }
  }
  PresentedPalette(palette);
}

void ComposeFrame(const Host& host, bool drawCursor, std::vector<uint32_t>& rgb) {
  std::vector<uint8_t> colours;
  uint32_t palette[16];
  ComposeColours(host, drawCursor, colours, palette);
  rgb.resize(ScreenWidth * ScreenHeight);
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
    rgb[i] = palette[colours[i]];
  }
}
