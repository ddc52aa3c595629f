// Screen swap files: a full-screen view saves the whole screen in three
// horizontal bands, one file each (a whole screen is too large for one image
// block), and puts it back when it closes. A copy of every band is also kept
// in memory, so a file that cannot be written, or is gone or damaged when it is
// read back, never loses the screen: that band comes back from memory. A run
// that ends while a view is open removes its files on the way out. The files
// are the program's own: a link at their names is never followed.

#include "toolkit/swapfiles.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "mouse/mouse.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

// One band between screen and disk: the image block and, by its size, its length.
struct ImageBuffer {
  std::vector<uint8_t> block;
};

struct ScreenBand {
  int top;
  int bottom;
};
constexpr ScreenBand Bands[3] = {{0, 160}, {161, 320}, {321, 479}};
constexpr int BandRight = 639;

// The in-memory copy of a band, and whether its file was written.
struct KeptBand {
  std::vector<uint8_t> block;
  bool written = false;
};

// The in-memory copies of the bands, by base, from the save until the files are deleted.
std::map<std::string, std::array<KeptBand, 3>> KeptBands;
bool ExitStepAdded = false;

void FreeBand(ImageBuffer& buffer) { std::vector<uint8_t>().swap(buffer.block); }

void GrabBand(int x1, int y1, int x2, int y2, ImageBuffer& buffer) {
  buffer.block.assign(ImageSize(x1, y1, x2, y2), 0);
  GetImage(x1, y1, x2, y2, buffer.block.data());
}

// A failed write is not an error here: the band's copy in memory stands in
// for the file. Only what is at the name in place of the program's own file
// (a link planted to have another file overwritten, a pipe) is reported.
bool WriteBandFile(const std::string& name, ImageBuffer& buffer) {
  int error = 0;
  std::string refusal;
  const bool written =
      WriteOwnFile(name, std::string(buffer.block.begin(), buffer.block.end()), error, refusal);
  if (!refusal.empty()) {
    std::fprintf(stderr, "ornamenta: cannot write %s (%s); the screen is kept in memory\n",
                 name.c_str(), refusal.c_str());
  }
  FreeBand(buffer);
  return written;
}

// False when the file cannot be read.
bool ReadBandFile(const std::string& name, ImageBuffer& buffer) {
  std::string bytes;
  if (!ReadWholeFile(name, bytes)) {
    return false;
  }
  buffer.block.assign(bytes.begin(), bytes.end());
  return true;
}

void PutBand(int x, int y, ImageBuffer& buffer, int mode) {
  PutImage(x, y, buffer.block.data(), mode);
  FreeBand(buffer);
}

uint16_t Word(const std::vector<uint8_t>& block, size_t at) {
  return static_cast<uint16_t>(block[at] | (block[at + 1] << 8));
}

// Only a block of exactly the band's size and dimensions may be put on the screen.
bool FitsBand(const std::vector<uint8_t>& block, const ScreenBand& band) {
  return block.size() >= 4 && block.size() == ImageSize(0, band.top, BandRight, band.bottom) &&
         Word(block, 0) == BandRight && Word(block, 2) == band.bottom - band.top;
}

// The exit step: the files of every view still open.
void DeleteAllScreenFiles() {
  while (!KeptBands.empty()) {
    DeleteScreenFiles(KeptBands.begin()->first);
  }
}

}  // namespace

void SwapFileNames(const std::string& base, std::string& name1, std::string& name2,
                   std::string& name3) {
  name1 = base + "_1";
  name2 = base + "_2";
  name3 = base + "_3";
}

void SaveScreenToFiles(const std::string& base) {
  std::string names[3];
  SwapFileNames(base, names[0], names[1], names[2]);
  std::array<KeptBand, 3>& kept = KeptBands[base];
  if (!ExitStepAdded) {
    AddExitStep(DeleteAllScreenFiles);
    ExitStepAdded = true;
  }
  HideMouse();
  for (int i = 0; i < 3; ++i) {
    ImageBuffer buffer;
    GrabBand(0, Bands[i].top, BandRight, Bands[i].bottom, buffer);
    kept[i].block = buffer.block;
    kept[i].written = WriteBandFile(names[i], buffer);
  }
  ShowMouse();
}

void RestoreScreenFromFiles(const std::string& base) {
  std::string names[3];
  SwapFileNames(base, names[0], names[1], names[2]);
  const auto kept = KeptBands.find(base);
  HideMouse();
  for (int i = 0; i < 3; ++i) {
    const KeptBand* copy = kept == KeptBands.end() ? nullptr : &kept->second[i];
    // A file that could not be written may still hold an older screen: then
    // only the copy is the band just saved.
    ImageBuffer buffer;
    const bool fromFile = (copy == nullptr || copy->written) && ReadBandFile(names[i], buffer) &&
                          FitsBand(buffer.block, Bands[i]);
    if (!fromFile && copy != nullptr) {
      buffer.block = copy->block;
    }
    if (FitsBand(buffer.block, Bands[i])) {
      PutBand(0, Bands[i].top, buffer, CopyPut);
    }
  }
  ShowMouse();
}

void DeleteScreenFiles(const std::string& base) {
  std::string names[3];
  SwapFileNames(base, names[0], names[1], names[2]);
  for (const std::string& name : names) {
    int error = 0;
    // A file that was never written is simply not there; a link or the like
    // at its name is not the program's to remove.
    EraseOwnFile(name, error);
  }
  KeptBands.erase(base);
}
