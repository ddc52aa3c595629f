// The click wait: polls the mouse and the keyboard, and keeps the clock field
// of the main screen current while nothing happens.
#include "screen/clickwait.h"

#include "mouse/mouse.h"
#include "platform/console.h"
#include "screen/mainscreen.h"

namespace {

constexpr char EnterKey = 13;
constexpr int NoKey = -1;

// One look at the buttons and the keyboard, the clock kept current: the state
// of the buttons, and the key read (NoKey when none was waiting).
int LookOnce(int& key) {
  int state = 0;  // the button number in, the state of all buttons out
  int count = 0;
  int pressX = 0;
  int pressY = 0;
  GetButtonPress(state, count, pressX, pressY);
  UpdateClock();
  KeepWaiting();
  key = KeyPressed() ? static_cast<unsigned char>(ReadKey()) : NoKey;
  return state;
}

}  // namespace

void WaitForClick(int& x, int& y, int& buttons) {
  int state = 0;
  bool enter = false;
  do {
    int key = NoKey;
    state = LookOnce(key);
    enter = key == EnterKey;  // every other key is dropped
  } while (state == 0 && !enter);
  buttons = enter ? 2 : state;
  // The position now, not that of the press: a held button acts where the cursor is.
  int now = 0;
  GetMouseState(now, x, y);
}

void WaitForClickOrKey() {
  int state = 0;
  int key = NoKey;
  do {
    state = LookOnce(key);
  } while (state == 0 && key == NoKey);
  if (key == 0) {
    ReadKey();  // the scan code of an extended key, so that nobody reads it later
  }
}
