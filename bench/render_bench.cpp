// The default scene (cells -2..8 both ways, p6mm with its 12 operations, a
// 3000-dot motif: 4.36 million points) drawn by the renderer and by the plain
// per-point steps it is held to. The counter gives the time per point. And
// the whole rendering of the widest range the settings hold, which must take
// well under a second: only the cells near the window cost anything.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/groupdb.h"
#include "engine/renderer.h"
#include "engine/state.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "reference_renderer.h"
#include "screen/mainscreen.h"

namespace {

void SetUpDefaultScene() {
  InstallTestHost();
  ResetProgramState();
  State.Render = RenderSettings{30, 3, -2, 8, -2, 8};
  LoadGroupFrom(std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat", GroupKey(17));
  // A random walk over the editor's field, as a drawn motif would be.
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

void Measure(benchmark::State& state, void (*compute)(), void (*draw)()) {
  SetUpDefaultScene();
  const double points = 11.0 * 11.0 * State.OpCount * State.DotCount;
  for (auto _ : state) {
    compute();
    draw();
  }
  state.counters["per_point"] = benchmark::Counter(
      points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["points"] = points;
}

void BM_RenderDefaultScene(benchmark::State& state) {
  Measure(state, ComputeDotCellCoords, DrawPatternDots);
}
BENCHMARK(BM_RenderDefaultScene)->Unit(benchmark::kMillisecond);

void BM_RenderDefaultScenePlainSteps(benchmark::State& state) {
  Measure(state, ReferenceComputeDotCellCoords, ReferenceDrawPatternDots);
}
BENCHMARK(BM_RenderDefaultScenePlainSteps)->Unit(benchmark::kMillisecond);

// Paper, grid, dots, beep and notice (on the headless host's virtual clock)
// over cells -32768..32767 both ways. Goal: under one second.
void BM_RenderWholeSixteenBitRange(benchmark::State& state) {
  SetUpDefaultScene();
  State.Render = RenderSettings{30, 3, -32768, 32767, -32768, 32767};
  State.CurrentGroup = 17;
  State.GridFlags[17] = 1;
  for (auto _ : state) {
    RenderPattern();
  }
}
BENCHMARK(BM_RenderWholeSixteenBitRange)->Unit(benchmark::kMillisecond);

}  // namespace
