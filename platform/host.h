#pragma once
// The machine the program runs on: a host over one of two backends, the SDL2
// window and the headless runner with its virtual clock and scripted input.
// Only the entry and the tests choose a host; program code uses console.h,
// graphics.h and palette.h. (Internals of the Host class are the platform's to
// shape; the free functions below are what the rest of the tree relies on.)

#include <memory>
#include <string>

class Host;

// Chosen once at start by the entry; every console and palette call goes there.
void InstallHost(std::unique_ptr<Host> host);

// A host over each backend; nullptr with a one-line reason in error when it cannot start.
// The window host is loaded from its module (window_module.h) at this call.
std::unique_ptr<Host> MakeWindowHost(int scale,
                                     std::string& error);  // scale 0: the largest that fits
// Script text in the headless language (move, press, release, click, key, type,
// wait, clock, shot). endWhenExhausted: the run ends (exit 0) when the script is
// done and the program next waits for input; tests that feed lines as they go
// pass false, and polls then simply see no input.
std::unique_ptr<Host> MakeHeadlessHost(const std::string& scriptText, bool endWhenExhausted,
                                       std::string& error);

// Headless only: more script lines, carried out after those queued; false
// with a reason naming the line when a line cannot be parsed, or is a click
// and the host offers no pointer. A relative shot file is named from the
// current directory of this call.
bool HeadlessFeed(std::string scriptLines, std::string& error);
// Headless only: whether the host offers a pointer (false: the no-mouse case).
// Set before the script is fed, which it checks.
void HeadlessSetPointerAvailable(bool available);
