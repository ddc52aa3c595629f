#pragma once
// The browser's host (the WebAssembly build only): the page's canvas shows the
// frames, its mouse and keyboard are the input, Web Audio the speaker. Files
// live in the page's memory; motifs are kept in the browser's storage across
// visits, and every exported page is handed to the browser as a download.

#include <memory>
#include <string>

class Host;

// A part of the screen, in screen pixels.
struct ScreenArea {
  int left;
  int top;
  int width;
  int height;
};

// Puts the files kept in the browser's storage into the data folder, over the
// shipped ones of the same name; a storage that cannot be read keeps nothing.
// A kept file larger than the program reads is dropped from the storage.
void RestoreKeptFiles(const std::string& dataFolder);

// The host over the page; from here on the motifs written under dataFolder
// are kept in the browser's storage (a write that cannot be kept fails) and
// pages are downloaded. The page's "Save picture" saves this part of the screen;
// a motif the page removes from the storage is removed from the data folder,
// and refill then gives the data folder back the shipped files it lacks.
std::unique_ptr<Host> MakeBrowserHost(const std::string& dataFolder, const ScreenArea& picture,
                                      void (*refill)());
