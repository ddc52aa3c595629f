// Fuzz target: the motif reader over any file; what it reads, saved and read
// again, must give the very same dots.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/state.h"
#include "motif/motiffile.h"
#include "scratch.h"

namespace {

// The dots read, in reading order. MotifDots is counted from index 1, so the copy takes entries
// 1..DotCount. A count outside 0..MaxDots aborts first, because the copy would then run past the
// array or be given a negative length.
std::vector<MotifDot> Dots() {
  if (State.DotCount < 0 || State.DotCount > MaxDots) {
    std::fprintf(stderr, "fuzz: %d dots read\n", State.DotCount);
    std::abort();
  }
  return std::vector<MotifDot>(State.MotifDots + 1, State.MotifDots + 1 + State.DotCount);
}

bool Same(const MotifDot& a, const MotifDot& b) {
  return a.x == b.x && a.y == b.y && a.colour == b.colour;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > MaxFuzzInput) {
    return 0;
  }
  // Reset before each read, so that no dot left by an earlier input, or by the first read, can
  // pass for one read now.
  ResetProgramState();
  ReadMotifPath(ScratchFile("fuzz.mtf", data, size));
  const std::vector<MotifDot> read = Dots();
  const std::string copy = ScratchPath("copy.mtf");
  if (!WriteMotifFile(copy)) {
    std::fprintf(stderr, "fuzz: the motif could not be saved\n");
    std::abort();
  }
  ResetProgramState();
  ReadMotifPath(copy);
  const std::vector<MotifDot> reread = Dots();
  // Sizes are compared first, so the loop below indexes both vectors only within range.
  if (reread.size() != read.size()) {
    std::fprintf(stderr, "fuzz: %zu dots read, %zu after saving\n", read.size(), reread.size());
    std::abort();
  }
  for (size_t i = 0; i < read.size(); ++i) {
    if (!Same(read[i], reread[i])) {
      // Dots are numbered from 1 here, as in State.MotifDots.
      std::fprintf(stderr, "fuzz: dot %zu (%d %d %d) reads back as (%d %d %d)\n", i + 1, read[i].x,
                   read[i].y, read[i].colour, reread[i].x, reread[i].y, reread[i].colour);
      std::abort();
    }
  }
  return 0;
}
