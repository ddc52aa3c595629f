// The default scene: the shipped group database's p6mm and a random walk over
// the editor's field, as a drawn motif would be.
#include "scene.h"

#include <string>

#include "engine/groupdb.h"
#include "engine/state.h"
#include "platform/graphics.h"
#include "testhost.h"

void SetUpDefaultScene() {
  InstallTestHost();
  ResetProgramState();
  State.Render = RenderSettings{30, 3, -2, 8, -2, 8};
  LoadGroupFrom(std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat", GroupKey(17));
  uint32_t seed = 1;
  int x = 50;
  int y = 50;
  for (int l = 1; l <= MaxDots; ++l) {
    seed = seed * 1103515245u + 12345u;
    x = (x + static_cast<int>((seed >> 16) % 3) - 1 + 100) % 100;
    y = (y + static_cast<int>((seed >> 20) % 3) - 1 + 100) % 100;
    State.MotifDots[l] = MotifDot{static_cast<int8_t>(x), static_cast<int8_t>(y),
                                  static_cast<int8_t>(1 + (seed >> 24) % 15)};
  }
  State.DotCount = MaxDots;
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
}
