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
#include "mouse/mouse.h"
#include "platform/console.h"
#include "postscript/export.h"
#include "screen/clickwait.h"
#include "screen/mainscreen.h"
#include "shell/options.h"
#include "toolkit/fileselector.h"
#include "toolkit/messages.h"
#include "toolkit/prompts.h"
#include "toolkit/swapfiles.h"

namespace {

constexpr int ExitCode = 222;

bool Within(int value, int low, int high) { return value >= low && value <= high; }

void ExportPattern() {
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

void RunCommand(int code) {
  if (code == 1) {
    ExportPattern();
  } else if (code == 2) {
    LoadMotifCommand();
  } else if (code == 3) {
    EditMotif();
  } else if (code == 4) {
    OptionsDialog();
  } else if (code == 5) {
    NextPaperColour();
  } else if (Within(code, 201, 217)) {
    SelectGroup(code - 200);
  } else if (Within(code, 301, 317)) {
    ShowTimedMessage(1000, "group info not implemented yet ...");
  } else if (Within(code, 401, 417)) {
    ToggleGroupGrid(code - 400);
  } else if (code == 333) {
    MakeRandomMotif();
  }
}

}  // namespace

void RunCommandLoop() {
  int code = 0;
  do {
    int x = 0;
    int y = 0;
    int buttons = 0;
    WaitForClick(x, y, buttons);  // any button and Enter act alike here
    HitTest(x, y, code);
    RunCommand(code);
  } while (code != ExitCode);
}

void HitTest(int x, int y, int& code) {
  // Every test that holds overwrites the code: where areas meet, the later one wins.
  code = 0;
  if (Within(x, 5, 55) && Within(y, 39, 51)) {
    code = 1;
    State.ColourOutput = false;
  }
  if (Within(x, 55, 105) && Within(y, 39, 51)) {
    code = 1;
    State.ColourOutput = true;
  }
  if (Within(x, 5, 105) && Within(y, 55, 66)) {
    code = 2;
  }
  if (Within(x, 115, 210) && Within(y, 460, 473)) {
    code = 3;
  }
  if (Within(x, 211, 306) && Within(y, 460, 473)) {
    code = 4;
  }
  if (Within(x, 93, 104) && Within(y, 72, 93)) {
    code = 5;
  }
  // The group areas run on without gaps: the row under a cell still belongs to it.
  if (Within(x, 5, 55) && Within(y, 100, 472)) {
    code = 201 + (y - 100) / 22;
  }
  if (Within(x, 59, 84) && Within(y, 100, 472)) {
    code = 301 + (y - 100) / 22;
  }
  if (Within(x, 93, 103) && Within(y, 105, 467)) {
    code = 401 + (y - 100) / 22;
  }
  if (Within(x, 540, 639) && Within(y, 0, 16)) {
    code = ExitCode;
  }
  if (Within(x, 3, 104) && Within(y, 22, 39)) {
    code = 333;
  }
}
