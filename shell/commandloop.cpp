// The command loop: every command of the main screen is a rectangle; a click
// (or Enter) is mapped to its code and the command runs to its end before the
// next wait.
#include "shell/commandloop.h"

#include <string>

#include "engine/groupdb.h"
#include "engine/state.h"
#include "motif/editor.h"
#include "motif/motiffile.h"
#include "motif/randommotif.h"
#include "postscript/export.h"
#include "screen/clickwait.h"
#include "screen/groupinfo.h"
#include "screen/mainscreen.h"
#include "shell/options.h"
#include "toolkit/fileselector.h"
#include "toolkit/messages.h"
#include "toolkit/prompts.h"
#include "toolkit/swapfiles.h"

namespace {

bool Within(int value, int low, int high) { return value >= low && value <= high; }

void ExportPattern(bool colour) {
  State.ColourOutput = colour;
  const char* prompt =
      State.ColourOutput ? "COLOR: save as [*.ps]: " : "Black/White: save as [*.ps]: ";
  PromptString(prompt, "PATTERN.PS", State.PostScriptName);
  if (State.PostScriptName.find(".PS") == std::string::npos) {
    State.PostScriptName += ".PS";
  }
  // A failed export has shown its own message; "Done !" would then be a lie.
  const bool written = ExportPatternPage(State.PostScriptName);
  SetFullViewport();
  if (written) {
    ShowDone();
  }
}

void LoadMotifCommand() {
  SetBelowTitleViewport();
  SelectFile("MOTIF\\*.mtf", State.MotifName);
  SetFullViewport();
  LoadMotif(State.MotifName);
}

void EditMotif() {
  SaveScreenToFiles("vv");
  DrawEditorScreen();
  RunMotifEditor();
  RestoreScreenFromFiles("vv");
  DeleteScreenFiles("vv");
}

void NextPaperColour() {
  State.PaperColour = State.PaperColour >= 15 ? 0 : State.PaperColour + 1;
  DrawPaperSwatch();
  DrawPaper();
  Pause();
}

void SelectGroup(int group) {
  State.CurrentGroup = static_cast<uint8_t>(group);
  MarkCurrentGroup(State.CurrentGroup);
  LoadGroup(GroupKey(State.CurrentGroup));
  RenderPattern();
}

// The group of a code of the given kind, or 0 when the code is of another kind.
int GroupOf(int code, int kind) {
  return Within(code, kind, kind + GroupCount - 1) ? code - kind + 1 : 0;
}

void RunCommand(int code) {
  if (code == ExportGreyCode || code == ExportColourCode) {
    ExportPattern(code == ExportColourCode);
  } else if (code == LoadMotifCode) {
    LoadMotifCommand();
  } else if (code == EditMotifCode) {
    EditMotif();
  } else if (code == OptionsCode) {
    OptionsDialog();
  } else if (code == PaperCode) {
    NextPaperColour();
  } else if (GroupOf(code, GroupCode) != 0) {
    SelectGroup(GroupOf(code, GroupCode));
  } else if (GroupOf(code, GroupInfoCode) != 0) {
    ShowGroupInfo(GroupOf(code, GroupInfoCode));
  } else if (GroupOf(code, GridToggleCode) != 0) {
    ToggleGroupGrid(GroupOf(code, GridToggleCode));
  } else if (code == RandomCode) {
    MakeRandomMotif();
  }
}

}  // namespace

void RunCommandLoop() {
  int code = NoCode;
  do {
    int x = 0;
    int y = 0;
    int buttons = 0;
    WaitForClick(x, y, buttons);  // any button and Enter act alike here
    code = HitTest(x, y);
    RunCommand(code);
  } while (code != ExitCode);
}

int HitTest(int x, int y) {
  // Every test that holds overwrites the code: where areas meet, the later one wins.
  int code = NoCode;
  if (Within(x, 5, 55) && Within(y, 39, 51)) {
    code = ExportGreyCode;
  }
  if (Within(x, 55, 105) && Within(y, 39, 51)) {
    code = ExportColourCode;
  }
  if (Within(x, 5, 105) && Within(y, 55, 66)) {
    code = LoadMotifCode;
  }
  if (Within(x, 115, 210) && Within(y, 460, 473)) {
    code = EditMotifCode;
  }
  if (Within(x, 211, 306) && Within(y, 460, 473)) {
    code = OptionsCode;
  }
  if (Within(x, 93, 104) && Within(y, 72, 93)) {
    code = PaperCode;
  }
  // The group areas run on without gaps: the row under a cell still belongs to it.
  const int row = (y - 100) / 22;
  if (Within(x, 5, 55) && Within(y, 100, 472)) {
    code = GroupCode + row;
  }
  if (Within(x, 59, 84) && Within(y, 100, 472)) {
    code = GroupInfoCode + row;
  }
  if (Within(x, 93, 103) && Within(y, 105, 467)) {
    code = GridToggleCode + row;
  }
  if (Within(x, 540, 639) && Within(y, 0, 16)) {
    code = ExitCode;
  }
  if (Within(x, 3, 104) && Within(y, 22, 39)) {
    code = RandomCode;
  }
  return code;
}
