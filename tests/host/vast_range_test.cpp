// The widest cell range the settings hold (-32768 to 32767 both ways) as a
// user meets it: a headless run and a batch render end at once and show what
// the cells near the window show, at the largest motif factor too, and an
// Escape typed ahead stops at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/state.h"
#include "scenario.h"
#include "screens.h"

namespace {

// A guard against a hang: visiting every cell of the range takes minutes.
constexpr const char* GuardSeconds = "20";

std::string VastSettings() { return SettingsWithRange(-32768, 32767); }
// Every cell that reaches the window at these factors, and more.
std::string NearSettings() { return SettingsWithRange(-60, 60); }

RunResult Guarded(const Sandbox& box, const std::string& arguments) {
  return RunCommand("cd '" + box.dir + "' && timeout -k 5 " + GuardSeconds + " '" ORN_BINARY "' " +
                    arguments + " 2>&1");
}

// A headless run of the script with these settings; its shot a.png.
std::vector<uint8_t> HeadlessShot(const std::string& settings, const std::string& script) {
  Sandbox box;
  box.Write("system/tilmap.cfg", settings);
  box.Write("script.txt", script + "shot a.png\n");
  const RunResult run = Guarded(box, "--headless --script script.txt");
  EXPECT_EQ(run.status, 0) << run.output;
  return ReadShot(box.Path("a.png"));
}

// The batch render of p6mm with these settings; the PNG's bytes.
std::string BatchWindow(const std::string& settings) {
  Sandbox box;
  box.Write("vast.cfg", settings);
  const RunResult run = Guarded(box, "render --config vast.cfg --group p6mm --png out.png");
  EXPECT_EQ(run.status, 0) << run.output;
  return box.Read("out.png");
}

TEST(VastRangeTest, HeadlessRunShowsWhatTheCellsNearTheWindowShow) {
  const std::string script = "wait 3000\n";
  const std::vector<uint8_t> vast = HeadlessShot(VastSettings(), script);
  ASSERT_EQ(vast.size(), 640u * 480u);
  EXPECT_TRUE(vast == HeadlessShot(NearSettings(), script));
}

TEST(VastRangeTest, BatchRenderShowsWhatTheCellsNearTheWindowShow) {
  const std::string vast = BatchWindow(VastSettings());
  ASSERT_FALSE(vast.empty());
  EXPECT_EQ(vast, BatchWindow(NearSettings()));
}

TEST(VastRangeTest, EscapeTypedAheadStopsAtTheFirstCell) {
  // The grid reads no key and is drawn whole; the first cell reads the key:
  // no dots (the bottom-right cell lies far outside), as on the near range.
  const std::string script = "key escape\nwait 3000\n";
  const std::vector<uint8_t> shot = HeadlessShot(VastSettings(), script);
  ASSERT_EQ(shot.size(), 640u * 480u);
  EXPECT_TRUE(shot == HeadlessShot(NearSettings(), script));
  const int gridColour = 15 ^ 9;
  int grid = 0;
  for (int y = PatternTop; y <= PatternBottom; ++y) {
    for (int x = PatternLeft; x <= PatternRight; ++x) {
      const int colour = shot[y * 640 + x];
      ASSERT_TRUE(colour == 15 || colour == gridColour) << x << "," << y;
      grid += colour == gridColour ? 1 : 0;
    }
  }
  EXPECT_GT(grid, 0);
}

TEST(VastRangeTest, LargestMotifFactorEndsPromptly) {
  // The motif spread over hundreds of thousands of pixels: only the cells
  // where some dot meets the window cost anything, in a headless run (whose
  // scripted Escape, halfway, then stops what is left) and in a batch render.
  for (const int motifFactor : {3000, 32767}) {
    SCOPED_TRACE(motifFactor);
    const std::string settings = SettingsWithRange(-32768, 32767, motifFactor);
    const std::vector<uint8_t> whole = HeadlessShot(settings, "wait 3000\n");
    ASSERT_EQ(whole.size(), 640u * 480u);
    const std::vector<uint8_t> stopped = HeadlessShot(settings, "wait 20\nkey escape\nwait 3000\n");
    ASSERT_EQ(stopped.size(), 640u * 480u);
    EXPECT_TRUE(whole != stopped);
    EXPECT_FALSE(BatchWindow(settings).empty());
  }
}

}  // namespace
