// The configuration reader: keys found anywhere and in any order, values of
// the three types, and the start values used when the file, a key or a value
// cannot be used.
#include "shell/config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/state.h"
#include "scenario.h"

namespace {

// The shipped settings, line by line, as key and value pairs.
const std::vector<std::pair<std::string, std::string>> ShippedPairs = {
    {"[start motif]", "random.mtf"},
    {"[start with grid 0-no 1-yes]", "1"},
    {"[grid factor]", "30"},
    {"[motif factor]", "3"},
    {"[left]", "-2"},
    {"[right]", "8"},
    {"[top]", "-2"},
    {"[bottom]", "8"},
    {"[paper color 0-15]", "15"},
};

// Every line, the last included, ends in a carriage return and line feed, as in a DOS text file.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

// The shipped pairs with one key line replaced by other lines (nothing: the key is gone).
std::string WithKey(const std::string& key, const std::vector<std::string>& replacement) {
  std::vector<std::string> lines;
  // Each shipped pair becomes two lines, key then value, kept in shipped order; an empty
  // replacement drops both.
  for (const auto& [k, v] : ShippedPairs) {
    if (k == key) {
      lines.insert(lines.end(), replacement.begin(), replacement.end());
    } else {
      lines.push_back(k);
      lines.push_back(v);
    }
  }
  return Crlf(lines);
}

// The grid flag of index 0 and of each group from 1 to GroupCount must all be on, as the shipped
// value 1 gives.
void ExpectShippedSettings() {
  EXPECT_EQ(State.MotifName, "random.mtf");
  EXPECT_EQ(State.GridFlags[0], 1);
  EXPECT_EQ(State.Render.GridFactor, 30.0f);
  EXPECT_EQ(State.Render.MotifFactor, 3.0f);
  EXPECT_EQ(State.Render.CellLeft, -2);
  EXPECT_EQ(State.Render.CellRight, 8);
  EXPECT_EQ(State.Render.CellTop, -2);
  EXPECT_EQ(State.Render.CellBottom, 8);
  EXPECT_EQ(State.PaperColour, 15);
  for (int g = 1; g <= GroupCount; ++g) {
    EXPECT_EQ(State.GridFlags[g], 1) << "group " << g;
  }
}

// Counts line feeds, so a message that lacks a final newline is not counted.
int LineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

class ConfigTest : public ::testing::Test {
 protected:
  // Every test starts from reset state, so any value seen after a read comes from the file or from
  // the reader's start values.
  void SetUp() override { ResetProgramState(); }

  // Reads the text as a configuration file; returns what went to standard error.
  std::string Read(const std::string& text) {
    // The file is written with a forward slash and read back by the backslash name, the form the
    // complaints are expected to quote.
    box_.Write("system/test.cfg", text);
    return ReadPath("system\\test.cfg");
  }
  std::string ReadPath(const std::string& dosPath) {
    // Standard error is captured only around the read, so the returned text holds just the
    // reader's complaints.
    testing::internal::CaptureStderr();
    ReadConfigFrom(dosPath);
    return testing::internal::GetCapturedStderr();
  }

  CurrentSandbox box_{Sandbox::ShippedData};
};

TEST_F(ConfigTest, ShippedFileSetsStartValuesAndSettingsSilently) {
  // Set before reading and checked afterwards, to show that the reader empties dot positions but
  // leaves their colours alone.
  State.MotifDots[7].colour = 5;
  testing::internal::CaptureStderr();
  ReadConfig();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ExpectShippedSettings();
  EXPECT_EQ(State.DrawColour, 15);
  EXPECT_EQ(State.ShownMinute, 100);
  for (int i = 1; i <= MaxDots; ++i) {
    ASSERT_EQ(State.MotifDots[i].x, EmptyDotMark) << i;
    ASSERT_EQ(State.MotifDots[i].y, EmptyDotMark) << i;
  }
  EXPECT_EQ(State.MotifDots[7].colour, 5);  // colours are left as they are
  EXPECT_EQ(State.ContactEmail, "ornamenta@example.org");
  EXPECT_EQ(State.ContactHomepage, "www.example.org/ornamenta");
}

TEST_F(ConfigTest, KeysInAnyOrderAmongCommentsAndSurroundingText) {
  // Keys stand anywhere in a line among other text; the paper key matches "[paper color" without
  // the shipped "0-15]", and the blank line after 4 is taken as no value.
  const std::string text = Crlf({
      "; settings of my own, bottom first",
      "[bottom]",
      "12",
      "the [paper color] of my choice",
      "4",
      "",
      "   [top]   keep this",
      "-1",
      "[right]",
      "9",
      "[left]",
      "0",
      "note: [motif factor] follows",
      "2.5",
      "[grid factor]",
      "1E1",
      "[start with grid 0-no 1-yes]",
      "0",
      "[start motif]",
      "star.mtf",
      "[contact homepage]",
      "home (page)",
      "[contact email]",
      "me@here",
  });
  EXPECT_EQ(Read(text), "");
  EXPECT_EQ(State.MotifName, "star.mtf");
  // 1E1 is read in exponent notation as 10.
  EXPECT_EQ(State.Render.GridFactor, 10.0f);
  EXPECT_EQ(State.Render.MotifFactor, 2.5f);
  EXPECT_EQ(State.Render.CellLeft, 0);
  EXPECT_EQ(State.Render.CellRight, 9);
  EXPECT_EQ(State.Render.CellTop, -1);
  EXPECT_EQ(State.Render.CellBottom, 12);
  EXPECT_EQ(State.PaperColour, 4);
  // A grid value of 0 clears index 0 and every group's flag.
  for (int g = 0; g <= GroupCount; ++g) {
    EXPECT_EQ(State.GridFlags[g], 0) << "group " << g;
  }
  EXPECT_EQ(State.ContactEmail, "me@here");
  EXPECT_EQ(State.ContactHomepage, "home (page)");
}

TEST_F(ConfigTest, ValuesAreTakenAsWritten) {
  struct Case {
    const char* name;
    std::string key;
    std::vector<std::string> lines;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"paper 4",
       "[paper color 0-15]",
       {"[paper color 0-15]", "4"},
       [] { EXPECT_EQ(State.PaperColour, 4); }},
      {"paper above 15 kept",
       "[paper color 0-15]",
       {"[paper color]", "20"},
       [] { EXPECT_EQ(State.PaperColour, 20); }},
      {"empty motif name",
       "[start motif]",
       {"[start motif]", ""},
       [] { EXPECT_EQ(State.MotifName, ""); }},
      {"blanks of the name kept",
       "[start motif]",
       {"[start motif]", "  a b.mtf  "},
       [] { EXPECT_EQ(State.MotifName, "  a b.mtf  "); }},
      {"grid 2 is on",
       "[start with grid 0-no 1-yes]",
       {"[start with grid 0-no 1-yes]", "2"},
       [] {
         // The loop starts at 1: a value of 2 must turn every group's grid on, while index 0 goes
         // unchecked.
         for (int g = 1; g <= GroupCount; ++g) {
           EXPECT_EQ(State.GridFlags[g], 1) << g;
         }
       }},
      {"grid 256 is 0 in 8 bits",
       "[start with grid 0-no 1-yes]",
       {"[start with grid 0-no 1-yes]", "256"},
       [] {
         // 256 cut to 8 bits is 0, so index 0 is off here too, like every group.
         for (int g = 0; g <= GroupCount; ++g) {
           EXPECT_EQ(State.GridFlags[g], 0) << g;
         }
       }},
      {"30.0 equals 30",
       "[grid factor]",
       {"[grid factor]", "30.0"},
       [] { EXPECT_EQ(State.Render.GridFactor, 30.0f); }},
      {"number after blank lines and blanks",
       "[left]",
       {"[left]", "", "   -3  "},
       [] { EXPECT_EQ(State.Render.CellLeft, -3); }},
      {"right below left kept",
       "[right]",
       {"[right]", "-5"},
       [] { EXPECT_EQ(State.Render.CellRight, -5); }},
      {"first of two key lines counts",
       "[top]",
       {"[top]", "3", "[top]", "4"},
       [] { EXPECT_EQ(State.Render.CellTop, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    // Only the one key differs from the shipped text, and no case may print a complaint.
    EXPECT_EQ(Read(WithKey(c.key, c.lines)), "");
    c.check();
  }
}

// The reader must never hang: each unusable key keeps its shipped value and
// is named in one line on standard error, and the other keys are still read.
TEST_F(ConfigTest, UnusableKeysKeepShippedValuesWithOneLineEach) {
  struct Case {
    const char* name;
    std::string key;                 // the shipped key line replaced
    std::vector<std::string> lines;  // by these
    std::string tail;                // the end of the file, after everything else
    std::string named;               // the key text the complaint names
  };
  const std::vector<Case> cases = {
      {"key missing", "[grid factor]", {}, "", "[grid factor]"},
      {"key in other letter case", "[grid factor]", {"[Grid Factor]", "45"}, "", "[grid factor]"},
      {"value not a number", "[grid factor]", {"[grid factor]", "abc"}, "", "[grid factor]"},
      {"integer out of 16 bits", "[left]", {"[left]", "40000"}, "", "[left]"},
      {"number key on the last line",
       "[paper color 0-15]",
       {},
       "[paper color 0-15]\r\n\r\n",
       "[paper color"},
      {"motif key on the last line", "[start motif]", {}, "[start motif]", "[start motif]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    // A contact value of the file shows that the keys after the bad one were read.
    const std::string text = WithKey(c.key, c.lines) + Crlf({"[contact email]", "x@y"}) + c.tail;
    const std::string errors = Read(text);
    // Each case, whether missing key, key in other letter case, non-number, 40000 beyond a signed
    // 16-bit 32767, or key with no value, gives exactly one complaint.
    EXPECT_EQ(LineCount(errors), 1) << errors;
    EXPECT_NE(errors.find("system\\test.cfg"), std::string::npos) << errors;
    // The key is quoted as the reader looks for it, so the paper key is named by its start,
    // "[paper color".
    EXPECT_NE(errors.find("\"" + c.named + "\""), std::string::npos) << errors;
    // The unusable key keeps its start value, which equals the shipped one, and every other key
    // reads its shipped value from the file.
    ExpectShippedSettings();
    EXPECT_EQ(State.ContactEmail, "x@y");
  }
}

TEST_F(ConfigTest, BadValueDoesNotSpoilTheKeysReadAfterIt) {
  // The short "[paper color]" line here also matches the paper key.
  const std::string errors =
      Read(Crlf({"[grid factor]", "x", "[motif factor]", "5", "[left]", "1", "[right]", "2",
                 "[top]", "3", "[bottom]", "4", "[paper color]", "6", "[start motif]", "m.mtf",
                 "[start with grid 0-no 1-yes]", "0"}));
  EXPECT_EQ(LineCount(errors), 1) << errors;
  // Only the grid factor, whose value x is no number, keeps its start value 30; every key after it
  // takes the file's value.
  EXPECT_EQ(State.Render.GridFactor, 30.0f);
  EXPECT_EQ(State.Render.MotifFactor, 5.0f);
  EXPECT_EQ(State.Render.CellLeft, 1);
  EXPECT_EQ(State.Render.CellBottom, 4);
  EXPECT_EQ(State.PaperColour, 6);
  EXPECT_EQ(State.MotifName, "m.mtf");
}

TEST_F(ConfigTest, MissingFileGivesShippedValuesAndOneLine) {
  // With no file at all, one complaint names the path exactly as it was given.
  const std::string errors = ReadPath("system\\absent.cfg");
  EXPECT_EQ(LineCount(errors), 1) << errors;
  EXPECT_NE(errors.find("system\\absent.cfg"), std::string::npos) << errors;
  ExpectShippedSettings();
  // The contact values come from the start values too, and they equal those of the shipped file.
  EXPECT_EQ(State.ContactEmail, "ornamenta@example.org");
  EXPECT_EQ(State.ContactHomepage, "www.example.org/ornamenta");
}

}  // namespace
