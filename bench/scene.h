#pragma once
// The renderer's default scene, shared by the native benchmark and the
// browser's: cells -2..8 both ways, p6mm with its 12 operations and a
// 3000-dot motif (4.36 million points), on the test host with the viewport
// on the pattern window.

// The group database is the shipped one, read from the source tree.
void SetUpDefaultScene();
