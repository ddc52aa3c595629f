#pragma once
// The click waits of the main screen, the motif editor and the group
// information.

// Waits for a press of any mouse button or for Enter, keeping the clock
// current meanwhile; gives the pointer's position then and the buttons (2 for
// Enter, as the right button). Every other key is read and dropped.
void WaitForClick(int& x, int& y, int& buttons);
// Waits for a press of any mouse button or for any key, which is read and
// dropped, keeping the clock current meanwhile.
void WaitForClickOrKey();
