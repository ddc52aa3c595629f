// The click wait: polls the mouse and the keyboard, and keeps the clock field
// of the main screen current while nothing happens.
#include "screen/clickwait.h"

#include "mouse/mouse.h"
#include "platform/console.h"
#include "screen/mainscreen.h"

namespace {

constexpr char EnterKey = 13;

}  // namespace

void WaitForClick(int& x, int& y, int& buttons) {
  int state = 0;
  bool enter = false;
  do {
    state = 0;  // the button number in, the state of all buttons out
    int count = 0;
    int pressX = 0;
    int pressY = 0;
    GetButtonPress(state, count, pressX, pressY);
    UpdateClock();
    KeepWaiting();
    enter = false;
    if (KeyPressed()) {
      enter = ReadKey() == EnterKey;  // every other key is dropped
    }
  } while (state == 0 && !enter);
  buttons = enter ? 2 : state;
  // The position now, not that of the press: a held button acts where the cursor is.
  int now = 0;
  GetMouseState(now, x, y);
}
