// The group database: the notation of operation lines, fractions, and the
// search and reading of entries, including files the notation does not cover.
#include "engine/groupdb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario.h"

namespace {

// One operation line with the SymOp it must yield. The fields run m11, m12, m21, m22, t1, t2: the
// x and y coefficients of the first coordinate, those of the second, then the two translations.
struct OpCase {
  const char* line;
  SymOp expected;
};

// Worked example: "y-x,-x," puts -1 on x and +1 on y in the first coordinate, then -1 on x in the
// second, so it gives {-1, 1, -1, 0, 0, 0}. A translation is read only from a digit-slash-digit
// window.
TEST(ParseSymOpTest, CoordinateNotation) {
  const std::vector<OpCase> cases = {
      {"x,y,", {1, 0, 0, 1, 0, 0}},
      {"X,Y,", {1, 0, 0, 1, 0, 0}},
      {"-x,-y,", {-1, 0, 0, -1, 0, 0}},
      {"y-x,-x,", {-1, 1, -1, 0, 0, 0}},
      {"-y+1/2,x+1/2,", {0, -1, 1, 0, 0.5f, 0.5f}},
      {"x-y,x,", {1, -1, 1, 0, 0, 0}},
      {"1/2-y,x,", {0, -1, 1, 0, 0.5f, 0}},
      {"-X+Y,-Y,", {-1, 1, 0, -1, 0, 0}},
      {"x+2/3,y-1/3,", {1, 0, 0, 1, 0.6666667f, -0.33333334f}},
      {"x-1/2,y,", {1, 0, 0, 1, -0.5f, 0}},
      {"x+1,y,", {1, 0, 0, 1, 0, 0}},         // no slash, no translation
      {"x - 1/2,y,", {1, 0, 0, 1, 0.5f, 0}},  // the blank loses the sign
      {"x+1/10,y,", {1, 0, 0, 1, 1, 0}},      // one digit over one digit
      {"x,y, anything after", {1, 0, 0, 1, 0, 0}},
      {"-x+1/2,y", {-1, 0, 0, 0, 0.5f, 0}},  // no second comma: second row zero
      {"", {0, 0, 0, 0, 0, 0}},
      // Beyond the notation: no hang, no division by zero.
      {"x/y,y,", {1, 1, 0, 1, 0, 0}},  // a window of none of 1..9, + and -
      {"x+1/0,y,", {1, 0, 0, 1, 0, 0}},
      {"x+/2,y,", {1, 0, 0, 1, 0, 0}},
      {"//,y,", {0, 0, 0, 1, 0, 0}},
  };
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Every field starts at 9, so a field the parser never writes shows up as 9 instead of passing
    // as the expected zero.
    SymOp op{9, 9, 9, 9, 9, 9};
    ParseSymOp(c.line, op);
    EXPECT_EQ(op.m11, c.expected.m11);
    EXPECT_EQ(op.m12, c.expected.m12);
    EXPECT_EQ(op.m21, c.expected.m21);
    EXPECT_EQ(op.m22, c.expected.m22);
    EXPECT_EQ(op.t1, c.expected.t1);
    EXPECT_EQ(op.t2, c.expected.t2);
  }
}

// ParseFraction gives 0 for anything it cannot read as numerator/denominator, including a zero
// denominator, so callers never divide by zero.
TEST(ParseFractionTest, NumeratorOverDenominator) {
  const std::vector<std::pair<const char*, float>> cases = {
      {"1/3", 0.33333334f}, {"+1/2", 0.5f}, {"-1/2", -0.5f},
      {"2/3", 0.6666667f},  {"5", 0.0f},  // no slash: an empty numerator
      {"1/", 0.0f},         {"1/0", 0.0f},  {"a/2", 0.0f},
      {"1/b", 0.0f},        {"", 0.0f},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseFraction(text), value);
  }
}

// Each line gets CR LF, the last one too, as in a DOS text file.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

// Each test starts from ResetProgramState(), so lattice, count and operation tables left over from
// an earlier test cannot pass for a load's result.
class LoadGroupTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }

  // Writes the file and loads the key from it.
  void Load(const std::string& bytes, const std::string& key) {
    box_.Write("groups.dat", bytes);
    LoadGroupFrom(box_.Path("groups.dat"), key);
  }

  // Floats are compared exactly, since the loader reads them straight from short decimal text.
  void ExpectLattice(float a, float b, float gamma) {
    EXPECT_EQ(State.Lattice.a, a);
    EXPECT_EQ(State.Lattice.b, b);
    EXPECT_EQ(State.Lattice.gamma, gamma);
  }

  Sandbox box_;
};

// Text before the key on the key line is allowed. The asterisks delimit the key, so "*p2*" is not
// a part of "*p2mm*".
const std::vector<std::string> P2Entry = {"group p2  *p2*", "1.0 1.5 75", "2", "x,y,", "-x,-y,"};
const std::vector<std::string> P2mmEntry = {"*p2mm*", "1.5 2.0 90", "1", "-x,y,"};

// Operation tables are indexed from 1, so OpText[2] and Ops[2] hold the second operation line.
TEST_F(LoadGroupTest, KeyOfP2FindsOnlyItsOwnEntryInEitherOrder) {
  std::vector<std::string> p2First = P2Entry;
  p2First.insert(p2First.end(), P2mmEntry.begin(), P2mmEntry.end());
  std::vector<std::string> p2Last = P2mmEntry;
  p2Last.insert(p2Last.end(), P2Entry.begin(), P2Entry.end());
  for (const auto& lines : {p2First, p2Last}) {
    Load(Crlf(lines), "*p2*");
    ExpectLattice(1.0f, 1.5f, 75.0f);
    ASSERT_EQ(State.OpCount, 2);
    EXPECT_EQ(State.OpText[2], "-x,-y,");
    EXPECT_EQ(State.Ops[2].m11, -1.0f);
    Load(Crlf(lines), "*p2mm*");
    ExpectLattice(1.5f, 2.0f, 90.0f);
    ASSERT_EQ(State.OpCount, 1);
    EXPECT_EQ(State.OpText[1], "-x,y,");
  }
}

// Lines before the key line and after the last operation line are not read.
TEST_F(LoadGroupTest, ExampleEntryOfPg) {
  Load(Crlf({"comment", "group pg  *pg*", "1.0 1.5 90", "2", "x,y,", "-x,y+1/2,", "more"}), "*pg*");
  ExpectLattice(1.0f, 1.5f, 90.0f);
  ASSERT_EQ(State.OpCount, 2);
  EXPECT_EQ(State.Ops[1].m11, 1.0f);
  EXPECT_EQ(State.Ops[1].m22, 1.0f);
  EXPECT_EQ(State.Ops[2].m11, -1.0f);
  EXPECT_EQ(State.Ops[2].m22, 1.0f);
  EXPECT_EQ(State.Ops[2].t1, 0.0f);
  EXPECT_EQ(State.Ops[2].t2, 0.5f);
}

// The three lattice numbers are read as tokens across line ends. After the count, the rest of its
// line is skipped, so the operations start on the following line.
TEST_F(LoadGroupTest, LatticeOverThreeLinesReadsAsOnOne) {
  Load(Crlf({"*pg*", "1.0", "  1.5", "90  rest ignored", "", "1  ignored too", "x,y,"}), "*pg*");
  ExpectLattice(1.0f, 1.5f, 90.0f);
  ASSERT_EQ(State.OpCount, 1);
  EXPECT_EQ(State.OpText[1], "x,y,");
}

// A count of zero writes no operation slot: slot 1 keeps the text set before the load.
TEST_F(LoadGroupTest, CountZeroReadsNoLines) {
  State.OpText[1] = "kept";
  Load(Crlf({"*p1*", "1 1 90", "0", "x,y,"}), "*p1*");
  ExpectLattice(1.0f, 1.0f, 90.0f);
  EXPECT_EQ(State.OpCount, 0);
  EXPECT_EQ(State.OpText[1], "kept");
}

// Each case first loads a good entry, so the zeros show that a failed search clears lattice and
// count rather than keeping the last group.
TEST_F(LoadGroupTest, MissingFileOrKeyGivesAnEmptyGroup) {
  Load(Crlf(P2Entry), "*p2*");
  LoadGroupFrom(box_.Path("nothing-here.dat"), "*p2*");
  ExpectLattice(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(State.OpCount, 0);
  Load(Crlf(P2Entry), "*p2*");
  Load(Crlf(P2Entry), "*p3*");
  ExpectLattice(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(State.OpCount, 0);
}

// The key is found, but the numbers after it meet the end of the file and read as zero without an
// error.
TEST_F(LoadGroupTest, KeyOnTheLastLineIsFoundAndReadsZeros) {
  Load(Crlf(P2Entry), "*p2*");
  Load("comment\r\n*p4*", "*p4*");
  EXPECT_TRUE(FindGroupEntry(box_.Path("groups.dat"), "*p4*"));
  ExpectLattice(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(State.OpCount, 0);
}

// The count is kept at 3 even though only one line follows. Lines past the end read as empty and
// parse to an all-zero operation.
TEST_F(LoadGroupTest, FileEndingBeforeItsLinesGivesZeroOperations) {
  Load(Crlf({"*p2*", "1 1 90", "3", "-x,-y,"}), "*p2*");
  ASSERT_EQ(State.OpCount, 3);
  EXPECT_EQ(State.Ops[1].m11, -1.0f);
  EXPECT_EQ(State.OpText[3], "");
  EXPECT_EQ(State.Ops[3].m11, 0.0f);
  EXPECT_EQ(State.Ops[3].m22, 0.0f);
}

// lines[0..2] are key, lattice and count, so operation p sits at lines[2 + p]. PostScriptName
// keeping its text shows that no write runs past the tables.
TEST_F(LoadGroupTest, CountBeyondTheTablesKeepsTheFirstFifteen) {
  std::vector<std::string> lines = {"*p1*", "1 1 90", "20"};
  for (int p = 1; p <= 20; ++p) {
    lines.push_back("x+" + std::to_string(p % 9 + 1) + "/9,y,");
  }
  State.PostScriptName = "after the tables";
  Load(Crlf(lines), "*p1*");
  ASSERT_EQ(State.OpCount, MaxOps);
  EXPECT_EQ(State.OpText[MaxOps], lines[2 + MaxOps]);
  EXPECT_EQ(State.PostScriptName, "after the tables");
}

// 258 = 256 + 2, so the low eight bits give 2, and the third operation line is never read.
TEST_F(LoadGroupTest, OnlyTheLowEightBitsOfTheCountCount) {
  Load(Crlf({"*p2*", "1 1 90", "258", "x,y,", "-x,-y,", "y,x,"}), "*p2*");
  EXPECT_EQ(State.OpCount, 2);
}

// "wide" fails the reader, and every later number reads 0. a keeps 1.5, while b, gamma and the
// count all come out zero.
TEST_F(LoadGroupTest, MalformedNumberZeroesEverythingAfterIt) {
  Load(Crlf({"*p2*", "1.5 wide 90", "2", "x,y,", "-x,-y,"}), "*p2*");
  ExpectLattice(1.5f, 0.0f, 0.0f);
  EXPECT_EQ(State.OpCount, 0);
}

// FindGroupEntry only reports whether the key line exists. A missing file answers false.
TEST_F(LoadGroupTest, FindGroupEntryAnswersTheSearch) {
  box_.Write("groups.dat", Crlf(P2mmEntry));
  EXPECT_TRUE(FindGroupEntry(box_.Path("groups.dat"), "*p2mm*"));
  EXPECT_FALSE(FindGroupEntry(box_.Path("groups.dat"), "*p2*"));
  EXPECT_FALSE(FindGroupEntry(box_.Path("nothing-here.dat"), "*p2mm*"));
}

}  // namespace
