#pragma once
// The command loop: wait for a click, map it to a command, run it.

void RunCommandLoop();
void HitTest(int x, int y, int& code);
