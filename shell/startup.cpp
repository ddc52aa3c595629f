// Start-up and shutdown: brings the program up in its fixed order, hands over
// to the command loop, and after EXIT fades the palette out and closes
// graphics.
#include "shell/startup.h"

#include "engine/groupdb.h"
#include "engine/state.h"
#include "motif/motiffile.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "screen/mainscreen.h"
#include "shell/commandloop.h"
#include "shell/config.h"

namespace {

void StartGraphics() {
  const int driver = DetectGraph();
  // The result of the mode switch is not looked at: a VGA-class screen is assumed.
  InitGraph();
  PrepareHerculesMouse(driver, 0);
  SetCursorShape(1);
}

void CloseGraphics() { CloseGraph(); }

}  // namespace

void FadeOut() {
  // 64 passes, one per retrace; 6-bit components are all 0 after 63 of them.
  for (int pass = 0; pass < 64; ++pass) {
    WaitVerticalRetrace();
    // Entry 0 (the border and the black of colour 0) is never touched.
    for (int index = 1; index <= 255; ++index) {
      uint8_t rgb[3];
      ReadDacEntry(static_cast<uint8_t>(index), rgb[0], rgb[1], rgb[2]);
      for (uint8_t& component : rgb) {
        if (component > 0) {
          --component;
        }
      }
      WriteDacEntry(static_cast<uint8_t>(index), rgb[0], rgb[1], rgb[2]);
    }
  }
}

int RunOrnamenta() {
  InitMouse();
  StartGraphics();
  ReadConfig();
  // Nothing draws from the generator before the title band: its 900 draws fix the start group.
  DrawMainScreen();
  LoadMotif(State.MotifName);
  State.CurrentGroup = static_cast<uint8_t>(RandomDraw(17) + 1);
  MarkCurrentGroup(State.CurrentGroup);
  LoadGroup(GroupKey(State.CurrentGroup));
  RenderPattern();
  RunCommandLoop();
  FadeOut();
  CloseGraphics();
  return 0;
}
