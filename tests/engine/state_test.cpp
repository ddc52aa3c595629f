// The program state's start, the group keys and the shared generator.
#include "engine/state.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/host.h"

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

TEST(RandomDrawTest, ReseedPacksTheTimeOfDay) {
  InstallTestHost();
  std::string error;
  ASSERT_TRUE(HeadlessFeed("clock 10:20:30\n", error)) << error;
  KeyPressed();  // a poll carries the clock command out
  ResetProgramState();
  Reseed();
  // (seconds * 256 + hundredths) * 65536 + (hours * 256 + minutes)
  EXPECT_EQ(RandomSeed & 0xFFFFu, 10u * 256u + 20u);
  EXPECT_EQ(RandomSeed >> 16, 30u * 256u + static_cast<uint32_t>(GetTimeOfDay().hundredth));
}

TEST(GroupKeyTest, SymbolBetweenAsterisks) {
  EXPECT_EQ(GroupKey(1), "*p1*");
  EXPECT_EQ(GroupKey(12), "*p4gm*");
  EXPECT_EQ(GroupKey(14), "*p3m1*");
  EXPECT_EQ(GroupKey(17), "*p6mm*");
}

TEST(ProgramStateTest, ResetClearsEverything) {
  State.MotifName = "leaf.mtf";
  State.Render.GridFactor = 30.0f;
  State.CurrentGroup = 5;
  State.MotifDots[3000].x = 7;
  State.OpText[15] = "x,y,";
  RandomSeed = 99;
  ResetProgramState();
  EXPECT_EQ(State.MotifName, "");
  EXPECT_EQ(State.Render.GridFactor, 0.0f);
  EXPECT_EQ(State.CurrentGroup, 0);
  EXPECT_EQ(State.MotifDots[3000].x, 0);
  EXPECT_EQ(State.OpText[15], "");
  EXPECT_EQ(RandomSeed, 0u);
}

}  // namespace
