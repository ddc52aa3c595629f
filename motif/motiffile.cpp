// Motif files: reading a .mtf file into the dot list and writing the dot list
// back, one dot per line as three right-aligned numbers.

#include "motif/motiffile.h"

#include <cstdint>
#include <cstdio>

#include "engine/state.h"
#include "platform/dos.h"
#include "screen/mainscreen.h"
#include "toolkit/format.h"
#include "toolkit/messages.h"

namespace {

constexpr const char* MotifDirectory = "MOTIF\\";

// Only the low 8 bits of a number are kept, read as a signed byte (200 -> -56).
int8_t LowByte(long value) { return static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF)); }

// Pass 1: the dots are the lines before the first blank one (or the end of
// the file, where a read gives an empty line).
int CountDotLines(DosTextReader& file) {
  int lines = 0;
  while (true) {
    const std::string line = file.ReadLine();
    ++lines;
    // A file of more lines than the list holds keeps its first MaxDots dots.
    if (TrimBlanks(line).empty() || lines > MaxDots) {
      break;
    }
  }
  return lines - 1;
}

}  // namespace

void ReadMotifPath(const std::string& dosPath) {
  DosTextReader file;
  if (!file.Open(dosPath)) {
    ReportRefusal(dosPath, file.Refusal());
    State.DotCount = 0;
    return;
  }
  State.DotCount = static_cast<int16_t>(CountDotLines(file));
  // Pass 2: three integers per dot, separated by any blanks or line ends; the
  // rest of the line after the colour is skipped.
  file.Rewind();
  for (int i = 1; i <= State.DotCount; ++i) {
    MotifDot& dot = State.MotifDots[i];
    dot.x = LowByte(file.ReadInteger());
    dot.y = LowByte(file.ReadInteger());
    dot.colour = LowByte(file.ReadInteger());
    file.SkipLine();
  }
}

void ReadMotifFile(const std::string& name) { ReadMotifPath(MotifDirectory + name); }

bool WriteMotifFile(const std::string& path) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(State.DotCount) * 17);
  char line[24];
  for (int i = 1; i <= State.DotCount; ++i) {
    const MotifDot& dot = State.MotifDots[i];
    std::snprintf(line, sizeof line, "%5d%5d%5d\r\n", dot.x, dot.y, dot.colour);
    bytes += line;
  }
  int error = 0;
  return WriteWholeFile(path, bytes, error);
}

void LoadMotif(const std::string& name) {
  ReadMotifFile(name);
  DrawMotifLabel();
  Beep();
}
