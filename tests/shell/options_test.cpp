// The options dialog over the main screen, in-process on the test host: the
// cursor it leaves shown, the pointer range it gives back, and the keys it
// leaves to the prompts.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/state.h"
#include "mouse/mouse.h"
#include "mousedriver.h"
#include "platform/console.h"
#include "platform/host.h"
#include "screen/mainscreen.h"
#include "screens.h"
#include "testhost.h"

namespace {

// A fresh program at its main screen, with a mouse.
void StartAtTheMainScreen() {
  InstallTestHost();
  ResetProgramState();
  HeadlessSetPointerAvailable(true);
  InitMouse();
  ResetMouse();
  DrawMainScreen();
}

TEST(OptionsDialogTest, LeavesTheCursorShownAndTheWholeScreenToThePointer) {
  StartAtTheMainScreen();
  ASSERT_EQ(MouseHiddenCount(), 0);
  const std::pair<const char*, const char*> closings[] = {{"okay", "click 250 332"},
                                                          {"cancel", "click 250 346"}};
  for (const auto& [name, click] : closings) {
    SCOPED_TRACE(name);
    Feed(click);
    OptionsDialog();
    EXPECT_EQ(MouseHiddenCount(), 0);
    Feed("move 600 5");
    int buttons = 0;
    int x = 0;
    int y = 0;
    GetMouseState(buttons, x, y);
    GetMouseState(buttons, x, y);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 5);
  }
}

TEST(OptionsDialogTest, KeysTypedWhileItWaitsGoToTheNextPrompt) {
  // With the cursor on "grid fac. :", 45 typed, then the row clicked: its
  // prompt reads the 4 and the 5, the Enter typed then ends it, and "okay"
  // keeps 45. A key typed ahead of an Enter keeps the Enter waiting too.
  struct KeyCase {
    const char* what;
    std::string script;
    float gridFactor;
  };
  // "okay", once the prompt's closing pause is over.
  const std::string okay = "wait 1000\nclick 250 332\n";
  const KeyCase cases[] = {
      {"digits before the click", "move 250 360\ntype 45\nclick 250 360\nkey enter\n", 45},
      {"a sign before the click", "move 250 360\ntype -\nclick 250 360\ntype 6\nkey enter\n", -6},
      {"Enter behind a digit", "move 250 360\ntype 7\nkey enter\nclick 250 360\n", 7},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    StartAtTheMainScreen();
    Feed(c.script + okay);
    OptionsDialog();
    EXPECT_EQ(State.Render.GridFactor, c.gridFactor);
    EXPECT_FALSE(KeyPressed());  // every key typed went into the prompt
  }
}

}  // namespace
