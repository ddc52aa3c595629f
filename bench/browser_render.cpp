// The default scene drawn by the renderer in the browser build (bench.html),
// as render_bench's BM_RenderDefaultScene draws it natively: the same scene,
// the same calls, and the build's own flags, so the two times compare.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "engine/renderer.h"
#include "scene.h"

namespace {

constexpr int Renderings = 30;

}  // namespace

int main() {
  SetUpDefaultScene();
  ComputeDotCellCoords();
  DrawPatternDots();  // the first one warms up the caches and the compiler
  double best = 1e9;
  double total = 0;
  for (int i = 0; i < Renderings; ++i) {
    const double start = emscripten_get_now();
    ComputeDotCellCoords();
    DrawPatternDots();
    const double took = emscripten_get_now() - start;
    best = std::min(best, took);
    total += took;
  }
  std::printf("p6mm, 3000 dots: %.1f ms a rendering (best of %d; mean %.1f ms)\n", best, Renderings,
              total / Renderings);
}
