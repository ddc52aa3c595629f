// Fuzz target: the group database reader over any file. The pattern of every
// entry it finds is drawn with the renderer's own steps, grid included (the
// paper and the "done" notice around them take no part in an entry), and the
// entry is checked as check-database checks any file it is given.
#include <cstdint>
#include <string>

#include "engine/groupcheck.h"
#include "engine/groupdb.h"
#include "engine/renderer.h"
#include "engine/state.h"
#include "scratch.h"
#include "testhost.h"

namespace {

// The shipped cell range and factors, with a few dots at the corners and
// middle of the motif's range in place of a whole motif.
void SetScene() {
  ResetProgramState();
  State.Render = RenderSettings{30, 3, -2, 8, -2, 8};
  const MotifDot dots[] = {{0, 0, 4}, {-128, -128, 1}, {127, 127, 14}, {-128, 127, 2}, {50, 20, 9}};
  State.DotCount = 0;
  for (const MotifDot& dot : dots) {
    State.MotifDots[++State.DotCount] = dot;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > MaxFuzzInput) {
    return 0;
  }
  static const bool hosted = (InstallTestHost(), true);
  (void)hosted;
  const std::string path = ScratchFile("tilmap.dat", data, size);
  for (int group = 1; group <= GroupCount; ++group) {
    if (!FindGroupEntry(path, GroupKey(group))) {
      continue;
    }
    SetScene();
    LoadGroupFrom(path, GroupKey(group));
    ComputeDotCellCoords();
    DrawLatticeGrid();
    DrawPatternDots();
    CheckGroupEntry(path, GroupNames[group]);
  }
  return 0;
}
