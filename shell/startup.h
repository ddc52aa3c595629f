#pragma once
// Start-up and shutdown: graphics on, settings, main screen, start motif and
// group, first pattern, the command loop, then the fade and the end.

void FadeOut();
// The whole interactive program once a host is installed; returns the exit status.
int RunOrnamenta();
