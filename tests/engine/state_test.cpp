// The program state's start, the group keys and the shared generator.
#include "engine/state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/groupdb.h"
#include "engine/renderer.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screens.h"
#include "testhost.h"

namespace {

TEST(RandomDrawTest, FirstDrawsOfTheTitleBand) {
  ResetProgramState();
  EXPECT_EQ(RandomDraw(437), 0);
  EXPECT_EQ(RandomDraw(13), 0);
  EXPECT_EQ(RandomDraw(14), 12);
}

TEST(RandomDrawTest, StartGroupAfterNineHundredDraws) {
  ResetProgramState();
  for (int star = 0; star < 300; ++star) {
    RandomDraw(437);
    RandomDraw(13);
    RandomDraw(14);
  }
  EXPECT_EQ(RandomSeed, 0xF3DBFD1Cu);
  EXPECT_EQ(RandomDraw(17), 16);
}

// The first draws after a reseed at a time of day set on a fresh host, some
// draws taken before it so that only the time can decide.
std::vector<uint16_t> DrawsAfterReseedAt(const std::string& clock) {
  InstallTestHost();
  Feed("clock " + clock + "\n");
  KeyPressed();  // a poll carries the clock command out
  for (int i = 0; i < 5; ++i) {
    RandomDraw(1000);
  }
  Reseed();
  std::vector<uint16_t> draws;
  for (int i = 0; i < 8; ++i) {
    draws.push_back(RandomDraw(1000));
  }
  return draws;
}

TEST(RandomDrawTest, ReseedFollowsTheTimeOfDayAlone) {
  const std::vector<uint16_t> first = DrawsAfterReseedAt("10:20:30");
  EXPECT_EQ(DrawsAfterReseedAt("10:20:30"), first);
  // Every part of the time counts: the hour, the minute and the second.
  for (const char* other : {"11:20:30", "10:21:30", "10:20:31"}) {
    EXPECT_NE(DrawsAfterReseedAt(other), first) << other;
  }
}

TEST(GroupKeyTest, SymbolBetweenAsterisks) {
  EXPECT_EQ(GroupKey(1), "*p1*");
  EXPECT_EQ(GroupKey(12), "*p4gm*");
  EXPECT_EQ(GroupKey(14), "*p3m1*");
  EXPECT_EQ(GroupKey(17), "*p6mm*");
}

TEST(ProgramStateTest, ResetLeavesNothingOfAnEarlierRunToDraw) {
  // An earlier run: a group, a motif, a grid and a seed of its own.
  InstallTestHost();
  LoadGroupFrom(std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat", GroupKey(17));
  State.Render = RenderSettings{30, 3, -2, 8, -2, 8};
  State.CurrentGroup = 17;
  State.GridFlags[17] = 1;
  State.DotCount = 1;
  State.MotifDots[1] = MotifDot{50, 20, 4};
  RandomSeed = 99;
  ResetProgramState();
  DrawPattern();
  EXPECT_TRUE(SameScreen(Screen(), std::vector<uint8_t>(ScreenWidth * ScreenHeight, 0)));
  EXPECT_EQ(RandomDraw(437), 0) << "the generator starts over";
}

}  // namespace
