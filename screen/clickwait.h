#pragma once
// The click wait of the main screen and the motif editor.

// Waits for a press of any mouse button or for Enter, keeping the clock
// current meanwhile; gives the pointer's position then and the buttons (2 for
// Enter, as the right button). Every other key is read and dropped.
void WaitForClick(int& x, int& y, int& buttons);
