// The options dialog over the main screen, in-process on the test host: the
// cursor it leaves shown and the pointer range it gives back.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/state.h"
#include "mouse/mouse.h"
#include "mousedriver.h"
#include "platform/host.h"
#include "screen/mainscreen.h"
#include "screens.h"
#include "testhost.h"

namespace {

TEST(OptionsDialogTest, LeavesTheCursorShownAndTheWholeScreenToThePointer) {
  InstallTestHost();
  ResetProgramState();
  HeadlessSetPointerAvailable(true);
  InitMouse();
  ResetMouse();
  DrawMainScreen();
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

}  // namespace
