// The file selector: the files of a search pattern, sorted, in four columns on
// a full-width dialog over the swapped-out screen; the name under the pointer
// lights up and a click picks it. Drawing is relative to the caller's viewport,
// which starts 25 pixels below the screen's top; pointer positions and the
// mouse range are screen positions and carry those 25 pixels.

#include "toolkit/fileselector.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mouse/mouse.h"
#include "platform/arith.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "toolkit/format.h"
#include "toolkit/messages.h"
#include "toolkit/panels.h"
#include "toolkit/swapfiles.h"

namespace {

constexpr int MaxFiles = 150;
constexpr int ColumnWidth = 150;
constexpr int DialogX = 25;
constexpr int DialogWidth = 590;
// The right side of the dialog's sunken inner frame.
constexpr int InnerRight = DialogX + DialogWidth - 3;
constexpr int NormalColour = 7;
constexpr int HighlightColour = 10;

struct FileList {
  std::vector<std::string> names;  // entry i (1-based) at names[i - 1]
  int rows = 1;                    // R, the rows of one column
};

int Count(const FileList& list) { return static_cast<int>(list.names.size()); }

// Ascending by character codes; a name that begins a longer one comes first.
void SortFileList(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
    });
  });
}

void BuildFileList(const std::string& pattern, FileList& list) {
  // Attribute mask 33, read-only + archive: ordinary files only.
  list.names = FindFiles(pattern, AttrReadOnly | AttrArchive);
  if (list.names.size() > static_cast<size_t>(MaxFiles)) {
    list.names.resize(MaxFiles);
  }
  list.rows = static_cast<int>(RoundHalfEven(Count(list) / 4.0L)) + 1;
  SortFileList(list.names);
}

// Draws entry i (1-based) at its cell, filled column by column. A name too
// long for its column is cut on screen only: it has the room up to the next
// column (18 characters), or in the last column up to the dialog's inner frame.
void DrawEntry(const FileList& list, int i) {
  const int column = (i - 1) / list.rows + 1;
  const int row = i - (column - 1) * list.rows;
  const int left = ColumnWidth * (column - 1) + 50;
  const int room = std::min(left + ColumnWidth, InnerRight) - left;
  OutTextXY(left, 10 * row + 60, list.names[i - 1].substr(0, room / 8));
}

// The entry under a screen position. The differences are unsigned 16-bit
// numbers, kept from the 16-bit original: a position left of or above the grid
// gives a far-off entry rather than a near one (the mouse range keeps the
// pointer away from there anyway).
int EntryAt(const FileList& list, int x, int y) {
  const int column = static_cast<uint16_t>(x - 40) / ColumnWidth + 1;
  const int row = static_cast<uint16_t>(y - 65) / 10 - 2;
  return static_cast<int16_t>((column - 1) * list.rows + row);
}

void PickFromList(const FileList& list, std::string& fileName) {
  int current = 1;
  int entry = 0;
  int buttons = 0;
  Pause();
  do {
    buttons = 0;
    int count = 0;
    int x = 0;
    int y = 0;
    GetButtonPress(buttons, count, x, y);
    int stateButtons = 0;
    GetMouseState(stateButtons, x, y);
    entry = EntryAt(list, x, y);
    if (entry != current && entry >= 1 && entry <= Count(list)) {
      HideMouse();
      SetColor(NormalColour);
      DrawEntry(list, current);
      SetColor(HighlightColour);
      DrawEntry(list, entry);
      ShowMouse();
      current = entry;
    }
  } while (buttons == 0);
  if (entry >= 1 && entry <= Count(list)) {
    fileName = list.names[entry - 1];
  }
}

}  // namespace

void SelectFile(const std::string& pattern, std::string& fileName) {
  FileList list;
  BuildFileList(pattern, list);
  SaveScreenToFiles("v");
  HideMouse();
  DrawDialogFrame(DialogX, 45, DialogWidth, 12 * list.rows + 25, 14);
  PutShadowText(50, 52, 14, IntToStrSp(Count(list)) + "files");
  SetColor(NormalColour);
  for (int i = 1; i <= Count(list); ++i) {
    DrawEntry(list, i);
  }
  SetMouseRange(40, 600, 97, 10 * list.rows + 89);
  ShowMouse();
  Pause();
  PickFromList(list, fileName);
  ResetMouseRange();
  RestoreScreenFromFiles("v");
  DeleteScreenFiles("v");
}
