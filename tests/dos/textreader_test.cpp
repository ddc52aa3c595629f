// The Pascal text reader: line ends, Ctrl-Z, long lines, number tokens and
// the error state that a malformed number leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "scenario.h"

namespace {

DosTextReader OpenWith(const CurrentSandbox& dir, const std::string& bytes) {
  dir.Write("t.txt", bytes);
  DosTextReader reader;
  EXPECT_TRUE(reader.Open("T.TXT"));
  return reader;
}

std::vector<std::string> AllLines(DosTextReader& reader) {
  std::vector<std::string> lines;
  while (!reader.Eof() && lines.size() < 100) {
    lines.push_back(reader.ReadLine());
  }
  return lines;
}

TEST(DosTextReader, LineEndsAndCtrlZ) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},          // no line end after the last line
      {"a\nb\n", {"a", "b"}},          // bare LF, as edited on Linux
      {"a\rb\r", {"a", "b"}},          // CR alone
      {"a\r\n\r\nb", {"a", "", "b"}},  // an empty line between
      {"a\n\rb", {"a", "", "b"}},      // LF then CR: two line ends
      {"a\r\r\nb", {"a", "", "b"}},    // only the LF right after a CR belongs to it
      {"a\r\n\032b\r\n", {"a"}},       // Ctrl-Z ends the file
      {"ab\032cd", {"ab"}},            // even in the middle of a line
      {"\032a", {}},
      {"", {}},
      {" \t x \r\n", {" \t x "}},  // blanks are kept
  };
  CurrentSandbox dir;
  for (const Case& c : cases) {
    DosTextReader reader = OpenWith(dir, c.bytes);
    EXPECT_EQ(AllLines(reader), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(DosTextReader, LongLineKeeps255CharactersAndSkipsTheRest) {
  CurrentSandbox dir;
  DosTextReader reader = OpenWith(dir, std::string(300, 'x') + "y\r\nnext\r\n");
  EXPECT_EQ(reader.ReadLine(), std::string(255, 'x'));
  EXPECT_EQ(reader.ReadLine(), "next");
  EXPECT_TRUE(reader.Eof());
}

TEST(DosTextReader, SkipLineEolnAndRewind) {
  CurrentSandbox dir;
  DosTextReader reader = OpenWith(dir, "12 rest\r\nsecond\nthird");
  EXPECT_EQ(reader.ReadInteger(), 12);
  EXPECT_FALSE(reader.Eoln());  // the number stops at the blank
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine(), "second");
  reader.SkipLine();
  EXPECT_TRUE(reader.Eof());
  EXPECT_TRUE(reader.Eoln());
  reader.SkipLine();  // at the end nothing moves
  EXPECT_EQ(reader.ReadLine(), "");
  reader.Rewind();
  EXPECT_EQ(reader.ReadLine(), "12 rest");
}

TEST(DosTextReader, IntegerTokens) {
  struct Case {
    std::string token;
    long value;
    bool failed;
  };
  const Case cases[] = {
      {"12", 12, false},  {"-7", -7, false},  {"+5", 5, false},
      {"007", 7, false},  {"-0", 0, false},   {"1.5", 0, true},
      {"12a", 0, true},   {"-", 0, true},     {"+-5", 0, true},
      {"--5", 0, true},   {"abc", 0, true},   {"1E2", 0, true},
      {"5\xe9", 0, true}, {"12,13", 0, true}, {"99999999999999999999", 0, true},
  };
  CurrentSandbox dir;
  for (const Case& c : cases) {
    DosTextReader reader = OpenWith(dir, "  " + c.token + " 9");
    EXPECT_EQ(reader.ReadInteger(), c.value) << c.token;
    EXPECT_EQ(reader.Failed(), c.failed) << c.token;
  }
}

TEST(DosTextReader, RealTokens) {
  struct Case {
    std::string token;
    double value;
    bool failed;
  };
  const Case cases[] = {
      {"1", 1, false},     {"0.75", 0.75, false},   {".5", 0.5, false},   {"5.", 5, false},
      {"1E2", 100, false}, {"2.5e-1", 0.25, false}, {"1e+2", 100, false}, {"-3.25", -3.25, false},
      {"+.5", 0.5, false}, {"30.0", 30, false},     {".", 0, true},       {"E2", 0, true},
      {"1E", 0, true},     {"1e+", 0, true},        {"1.2.3", 0, true},   {"inf", 0, true},
      {"nan", 0, true},    {"0x10", 0, true},       {"1,5", 0, true},     {"-", 0, true},
      {"1e400", 0, true},
  };
  CurrentSandbox dir;
  for (const Case& c : cases) {
    DosTextReader reader = OpenWith(dir, c.token + "\r\n9");
    EXPECT_EQ(reader.ReadReal(), c.value) << c.token;
    EXPECT_EQ(reader.Failed(), c.failed) << c.token;
  }
}

TEST(DosTextReader, RealNarrowsToTheNearestSingle) {
  CurrentSandbox dir;
  // The last lies a hair above the midpoint between 1 and the next single:
  // rounded once from the extended value it goes up; through a double it
  // would be rounded twice and come out as 1.
  DosTextReader reader = OpenWith(dir, "0.1 1.5 2.2 1.00000005960464477627397976208593");
  EXPECT_EQ(static_cast<float>(reader.ReadReal()), 0.1f);
  EXPECT_EQ(static_cast<float>(reader.ReadReal()), 1.5f);
  EXPECT_EQ(static_cast<float>(reader.ReadReal()), 2.2f);
  EXPECT_EQ(static_cast<float>(reader.ReadReal()), std::nextafter(1.0f, 2.0f));
}

TEST(DosTextReader, NumbersSkipBlanksTabsAndLineEnds) {
  CurrentSandbox dir;
  DosTextReader reader = OpenWith(dir, "  12\t-3\r\n\r\n\n  7\0018 1.0\r\n 1.5\r\ntail");
  EXPECT_EQ(reader.ReadInteger(), 12);
  EXPECT_EQ(reader.ReadInteger(), -3);
  EXPECT_EQ(reader.ReadInteger(), 7);  // a control character ends a token
  EXPECT_EQ(reader.ReadInteger(), 8);
  EXPECT_EQ(reader.ReadReal(), 1.0);
  EXPECT_EQ(reader.ReadReal(), 1.5);
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine(), "tail");
  EXPECT_FALSE(reader.Failed());
}

TEST(DosTextReader, NumberAtTheEndReadsZeroWithoutError) {
  CurrentSandbox dir;
  for (const std::string bytes : {"", "  \r\n \t", "\r\n\0325"}) {
    DosTextReader reader = OpenWith(dir, bytes);
    EXPECT_EQ(reader.ReadInteger(), 0);
    EXPECT_EQ(reader.ReadReal(), 0);
    EXPECT_FALSE(reader.Failed());
    EXPECT_TRUE(reader.Eof());
  }
}

TEST(DosTextReader, MalformedNumberSilencesEveryLaterRead) {
  CurrentSandbox dir;
  DosTextReader reader = OpenWith(dir, "1 x 3\r\n2.5\r\nline\r\n");
  EXPECT_EQ(reader.ReadInteger(), 1);
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(reader.ReadInteger(), 0);  // not the 3 that follows
  reader.SkipLine();
  EXPECT_EQ(reader.ReadReal(), 0);
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_TRUE(reader.Eof());
  EXPECT_TRUE(reader.Eoln());
  reader.Rewind();  // the run time skips the reopen too
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_TRUE(reader.Failed());
  ASSERT_TRUE(reader.Open("t.txt"));  // a fresh open starts clean
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.ReadLine(), "1 x 3");
}

TEST(DosTextReader, UnopenableFileReadsAsEmpty) {
  CurrentSandbox dir;
  dir.MakeDir("folder");
  for (const std::string path : {"missing.txt", "nodir\\x.txt", "folder"}) {
    DosTextReader reader;
    EXPECT_FALSE(reader.Open(path)) << path;
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.ReadInteger(), 0);
    EXPECT_FALSE(reader.Failed());
  }
}

TEST(DosTextReader, OpenAfterAnotherFileForgetsIt) {
  CurrentSandbox dir;
  DosTextReader reader = OpenWith(dir, "old\r\n");
  EXPECT_FALSE(reader.Open("missing.txt"));
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_TRUE(reader.Eof());
}

}  // namespace
