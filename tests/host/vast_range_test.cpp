// The widest cell range the settings hold (-32768 to 32767 both ways) as a
// user meets it: a headless run and a batch render end at once and show what
// the cells near the window show, and an Escape typed ahead stops at once.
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

TEST(VastRangeTest, EscapeTypedAheadStopsAtTheFirstLook) {
  // The grid's first column sees the key: neither grid nor dots (the
  // bottom-right cell lies far outside), only the paper.
  const std::vector<uint8_t> shot = HeadlessShot(VastSettings(), "key escape\nwait 3000\n");
  ASSERT_EQ(shot.size(), 640u * 480u);
  for (int y = PatternTop; y <= PatternBottom; ++y) {
    for (int x = PatternLeft; x <= PatternRight; ++x) {
      ASSERT_EQ(shot[y * 640 + x], 15) << x << "," << y;
    }
  }
}

}  // namespace
