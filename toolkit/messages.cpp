// Message boxes, notices, the four save slots that let a pop-up put back the
// screen it covered, the standard pause, the beep and the mouse ranges.

#include "toolkit/messages.h"

#include <cstdint>
#include <vector>

#include "mouse/mouse.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "toolkit/panels.h"

namespace {

constexpr int SlotCount = 4;
constexpr int MessageSlot = 4;
constexpr int NoticeSlot = 3;

// Slot 1..4 at index 0..3; an empty block is an empty slot.
std::vector<uint8_t> Slots[SlotCount];

bool ValidSlot(int slot) { return slot >= 1 && slot <= SlotCount; }

void DrawMessageBox(const std::string& text) {
  DrawCaptionBox(120, 300, 400, 40, 8, 7, 8, 0, "");
  PutCentredText(120, 520, 315, 11, text);
}

}  // namespace

void Pause() { Delay(400); }

void Beep() {
  Sound(5000);
  Delay(10);
  NoSound();
}

void ResetMouseRange() {
  SetMouseXRange(0, GetMaxX());
  SetMouseYRange(0, GetMaxY());
}

void SetMouseRange(int xMin, int xMax, int yMin, int yMax) {
  SetMouseXRange(xMin, xMax);
  SetMouseYRange(yMin, yMax);
}

void ShowMessage(const std::string& text) {
  SaveArea(115, 295, 525, 345, MessageSlot);
  DrawMessageBox(text);
  Pause();
  for (;;) {
    int buttons = 0;
    int count = 0;
    int x = 0;
    int y = 0;
    GetButtonPress(buttons, count, x, y);
    // A waiting key ends the wait but is left in the buffer for the next reader.
    if (buttons != 0 || KeyPressed()) {
      break;
    }
  }
  RestoreArea(115, 295, MessageSlot);
  Pause();
}

void OpenNotice(const std::string& text) {
  SaveArea(115, 295, 525, 345, NoticeSlot);
  DrawMessageBox(text);
}

void CloseNotice() { RestoreArea(115, 295, NoticeSlot); }

void ShowTimedMessage(int milliseconds, const std::string& text) {
  OpenNotice(text);
  Delay(milliseconds < 0 ? 0 : static_cast<unsigned>(milliseconds));
  CloseNotice();
}

void ShowDone() { ShowTimedMessage(1000, "Done !"); }

void SaveArea(int x1, int y1, int x2, int y2, int slot) {
  if (!ValidSlot(slot)) {
    return;
  }
  HideMouse();
  // A second save into a full slot replaces its image. A rectangle too large
  // for one image block (size 0) leaves the slot empty instead of overrunning it.
  std::vector<uint8_t>& block = Slots[slot - 1];
  block.assign(ImageSize(x1, y1, x2, y2), 0);
  if (!block.empty()) {
    GetImage(x1, y1, x2, y2, block.data());
  }
  ShowMouse();
}

void RestoreArea(int x, int y, int slot) {
  if (!ValidSlot(slot)) {
    return;
  }
  std::vector<uint8_t>& block = Slots[slot - 1];
  if (block.empty()) {
    return;
  }
  HideMouse();
  PutImage(x, y, block.data(), CopyPut);
  std::vector<uint8_t>().swap(block);
  ShowMouse();
}
