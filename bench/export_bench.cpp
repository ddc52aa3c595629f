// How long one pattern page export takes, in colour and in grey levels, for a
// window full of every colour.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/state.h"
#include "platform/graphics.h"
#include "postscript/export.h"
#include "testhost.h"

namespace {

// A headless screen with a busy window, and a scratch directory as the
// current one for the PS files; removed when the run ends.
struct Scratch {
  Scratch() {
    char pattern[] = "/tmp/orn_export_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
      std::abort();
    }
    dir = pattern;
    InstallTestHost();
    for (int y = PatternTop; y <= PatternBottom; ++y) {
      for (int x = PatternLeft; x <= PatternRight; ++x) {
        PutPixel(x, y, (x * 7 + y * 3) % 16);
      }
    }
    ResetProgramState();
    State.CurrentGroup = 1;
    State.MotifName = "BENCH.MTF";
  }
  ~Scratch() { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir;
};

void BM_ExportPatternPage(benchmark::State& state) {
  static Scratch scratch;
  ::State.ColourOutput = state.range(0) != 0;
  for (auto _ : state) {
    if (!ExportPatternPage("BENCH.PS")) {
      state.SkipWithError("the export failed");
      break;
    }
  }
}
BENCHMARK(BM_ExportPatternPage)->ArgName("colour")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
