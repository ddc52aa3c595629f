// The options dialog: eight rows over the lower left of the paper in which
// the grid and motif factors and the cell range are changed on a copy, kept
// with "okay" (and rendered) or thrown away with "cancel".
#include "shell/options.h"

#include <cstdint>
#include <string>

#include "engine/state.h"
#include "mouse/mouse.h"
#include "platform/console.h"
#include "screen/mainscreen.h"
#include "toolkit/format.h"
#include "toolkit/messages.h"
#include "toolkit/panels.h"
#include "toolkit/prompts.h"

namespace {

constexpr int RowCount = 8;
constexpr int OkayRow = 0;
constexpr int CancelRow = 1;
constexpr int Top = 325;
constexpr int RowHeight = 14;
constexpr int CaptionColour = 11;
constexpr int HighlightColour = 14;
constexpr char EnterKey = 13;
constexpr char EscapeKey = 27;

const char* const Captions[RowCount] = {
    "        okay", "       cancel", "grid fac. :", "motif fac.:",
    "left      :",  "right     :",   "top       :", "bottom    :",
};

// The settings as the dialog changes them; written back only by "okay".
RenderSettings Copy;

int RowOf(int y) { return (y - Top) / RowHeight; }

bool IsRow(int row) { return row >= 0 && row < RowCount; }

void DrawCaption(int row, int colour) {
  PutShadowText(221, Top + 3 + RowHeight * row, colour, Captions[row]);
}

void DrawPanelsAndCaptions() {
  for (int row = 0; row < RowCount; ++row) {
    DrawPanel(211, Top + RowHeight * row, 165, 14, 1, 11, 3);
  }
  for (int row = 0; row < RowCount; ++row) {
    DrawCaption(row, CaptionColour);
  }
}

void PromptRow(int row) {
  switch (row) {
    case 2:
      PromptReal("grid scaling factor [default=30] : ", Copy.GridFactor, Copy.GridFactor);
      break;
    case 3:
      PromptReal("motif scaling factor [default=3]: ", Copy.MotifFactor, Copy.MotifFactor);
      break;
    case 4:
      // "hrizontal" is the dialog's own spelling, kept as users have always seen it.
      PromptInteger("hrizontal minimum [left]: ", Copy.CellLeft, Copy.CellLeft);
      break;
    case 5:
      PromptInteger("horizontal maximum [right]: ", Copy.CellRight, Copy.CellRight);
      break;
    case 6:
      PromptInteger("vertical minimum [top]: ", Copy.CellTop, Copy.CellTop);
      break;
    case 7:
      PromptInteger("vertical maximum [bottom]: ", Copy.CellBottom, Copy.CellBottom);
      break;
    default:
      break;
  }
}

// Keys: Enter acts as a click on the row under the cursor, Escape as "cancel",
// so the dialog can be left without a mouse. Every other key is left waiting,
// as the dialog always left it, for the next prompt to read: typed before a
// row is clicked, it goes into that row's value. Behind such a key, Enter and
// Escape wait too.
void ReadDialogKey(bool& enter, bool& escape) {
  char key = 0;
  enter = false;
  escape = false;
  if (!NextKey(key) || (key != EnterKey && key != EscapeKey)) {
    return;
  }
  ReadKey();
  enter = key == EnterKey;
  escape = key == EscapeKey;
}

void DrawOptionsRows() {
  DrawPanelsAndCaptions();
  HideMouse();
  const std::string values[RowCount] = {
      "",
      "",
      RealToStrSp(Copy.GridFactor, 4, 2),
      RealToStrSp(Copy.MotifFactor, 4, 2),
      IntToStrSp(Copy.CellLeft),
      IntToStrSp(Copy.CellRight),
      IntToStrSp(Copy.CellTop),
      IntToStrSp(Copy.CellBottom),
  };
  for (int row = 2; row < RowCount; ++row) {
    PutShadowText(330, Top + 3 + RowHeight * row, 10, values[row]);
  }
  ShowMouse();
}

}  // namespace

void OptionsDialog() {
  Copy = State.Render;
  HideMouse();
  SaveArea(211, 325, 433, 460, 2);
  DrawPanelsAndCaptions();
  DrawOptionsRows();
  Pause();
  int highlighted = 0;  // row 0 counts as highlighted, though not drawn so
  SetMouseRange(211, 376, 325, 435);
  ShowMouse();
  int selected = 0;
  for (;;) {
    int buttons = 0;  // the button number in, the state of all buttons out
    int count = 0;
    int pressX = 0;
    int pressY = 0;
    GetButtonPress(buttons, count, pressX, pressY);
    int now = 0;
    int x = 0;
    int y = 0;
    GetMouseState(now, x, y);
    bool enter = false;
    bool escape = false;
    ReadDialogKey(enter, escape);
    // Inside the confinement the row is always 0..7; without a mouse it is not.
    const int row = RowOf(y);
    if (IsRow(row) && row != highlighted) {
      DrawCaption(highlighted, CaptionColour);
      DrawCaption(row, HighlightColour);
      highlighted = row;
    }
    if (buttons == 0 && !enter && !escape) {
      continue;
    }
    selected = escape ? CancelRow : row;
    if (!IsRow(selected)) {
      continue;
    }
    if (selected == OkayRow) {
      State.Render = Copy;
    } else {
      PromptRow(selected);
    }
    DrawOptionsRows();
    if (selected == OkayRow || selected == CancelRow) {
      break;
    }
  }
  Beep();
  RestoreArea(211, 325, 2);
  ResetMouseRange();
  Pause();
  if (selected == OkayRow) {
    RenderPattern();
  }
}
