// The main screen: drawn once at start, then redrawn element by element by
// the small routines below (paper and pattern, motif label, group marker, grid
// boxes, clock).
#include "screen/mainscreen.h"

#include "engine/renderer.h"
#include "engine/state.h"
#include "mouse/mouse.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "toolkit/format.h"
#include "toolkit/messages.h"
#include "toolkit/panels.h"

namespace {

void DrawGridBox(int group, bool on) {
  if (on) {
    DrawPanel(94, 22 * group + 83, 10, 10, 1, 11, 3);
  } else {
    DrawPanel(94, 22 * group + 83, 10, 10, 1, 7, 8);
  }
}

}  // namespace

void DrawMainScreen() {
  // The screen is black and holds no light grey yet, so the fill covers it all.
  SetFillColor(8);
  FloodFill(5, 5, 7);
  DrawPanel(0, 0, 100, 15, 1, 2, 0);
  PutCentredText(0, 100, 4, 2, "Quorvel '96");
  DrawPanel(100, 0, 439, 15, 1, 2, 0);
  DrawPanel(539, 0, 100, 15, 1, 2, 0);
  PutCentredText(540, 640, 4, 2, "EXIT");
  DrawTitleStars();
  SetFullViewport();
  PutCentredText(100, 540, 4, 15, "ORNAMENTA " ORN_SCREEN_VERSION);
  // The one show without a hide before it: the cursor appears for the first time.
  ShowMouse();
  for (int g = 1; g <= GroupCount; ++g) {
    DrawPanel(5, 22 * g + 78, 50, 20, 1, 11, 3);
    PutCentredText(5, 55, 22 * g + 84, 11, GroupNames[g]);
    DrawPanel(60, 22 * g + 78, 25, 20, 1, 11, 3);
    PutCentredText(60, 90, 22 * g + 84, 11, IntToStrSp(g));
    DrawGridBox(g, State.GridFlags[0] != 0);
  }
  for (int i = 0; i <= 1; ++i) {
    DrawPanel(115 + 96 * i, 460, 96, 13, 1, 11, 3);
  }
  PutCentredText(115, 211, 462, 11, "motif");
  PutCentredText(211, 307, 462, 11, "options");
  for (int i = 0; i <= 15; ++i) {
    DrawPanel(310 + 20 * i, 460, 20, 13, 1, 7, i);
  }
  DrawPanel(5, 39, 50, 12, 1, 11, 3);
  PutCentredText(5, 55, 41, 11, "B/W");
  DrawPanel(55, 39, 50, 12, 1, 11, 3);
  PutCentredText(55, 105, 41, 11, "Col");
  DrawPanel(5, 22, 100, 12, 1, 11, 3);
  PutCentredText(5, 105, 24, 11, "random");
  DrawPanel(5, 55, 100, 12, 1, 11, 3);
  PutCentredText(5, 105, 57, 11, "load motif");
  DrawPanel(5, 73, 80, 20, 1, 11, 0);
  DrawPaperSwatch();
  DrawPaper();
}

void SetFullViewport() { SetViewport(0, 0, 639, 479); }

void SetBelowTitleViewport() { SetViewport(0, 25, 639, 479); }

void DrawPaperSwatch() { DrawPanel(94, 73, 10, 20, 1, 11, State.PaperColour); }

void DrawPaper() { DrawPanel(115, 33, 515, 419, 1, 3, State.PaperColour); }

void RenderPattern() {
  HideMouse();
  DrawPaper();
  DrawPattern();
  SetFullViewport();
  Beep();
  ShowDone();
  ShowMouse();
}

void DrawMotifLabel() {
  SetFullViewport();
  DrawDarkBar(120, 20, 400, 30);
  PutText(120, 22, 7, State.MotifName);
  TitleWithMotifName();
}

void TitleWithMotifName() { SetWindowTitle("ORNAMENTA - " + State.MotifName); }

void MarkCurrentGroup(int group) {
  HideMouse();
  SetColor(0);
  for (int i = 0; i <= 16; ++i) {
    Line(57, 22 * i + 104, 57, 22 * i + 117);
  }
  SetColor(14);
  Line(57, 22 * group + 82, 57, 22 * group + 95);
  ShowMouse();
  Pause();
}

void ToggleGroupGrid(int group) {
  State.GridFlags[group] = State.GridFlags[group] == 0 ? 1 : 0;
  DrawGridBox(group, State.GridFlags[group] != 0);
  Pause();
}

void DrawTitleStars() {
  SetViewport(101, 1, 537, 13);
  for (int i = 0; i < 300; ++i) {
    // Three separate statements: the draws must come in the order x, y, colour.
    const int x = RandomDraw(437);
    const int y = RandomDraw(13);
    const int colour = 1 + RandomDraw(14);
    PutPixel(x, y, colour);
  }
}

void UpdateClock() {
  const TimeOfDay now = GetTimeOfDay();
  const std::string text = TwoDigits(now.hour) + ":" + TwoDigits(now.minute);
  // Only the minute is compared: enough for a clock that shows no seconds.
  if (now.minute == State.ShownMinute) {
    return;
  }
  // Drawn in the full screen from whatever view waits for a click (the main
  // screen or the motif editor), which gets its own viewport back.
  const Viewport found = GetViewport();
  SetFullViewport();
  State.ShownMinute = static_cast<uint8_t>(now.minute);
  DrawPanel(5, 73, 80, 20, 1, 11, 0);
  PutCentredText(5, 85, 80, 10, text);
  SetViewport(found.x1, found.y1, found.x2, found.y2);
}

std::string TwoDigits(int n) {
  std::string text = IntToStr(n);
  if (text.size() == 1) {
    text = "0" + text;
  }
  return text;
}
