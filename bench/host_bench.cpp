// What the hosts cost the program: one look for a due frame that presents
// (at most about 70 a second in the window), one headless poll, and one shot
// written as PNG.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host_internal.h"
#include "platform/png.h"
#include "testhost.h"

namespace {

void BusyScreen() {
  InstallTestHost();
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      PutPixel(x, y, (x * 7 + y * 3) % 16);
    }
  }
}

// Captured, compared with the frame shown (as the host does at each look for
// a due frame), and turned into the window's colours with the cursor.
void BM_ComposeFrameWithCursor(benchmark::State& state) {
  BusyScreen();
  CursorImage image{};
  image.cursorMask[3] = 0x7000;
  SetCursorOverlay(true, image);
  Frame shown;
  CaptureFrame(CurrentHost(), shown);
  Frame frame;
  std::vector<uint32_t> rgb;
  for (auto _ : state) {
    CaptureFrame(CurrentHost(), frame);
    benchmark::DoNotOptimize(frame.colours == shown.colours);
    FrameRgb(frame, true, rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_ComposeFrameWithCursor)->Unit(benchmark::kMillisecond);

void BM_HeadlessKeyboardPoll(benchmark::State& state) {
  InstallTestHost();
  for (auto _ : state) {
    benchmark::DoNotOptimize(KeyPressed());
  }
}
BENCHMARK(BM_HeadlessKeyboardPoll);

// As the headless host writes a shot: the colour numbers through the palette.
void BM_WriteShot(benchmark::State& state) {
  BusyScreen();
  Frame frame;
  CaptureFrame(CurrentHost(), frame);
  const std::string path = "/tmp/orn_host_bench_" + std::to_string(getpid()) + ".png";
  std::string error;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        WriteColourPng(path, frame.colours, ScreenWidth, ScreenHeight, frame.palette, error));
  }
  unlink(path.c_str());
}
BENCHMARK(BM_WriteShot)->Unit(benchmark::kMillisecond);

}  // namespace
