// The random motif: the walk's shape, its file random.mtf, and the same
// picture from the same time of day.

#include "motif/randommotif.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/state.h"
#include "motif/motiffile.h"
#include "motif_fixture.h"
#include "platform/console.h"
#include "screens.h"
#include "testhost.h"

namespace {

struct Outcome {
  std::vector<MotifDot> dots;
  int paper;
  int group;
};

class RandomMotifTest : public InSandboxTest {
 protected:
  void SetUp() override {
    InSandboxTest::SetUp();
    InstallTestHost();
  }

  // One press of "random" at the given time of day, over a single cell so the
  // rendering stays quick.
  static Outcome MakeAt(const std::string& clock) {
    ResetProgramState();
    State.Render = {30, 3, 0, 0, 0, 0};
    Feed("clock " + clock + "\n");
    KeyPressed();  // a poll: the clock is set now, and read before time moves on
    MakeRandomMotif();
    return {CurrentMotif(), State.PaperColour, State.CurrentGroup};
  }
};

TEST_F(RandomMotifTest, StrokesAreDiagonalWalksInsideTheField) {
  for (const char* clock : {"00:00:00", "09:05:17", "13:37:42", "23:59:59"}) {
    SCOPED_TRACE(clock);
    const Outcome made = MakeAt(clock);
    EXPECT_EQ(State.MotifName, "random.mtf");
    EXPECT_LE(made.dots.size(), 2871u);
    EXPECT_LE(made.paper, 14);
    EXPECT_GE(made.group, 1);
    EXPECT_LE(made.group, 17);
    // A new stroke may start anywhere and in any colour; within a stroke both
    // coordinates move by exactly one. At most 29 strokes: 28 boundaries.
    int boundaries = 0;
    for (size_t i = 0; i < made.dots.size(); ++i) {
      const MotifDot& dot = made.dots[i];
      EXPECT_TRUE(dot.x >= 1 && dot.x <= 100 && dot.y >= 1 && dot.y <= 100) << "dot " << i + 1;
      EXPECT_TRUE(dot.colour >= 0 && dot.colour <= 14) << "dot " << i + 1;
      if (i > 0) {
        const MotifDot& last = made.dots[i - 1];
        const bool diagonal = std::abs(dot.x - last.x) == 1 && std::abs(dot.y - last.y) == 1;
        boundaries += (!diagonal || dot.colour != last.colour) ? 1 : 0;
      }
    }
    EXPECT_LE(boundaries, 28);
    // random.mtf holds exactly the dots in memory.
    ReadMotifFile("random.mtf");
    EXPECT_EQ(CurrentMotif(), made.dots);
  }
}

// Pinned outcomes: a draw taken out of order changes all of them. The seed is
// (seconds x 256 + hundredths) x 65536 + hours x 256 + minutes.
TEST_F(RandomMotifTest, DrawsInTheOrderOfTheWalk) {
  struct Case {
    const char* clock;
    int paper;
    size_t dots;
    MotifDot first, last;
    int group;
  };
  const Case cases[] = {
      {"13:37:42", 6, 1451, {61, 45, 10}, {71, 51, 0}, 10},
      {"23:59:59", 11, 1146, {75, 55, 11}, {53, 56, 11}, 9},
      // No strokes at all: an empty motif and an empty random.mtf, and still a group.
      {"00:00:00", 0, 0, {}, {}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    const Outcome made = MakeAt(c.clock);
    EXPECT_EQ(made.paper, c.paper);
    EXPECT_EQ(made.group, c.group);
    ASSERT_EQ(made.dots.size(), c.dots);
    if (c.dots > 0) {
      EXPECT_EQ(made.dots.front(), c.first);
      EXPECT_EQ(made.dots.back(), c.last);
    } else {
      EXPECT_EQ(box_.Read("MOTIF/random.mtf"), "");
    }
  }
}

TEST_F(RandomMotifTest, TheSameTimeOfDayGivesTheSamePicture) {
  const Outcome first = MakeAt("11:22:33");
  const std::string file = box_.Read("MOTIF/random.mtf");
  const Outcome second = MakeAt("11:22:33");
  EXPECT_EQ(first.dots, second.dots);
  EXPECT_EQ(first.paper, second.paper);
  EXPECT_EQ(first.group, second.group);
  EXPECT_EQ(box_.Read("MOTIF/random.mtf"), file);
  const Outcome other = MakeAt("11:22:34");
  EXPECT_NE(first.dots, other.dots);
}

TEST_F(RandomMotifTest, WritesIntoTheMotifDirectoryWhateverItsCase) {
  std::filesystem::rename(box_.Path("MOTIF"), box_.Path("motif"));
  MakeAt("08:00:00");
  EXPECT_TRUE(box_.Exists("motif/random.mtf"));
  EXPECT_FALSE(box_.Exists("MOTIF"));
}

// With a second directory that differs only in case beside it, random.mtf must
// still land where the editor and the file selector look.
TEST_F(RandomMotifTest, WritesWhereTheEditorReadsBesideALowerCaseTwin) {
  std::filesystem::create_directory(box_.Path("motif"));
  const Outcome made = MakeAt("13:37:42");
  ReadMotifFile("random.mtf");
  EXPECT_EQ(CurrentMotif(), made.dots);
}

TEST_F(RandomMotifTest, WithoutAMotifDirectoryTheMotifIsUsedAllTheSame) {
  const Outcome written = MakeAt("08:00:00");
  std::filesystem::remove_all(box_.Path("MOTIF"));
  const Outcome unwritten = MakeAt("08:00:00");
  EXPECT_FALSE(box_.Exists("MOTIF"));
  EXPECT_EQ(written.dots, unwritten.dots);
  EXPECT_EQ(written.group, unwritten.group);
}

}  // namespace
