// The motif editor: a 100 x 100 field of 4-pixel cells over the main screen,
// with buttons for new, load, save, save as, the eraser, clear all and the
// four shifts, and the main screen's palette strip for the drawing colour.

#include "motif/editor.h"

#include <string>

#include "engine/state.h"
#include "motif/motiffile.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "screen/clickwait.h"
#include "screen/mainscreen.h"
#include "toolkit/fileselector.h"
#include "toolkit/format.h"
#include "toolkit/messages.h"
#include "toolkit/panels.h"
#include "toolkit/prompts.h"

namespace {

// The field's cells in screen pixels: cell (x, y) spans 116 + 4x .. 120 + 4x
// and 51 + 4y .. 55 + 4y; clicks count from 117 to 515 and 52 to 450.
constexpr int FieldLeft = 116;
constexpr int FieldTop = 51;
constexpr int CellSize = 4;
constexpr int Cells = 100;

// Button colours: light red frame and text on red.
constexpr int ButtonFrame = 12;
constexpr int ButtonFill = 4;

enum Command {
  NoCommand = 0,
  NewMotif = 1,
  LoadMotifCommand = 2,
  Save = 3,
  SaveAs = 4,
  Eraser = 5,
  ClearAll = 6,
  Okay = 7,
  ShiftUp = 11,
  ShiftLeft = 12,
  ShiftRight = 13,
  ShiftDown = 14,
  ColourBox = 101,
  CloseBox = 103,
};

// The state of one run of the editor.
bool eraserOn = false;
uint8_t rememberedColour = 0;

// The editor's drawing steps and dot edits, in the order they are defined below.
void SetDrawingViewport();
void ShowDotCount();
void ShowEditorMotifName();
void DrawEditorGrid();
void DrawEditorDots();
void ReloadEditorMotif();
void PlaceDot(int column, int row, int colour);
void AddOrEraseDot(int x, int y);
void ShiftMotif(int direction);

bool Within(int value, int low, int high) { return value >= low && value <= high; }

bool InField(int mx, int my) { return Within(mx, 117, 515) && Within(my, 52, 450); }

int HitEditorControl(int mx, int my) {
  int command = NoCommand;
  if (Within(mx, 115, 134) && Within(my, 32, 47)) {
    command = ColourBox;
  }
  if (Within(mx, 495, 518) && Within(my, 32, 47)) {
    command = CloseBox;
  }
  // "new motif" to "Okay"; the last two pixel rows give 8, which does nothing.
  if (Within(mx, 525, 630) && Within(my, 277, 453)) {
    command = (my - 277) / 25 + 1;
  }
  if (Within(mx, 525, 630) && Within(my, 167, 187)) {
    command = ShiftUp;
  }
  if (Within(mx, 525, 575) && Within(my, 192, 212)) {
    command = ShiftLeft;
  }
  if (Within(mx, 580, 630) && Within(my, 192, 212)) {
    command = ShiftRight;
  }
  if (Within(mx, 525, 630) && Within(my, 217, 237)) {
    command = ShiftDown;
  }
  return command;
}

void FillCell(int x, int y, int colour) {
  FillBox(CellSize * x, CellSize * y, CellSize, CellSize, colour);
}

void EditorButton(int x, int y, int width, int height, const std::string& caption) {
  DrawButton(x, y, width, height, 7, ButtonFrame, ButtonFill, ButtonFrame, caption);
}

void PickPaletteColour(int mx) {
  State.DrawColour = static_cast<uint8_t>((mx - 310) / 20);
  SetFullViewport();
  FillBox(116, 33, 17, 12, State.DrawColour);
  SetDrawingViewport();
}

// The message box holds 50 characters; a longer text would spill past the
// area it puts back, so a long path keeps its end, where the name is.
std::string CannotWriteText(const std::string& path) {
  constexpr size_t BoxChars = 50;
  const std::string text = "Cannot write " + path;
  if (text.size() <= BoxChars) {
    return text;
  }
  const std::string lead = "Cannot write ...";
  return lead + path.substr(path.size() - (BoxChars - lead.size()));
}

// Writes the motif to its file. A file that cannot be written is named in a
// message instead of passing for saved; the motif stays in memory either way.
bool WriteEditorMotif() {
  const std::string path = "MOTIF\\" + State.MotifName;
  if (WriteMotifFile(path)) {
    return true;
  }
  SetFullViewport();
  ShowMessage(CannotWriteText(path));
  SetDrawingViewport();
  return false;
}

void SaveEditorMotif() {
  if (WriteEditorMotif()) {
    SetFullViewport();
    ShowDone();
    SetDrawingViewport();
  }
}

void SaveEditorMotifAs() {
  SetFullViewport();
  const std::string current = State.MotifName;
  PromptString("save as [*.mtf]: ", current, State.MotifName);
  if (State.MotifName.find(".mtf") == std::string::npos) {
    State.MotifName += ".mtf";
  }
  SetDrawingViewport();
  ShowEditorMotifName();
  SaveEditorMotif();
}

void ToggleEraser() {
  eraserOn = !eraserOn;
  if (eraserOn) {
    rememberedColour = State.DrawColour;
    State.DrawColour = 0;
  } else {
    State.DrawColour = rememberedColour;
  }
  Pause();
}

void ClearMotif() {
  eraserOn = false;
  State.DotCount = 0;
  DrawEditorGrid();
  ShowDotCount();
  Pause();
}

void StartNewMotif() {
  State.MotifName = "new.mtf";
  State.DotCount = 0;
  ShowDotCount();
  ShowEditorMotifName();
  eraserOn = false;
  DrawEditorGrid();
  Pause();
}

void LoadEditorMotif() {
  SetBelowTitleViewport();
  SelectFile("MOTIF\\*.mtf", State.MotifName);
  ReloadEditorMotif();
}

// Carries out a command; gives the command that ends the run for "Okay".
int RunEditorCommand(int command) {
  switch (command) {
    case CloseBox:
      WriteEditorMotif();
      Beep();
      break;
    case NewMotif:
      StartNewMotif();
      break;
    case LoadMotifCommand:
      LoadEditorMotif();
      break;
    case Save:
      SaveEditorMotif();
      break;
    case SaveAs:
      SaveEditorMotifAs();
      break;
    case Eraser:
      ToggleEraser();
      break;
    case ClearAll:
      ClearMotif();
      break;
    case Okay:
      return CloseBox;
    default:
      if (Within(command, ShiftUp, ShiftDown)) {
        ShiftMotif(command - 10);
      }
      break;
  }
  return command;
}

void RemoveDotsAt(int x, int y) {
  int i = 1;
  while (i <= State.DotCount) {
    const MotifDot& dot = State.MotifDots[i];
    if (dot.x == x && dot.y == y) {
      for (int k = i; k < State.DotCount; ++k) {
        State.MotifDots[k] = State.MotifDots[k + 1];
      }
      --State.DotCount;
      ShowDotCount();
    } else {
      ++i;
    }
  }
}

void SetDrawingViewport() {
  HideMouse();
  SetViewport(FieldLeft, FieldTop, FieldLeft + Cells * CellSize, FieldTop + Cells * CellSize);
  ShowMouse();
}

void ShowDotCount() {
  SetFullViewport();
  FillBox(530, 255, 95, 18, ButtonFill);
  PutCentredText(525, 630, 262, ButtonFrame, IntToStr(State.DotCount) + " dots");
  SetDrawingViewport();
}

void ShowEditorMotifName() {
  SetFullViewport();
  FillBox(137, 35, 340, 10, ButtonFill);
  PutCentredText(135, 475, 36, ButtonFrame, State.MotifName);
  SetDrawingViewport();
  // The main screen's label is put back as it was when the editor closes;
  // the title follows the name ("save as", "new motif") at once.
  TitleWithMotifName();
}

void DrawEditorGrid() {
  HideMouse();
  ClearViewport();
  SetColor(8);
  SetLineThickness(1);
  const int edge = Cells * CellSize;
  for (int i = 1; i <= Cells; ++i) {
    Line(0, CellSize * i, edge, CellSize * i);
    Line(CellSize * i, 0, CellSize * i, edge);
  }
  ShowMouse();
}

void DrawEditorDots() {
  HideMouse();
  for (int i = 1; i <= State.DotCount; ++i) {
    const MotifDot& dot = State.MotifDots[i];
    FillCell(dot.x, dot.y, dot.colour);
  }
  ShowMouse();
  Pause();
}

void ReloadEditorMotif() {
  ReadMotifFile(State.MotifName);
  Beep();
  DrawMotifLabel();
  SetDrawingViewport();
  DrawEditorGrid();
  ShowDotCount();
  ShowEditorMotifName();
  DrawEditorDots();
}

void PlaceDot(int column, int row, int colour) {
  // The cell is painted whatever the list does next: black with the eraser,
  // and even when the motif is full and nothing is stored.
  HideMouse();
  FillCell(column - 1, row - 1, colour);
  ShowMouse();
  AddOrEraseDot(column - 1, row - 1);
}

void AddOrEraseDot(int x, int y) {
  if (!eraserOn && State.DotCount != MaxDots) {
    bool found = false;
    for (int i = 1; i <= State.DotCount; ++i) {
      MotifDot& dot = State.MotifDots[i];
      if (dot.x == x && dot.y == y) {
        dot.colour = static_cast<int8_t>(State.DrawColour);
        found = true;
      }
    }
    if (!found) {
      ++State.DotCount;
      State.MotifDots[State.DotCount] = {static_cast<int8_t>(x), static_cast<int8_t>(y),
                                         static_cast<int8_t>(State.DrawColour)};
      ShowDotCount();
    }
  }
  if (State.DotCount >= MaxDots) {
    SetFullViewport();
    ShowMessage("Only 3000 dots permitted! Finish Motif !");
    SetDrawingViewport();
  }
  if (eraserOn) {
    RemoveDotsAt(x, y);
  }
}

void ShiftMotif(int direction) {
  const int dx = direction == 2 ? -1 : (direction == 3 ? 1 : 0);
  const int dy = direction == 1 ? -1 : (direction == 4 ? 1 : 0);
  for (int i = 1; i <= State.DotCount; ++i) {
    MotifDot& dot = State.MotifDots[i];
    // Signed 8-bit arithmetic: 127 + 1 gives -128. Dots carried out of the
    // field are kept, so shifting back brings them home.
    dot.x = static_cast<int8_t>(static_cast<uint8_t>(dot.x + dx));
    dot.y = static_cast<int8_t>(static_cast<uint8_t>(dot.y + dy));
  }
  SetDrawingViewport();
  DrawEditorGrid();
  DrawEditorDots();
}

}  // namespace

void DrawEditorScreen() {
  SetFullViewport();
  DrawPanel(115, 32, 20, 15, 1, ButtonFrame, State.DrawColour);
  DrawPanel(135, 32, 360, 15, 1, ButtonFrame, ButtonFill);
  PutCentredText(135, 475, 36, ButtonFrame, State.MotifName);
  DrawPanel(495, 32, 23, 15, 1, ButtonFrame, ButtonFill);
  PutCentredText(495, 518, 36, ButtonFrame, "X");
  DrawPanel(115, 50, 403, 403, 1, ButtonFrame, State.DrawColour);
  static const char* const Captions[8] = {"0 dots",  "new motif", "load motif", "save",
                                          "save as", "eraser",    "clear all",  "Okay"};
  for (int i = 0; i < 8; ++i) {
    EditorButton(525, 252 + 25 * i, 105, 25, Captions[i]);
  }
  EditorButton(525, 217, 105, 20, "down");
  EditorButton(525, 192, 50, 20, "left");
  EditorButton(580, 192, 50, 20, "right");
  EditorButton(525, 167, 105, 20, "up");
  SetDrawingViewport();
}

void RunMotifEditor() {
  DrawEditorGrid();
  eraserOn = false;
  ReloadEditorMotif();
  DrawEditorDots();
  int command = NoCommand;
  while (command != CloseBox) {
    int mx = 0;
    int my = 0;
    int buttons = 0;
    WaitForClick(mx, my, buttons);
    if (Within(mx, 310, 629) && Within(my, 460, 472)) {
      PickPaletteColour(mx);
    }
    command = RunEditorCommand(HitEditorControl(mx, my));
    // Only the left button alone draws; Enter counts as the right button.
    if (buttons == 1 && InField(mx, my)) {
      PlaceDot((mx - FieldLeft) / CellSize + 1, (my - FieldTop) / CellSize + 1, State.DrawColour);
    }
  }
  SetFullViewport();
}
