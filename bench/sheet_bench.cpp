// The sheet of all seventeen groups, measured as the user runs it: the whole
// `ornamenta sheet` command with the shipped settings (cells -2..8 both ways)
// and a motif of 3000 dots.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A scratch directory with the shipped settings and database and a full motif.
std::string PrepareDirectory() {
  char pattern[] = "/tmp/ornamenta-sheet-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string copy = "cp -r '" + std::string(ORN_SOURCE_DIR) + "/system' '" + dir + "/'";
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

void BM_SheetCommand(benchmark::State& state) {
  const std::string dir = PrepareDirectory();
  const std::string command = "cd '" + dir + "' && '" + std::string(ORN_BINARY) +
                              "' sheet --motif full.mtf --png sheet.png";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the sheet command failed");
      break;
    }
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}
BENCHMARK(BM_SheetCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
