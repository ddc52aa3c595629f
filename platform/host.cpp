// The installed host, and what every backend may use: the bytes of a named
// key, and a frame turned into the colours a window shows.
#include "platform/host.h"

#include "platform/graphics.h"
#include "platform/host_internal.h"

namespace {

// The host every console and palette call reaches; it stays empty until InstallHost or the first
// CurrentHost.
std::unique_ptr<Host> Installed;

}  // namespace

void InstallHost(std::unique_ptr<Host> host) { Installed = std::move(host); }

Host& CurrentHost() {
  // With nothing installed, a headless host with an empty script and endWhenExhausted false is
  // made, so polls see no input instead of the run ending; its error is not read.
  if (!Installed) {
    std::string error;
    Installed = MakeHeadlessHost("", false, error);
  }
  return *Installed;
}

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
      // A zero character marks an extended key, returned as two bytes: "f1" gives 0 then 59.
      return entry.character != 0 ? std::string(1, entry.character)
                                  : std::string{'\0', static_cast<char>(entry.scanCode)};
    }
  }
  // Unknown names, including any not in lower case, give the empty string.
  return "";
}

void FrameRgb(const Frame& frame, bool drawCursor, std::vector<uint32_t>& rgb) {
  rgb.resize(frame.colours.size());
  for (size_t i = 0; i < frame.colours.size(); ++i) {
    rgb[i] = frame.palette[frame.colours[i]];
  }
  if (!drawCursor || !frame.cursorVisible) {
    return;
  }
  // The cursor's top-left corner: pointer (100, 50) with hot spot (2, 3) gives left 98, top 47.
  const int left = frame.pointerX - frame.cursor.hotSpotX;
  const int top = frame.pointerY - frame.cursor.hotSpotY;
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
      // Column 0 is the mask word's highest bit.
      const uint16_t bit = static_cast<uint16_t>(0x8000 >> column);
      uint8_t pixel = frame.colours[y * ScreenWidth + x];
      if ((frame.cursor.screenMask[row] & bit) == 0) {
        pixel = 0;
      }
      if ((frame.cursor.cursorMask[row] & bit) != 0) {
        // Both masks act on the colour number, and XOR with 0x0F keeps it in 0..15, so it still
        // indexes the palette.
        pixel ^= 0x0F;
      }
      rgb[y * ScreenWidth + x] = frame.palette[pixel];
    }
  }
}
