// Motif files: the writer's exact bytes, the reader's tolerance, and the
// limits of the dot list.

#include "motif/motiffile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/state.h"
#include "file_limit.h"
#include "motif_fixture.h"
#include "platform/dos.h"

namespace {

// Each test first builds its sandbox and only then resets the program state, so no test sees the
// dots or count that an earlier one left behind.
class MotifFileTest : public InSandboxTest {
 protected:
  void SetUp() override {
    InSandboxTest::SetUp();
    ResetProgramState();
  }

  // Dots are stored from index 1 on, leaving index 0 alone, to match CurrentMotif, which reads
  // indices 1 to DotCount; callers keep the list within MaxDots, the most this test passes.
  static void SetMotif(const std::vector<MotifDot>& dots) {
    State.DotCount = static_cast<int16_t>(dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
      State.MotifDots[i + 1] = dots[i];
    }
  }
};

// Each number is right-aligned in a field of five characters, so a line is 15 characters plus CR
// LF, 17 bytes in all: -128 becomes " -128" and 100 becomes "  100".
TEST_F(MotifFileTest, WritesFifteenCharacterLinesWithCrLf) {
  struct Case {
    const char* what;
    std::vector<MotifDot> dots;
    std::string bytes;
  };
  const Case cases[] = {
      {"three dots",
       {{10, 20, 4}, {11, 20, 4}, {0, 99, 15}},
       "   10   20    4\r\n   11   20    4\r\n    0   99   15\r\n"},
      {"no dots", {}, ""},
      {"negative and three-digit values", {{-5, 100, 0}}, "   -5  100    0\r\n"},
      {"the extremes of a signed byte", {{-128, 127, -1}}, " -128  127   -1\r\n"},
  };
  for (const Case& c : cases) {
    SetMotif(c.dots);
    ASSERT_TRUE(WriteMotifFile("MOTIF\\out.mtf")) << c.what;
    EXPECT_EQ(box_.Read("MOTIF/out.mtf"), c.bytes) << c.what;
    // 77 marks whether the reader sets the count. If ReadMotifFile left it alone, CurrentMotif
    // would return 77 dots and the comparison would fail even for "no dots".
    State.DotCount = 77;
    // The writer is handed the directory in its path, while the reader takes a bare name and finds
    // the motif directory itself.
    ReadMotifFile("out.mtf");
    EXPECT_EQ(CurrentMotif(), c.dots) << c.what;
  }
}

TEST_F(MotifFileTest, RoundTripKeepsOrderAndDuplicatesOfAFullMotif) {
  std::vector<MotifDot> dots;
  for (int i = 0; i < MaxDots; ++i) {
    // x runs through -128..127 and repeats every 256 dots, so the list holds duplicates. The round
    // trip must keep them, and keep their order too.
    dots.push_back({static_cast<int8_t>(i % 256 - 128), static_cast<int8_t>(i % 7),
                    static_cast<int8_t>(i % 16)});
  }
  SetMotif(dots);
  ASSERT_TRUE(WriteMotifFile("MOTIF\\full.mtf"));
  // One line of 17 bytes for each dot, so 3000 dots give 51000 bytes.
  EXPECT_EQ(box_.Read("MOTIF/full.mtf").size(), 17u * MaxDots);
  // With the count at zero, a full list afterwards can only have come from the file.
  State.DotCount = 0;
  ReadMotifFile("full.mtf");
  EXPECT_EQ(CurrentMotif(), dots);
}

TEST_F(MotifFileTest, ReaderAcceptsWhatTheWriterNeverProduces) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<MotifDot> dots;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"blank lines only", "   \r\n\r\n", {}},
      {"a blank first line hides the dots behind it", "\r\n   10   20    4\r\n", {}},
      {"lines after the first blank one are ignored", "1 2 3\r\n  \r\n4 5 6\r\n", {{1, 2, 3}}},
      {"no line end after the last dot", "1 2 3\r\n4 5 6", {{1, 2, 3}, {4, 5, 6}}},
      {"bare line feeds", "1 2 3\n4 5 6\n", {{1, 2, 3}, {4, 5, 6}}},
      {"Ctrl-Z ends the file",
       "1 2 3\r\n\x1a"
       "4 5 6\r\n",
       {{1, 2, 3}}},
      {"tabs, signs and text behind the colour", "\t+7\t-8  9 more text 10\r\n", {{7, -8, 9}}},
      {"the low 8 bits, signed", "200 256 -129\r\n", {{-56, 0, 127}}},
      // The count of pass 1 stands; the numbers stop at the first bad one.
      {"a malformed number and every later one read as 0",
       "1 2x 3\r\n4 5 6\r\n",
       {{1, 0, 0}, {0, 0, 0}}},
      // The third number comes from the next line, whose rest is then skipped.
      {"a line of two numbers", "1 2\r\n3 4 5\r\n6 7 8\r\n\r\n", {{1, 2, 3}, {6, 7, 8}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    box_.Write("MOTIF/in.mtf", c.bytes);
    // The same sentinel count as in the writer test: an empty file must still bring the count to
    // zero.
    State.DotCount = 77;
    ReadMotifFile("in.mtf");
    EXPECT_EQ(CurrentMotif(), c.dots) << c.what;
  }
}

TEST_F(MotifFileTest, MoreLinesThanTheListHoldsKeepsTheFirst3000) {
  std::string bytes;
  for (int i = 1; i <= MaxDots + 5; ++i) {
    bytes += std::to_string(i % 100) + " " + std::to_string(i / 100) + " 1\r\n";
  }
  box_.Write("MOTIF/big.mtf", bytes);
  ReadMotifFile("big.mtf");
  ASSERT_EQ(State.DotCount, MaxDots);
  EXPECT_EQ(State.MotifDots[MaxDots], (MotifDot{0, 30, 1}));
}

TEST_F(MotifFileTest, MissingFileOrDirectoryGivesAnEmptyMotif) {
  SetMotif({{1, 2, 3}});
  ReadMotifFile("absent.mtf");
  EXPECT_EQ(State.DotCount, 0);
  SetMotif({{1, 2, 3}});
  // A missing directory empties the motif as well, instead of keeping the dot set just before.
  ReadMotifPath("NODIR\\absent.mtf");
  EXPECT_EQ(State.DotCount, 0);
}

TEST_F(MotifFileTest, PathsReachTheMotifDirectoryWhateverItsCase) {
  box_.Write("MOTIF/Odd.MTF", "1 2 3\r\n");
  ReadMotifFile("odd.mtf");
  EXPECT_EQ(CurrentMotif(), (std::vector<MotifDot>{{1, 2, 3}}));
  ASSERT_EQ(mkdir(box_.Path("other").c_str(), 0755), 0);
  box_.Write("other/x.mtf", "4 5 6\r\n");
  ReadMotifPath("OTHER\\X.MTF");
  EXPECT_EQ(CurrentMotif(), (std::vector<MotifDot>{{4, 5, 6}}));
  // A lower-case "motif" in the path still reaches MOTIF, as the read of MOTIF/copy.mtf shows.
  ASSERT_TRUE(WriteMotifFile("motif\\copy.mtf"));
  EXPECT_EQ(box_.Read("MOTIF/copy.mtf"), "    4    5    6\r\n");
}

TEST_F(MotifFileTest, WriteReportsAFileThatCannotBeWritten) {
  SetMotif({{1, 2, 3}});
  // The directory NODIR does not exist, so the file cannot be created.
  EXPECT_FALSE(WriteMotifFile("NODIR\\x.mtf"));
  // A directory in the place of the file fails even for a privileged user.
  ASSERT_EQ(mkdir(box_.Path("MOTIF/taken.mtf").c_str(), 0755), 0);
  EXPECT_FALSE(WriteMotifFile("MOTIF\\taken.mtf"));
}

// "save as" over an existing motif, found without regard to case: a full
// disk leaves the older file whole, a save that succeeds replaces it, and
// neither leaves a second file in the motif directory.
TEST_F(MotifFileTest, SaveOverAnOlderMotifReplacesItWholeOrNotAtAll) {
  const std::string older = "    1    2    3\r\n    4    5    6\r\n";
  box_.Write("MOTIF/leaf.mtf", older);
  const auto Names = [] {
    // The names are sorted so that two listings compare equal whatever order FindFiles returns
    // them in.
    std::vector<std::string> names = FindFiles("MOTIF\\*", 33 | AttrHidden);
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = Names();
  SetMotif(std::vector<MotifDot>(MaxDots, {7, 8, 9}));
  {
    // The limit lasts only for this block. 3000 dots need 51000 bytes, far beyond 4096, so the
    // write fails partway and the later save runs without the limit.
    FileSizeLimit full(4096);
    // LEAF is written in upper case but must match the existing leaf.mtf.
    EXPECT_FALSE(WriteMotifFile("MOTIF\\LEAF.mtf"));
  }
  EXPECT_EQ(box_.Read("MOTIF/leaf.mtf"), older);
  EXPECT_EQ(Names(), before);
  SetMotif({{7, 8, 9}});
  ASSERT_TRUE(WriteMotifFile("MOTIF\\LEAF.mtf"));
  EXPECT_EQ(box_.Read("MOTIF/leaf.mtf"), "    7    8    9\r\n");
  EXPECT_EQ(Names(), before);
}

}  // namespace
