#pragma once
// The window host lives in a module of its own (ornamenta-window.so), which
// the program loads only when it opens a window: batch commands and headless
// runs never load SDL and the many libraries behind it. The module calls the
// program's own platform functions, which the executable exports, and offers
// this one entry.

#include <string>

class HostBackend;

// A new window backend, or nullptr with a one-line reason in error.
// Scale 0: the largest that fits the desktop.
extern "C" HostBackend* OrnamentaWindowHost(int scale, std::string& error);
