// Batch commands measured as the user runs them, start-up included: the whole
// `ornamenta render` of one group with the shipped settings and motif, a
// picture at scale 8 filled to its edges, and the whole `ornamenta sheet` of
// all seventeen groups with the shipped settings (cells -2..8 both ways) and a
// motif of 3000 dots.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A scratch directory with the shipped settings, database and motifs, and a
// full motif.
std::string PrepareDirectory() {
  char pattern[] = "/tmp/ornamenta-command-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string copy = "cp -r '" + std::string(ORN_SOURCE_DIR) + "/system' '" +
                           std::string(ORN_SOURCE_DIR) + "/MOTIF' '" + dir + "/'";
  if (std::system(copy.c_str()) != 0) {
    return "";
  }
  std::FILE* motif = std::fopen((dir + "/full.mtf").c_str(), "wb");
  for (int i = 0; i < 3000; ++i) {
    std::fprintf(motif, "%5d%5d%5d\r\n", i % 100, (i / 100) * 3 % 100, i % 15 + 1);
  }
  std::fclose(motif);
  return dir;
}

// Runs the command (its arguments after the program) in a prepared directory
// until the time is up.
void RunCommand(benchmark::State& state, const std::string& arguments) {
  const std::string dir = PrepareDirectory();
  const std::string command = "cd '" + dir + "' && '" + std::string(ORN_BINARY) + "' " + arguments;
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the command failed");
      break;
    }
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

// Most of a rendering's time is the start of the program; the goal is under 15 ms.
void BM_RenderCommand(benchmark::State& state) {
  RunCommand(state, "render --group p6mm --png p6mm.png");
}
BENCHMARK(BM_RenderCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// A picture for use: 4104 x 3336 pixels, every cell that reaches it, each dot
// an 8 x 8 block, PNG written. Goal: under 2 s.
void BM_PictureCommand(benchmark::State& state) {
  RunCommand(state, "render --group p6mm --scale 8 --fill --png p6mm.png");
}
BENCHMARK(BM_PictureCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same with the motif of 3000 dots.
void BM_PictureCommandFullMotif(benchmark::State& state) {
  RunCommand(state, "render --group p6mm --scale 8 --fill --motif full.mtf --png p6mm.png");
}
BENCHMARK(BM_PictureCommandFullMotif)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SheetCommand(benchmark::State& state) {
  RunCommand(state, "sheet --motif full.mtf --png sheet.png");
}
BENCHMARK(BM_SheetCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
