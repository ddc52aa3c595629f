// The prompt box and its editor: accepted characters, upper case, the length
// limit, Backspace, the ways to finish, defaults and the number conversions.
#include "toolkit/prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "mousedriver.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "screens.h"
#include "testhost.h"
#include "toolkit_helpers.h"

namespace {

using PromptsTest = ToolkitTest;

TEST(PromptCharsTest, SetsHoldExactlyTheirCharacters) {
  EXPECT_EQ(TextChars.size(), 63u);
  EXPECT_EQ(TextChars.find('\x15'), 46u);  // the section sign follows the dollar
  for (const char c : std::string("0129AZ: .,;_/\\%$&#*~^+-!?=(){}[]")) {
    EXPECT_NE(TextChars.find(c), std::string::npos) << c;
  }
  for (const char c : std::string("az<>'\"@|`")) {
    EXPECT_EQ(TextChars.find(c), std::string::npos) << c;
  }
  EXPECT_EQ(RealChars, "+-.0123456789");
  EXPECT_EQ(IntegerChars, "+-0123456789");
}

TEST_F(PromptsTest, TextEntryTakesUpperCaseCharactersOfItsSetAndFinishes) {
  struct Case {
    std::string script;
    const char* expected;
  };
  const Case cases[] = {
      {"type abc\nkey enter\n", "ABC"},
      {"type a<b@c\nkey enter\n", "ABC"},  // keys outside the set only redraw
      {"type my file.ps\nkey enter\n", "MY FILE.PS"},
      {"type ab\nkey backspace\nkey enter\n", "A"},
      {"key backspace\ntype x\nkey enter\n", "X"},  // Backspace on an empty field
      {"key backspace\nkey enter\n", "DEFAULT"},
      {"key enter\n", "DEFAULT"},
      {"key escape\ntype q\nkey enter\n", "Q"},  // Escape does not cancel
      {Click(10, 10, "right"), "DEFAULT"},       // right button alone, before any key
      {"type pq\nwait 600\n" + Click(600, 50, "right"), "PQ"},
      {Click(10, 10, "left") + "wait 600\ntype z\nkey enter\n", "Z"},
      // Both buttons together do not finish; the left one alone neither.
      {"press 10 10 left\npress 10 10 right\nwait 600\nrelease right\nwait 20\nrelease left\n"
       "type ok\nkey enter\n",
       "OK"},
      {"press 10 10 middle\npress 10 10 right\nwait 600\nrelease right\nrelease middle\n"
       "type ok\nkey enter\n",
       "OK"},
  };
  for (const Case& c : cases) {
    Feed(c.script);
    std::string result;
    PromptString("Name:", "DEFAULT", result);
    EXPECT_EQ(result, c.expected) << c.script;
  }
}

// A pause after the box opens and one after the edit: a button still held
// from the click that opened the prompt ends it only after the first.
TEST_F(PromptsTest, PausesBeforeAndAfterTheEdit) {
  for (const std::string& script :
       {std::string("key enter\n"), std::string("press 10 10 right\n")}) {
    Feed(script);
    const uint32_t start = HeadlessNowMs();
    std::string result;
    PromptString("Name:", "D", result);
    EXPECT_GE(HeadlessNowMs() - start, 800u) << script;
    EXPECT_LT(HeadlessNowMs() - start, 850u) << script;
    Feed("release right\n");
    FinishClick();
  }
}

TEST_F(PromptsTest, TypedTextIsLimitedTo46MinusThePromptLength) {
  struct Case {
    std::string prompt;
    size_t kept;
  };
  const Case cases[] = {
      {std::string(20, 'P'), 26}, {"", 46}, {std::string(45, 'P'), 1}, {std::string(46, 'P'), 0},
      {std::string(50, 'P'), 0},
  };
  for (const Case& c : cases) {
    Feed("type " + std::string(60, 'k') + "\nkey enter\n");
    std::string result;
    PromptString(c.prompt, "D", result);
    EXPECT_EQ(result, c.kept == 0 ? "D" : std::string(c.kept, 'K')) << c.prompt.size();
  }
}

TEST_F(PromptsTest, RealEntryConvertsDecimalFormsAndGivesZeroForAnythingElse) {
  struct Case {
    const char* typed;
    float expected;
  };
  const Case cases[] = {
      {"12", 12.0f},
      {".", 0.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-2.25", -2.25f},
      {"+7", 7.0f},
      {"-.5", -0.5f},
      {"1.2.3", 0.0f},
      {"+-1", 0.0f},
      {"-", 0.0f},
      {"5-", 0.0f},
      {"30", 30.0f},
      {"0.1", 0.1f},
      {"1a2", 12.0f},  // the letter is ignored
      // Just above the midpoint of 1 and the next single: in extended
      // precision it reads as that midpoint, which then rounds to even.
      {"1.000000059604644775390625000001", 1.0f},
  };
  for (const Case& c : cases) {
    Feed(std::string("type ") + c.typed + "\nkey enter\n");
    float result = -1.0f;
    PromptReal("Grid factor", 99.0f, result);
    EXPECT_EQ(result, c.expected) << c.typed;
  }
  Feed("key enter\n");
  float result = -1.0f;
  PromptReal("Grid factor", 99.0f, result);
  EXPECT_EQ(result, 99.0f);
}

TEST_F(PromptsTest, IntegerEntryConvertsAndKeepsOutOfRangeNumbersAtTheNearestBound) {
  struct Case {
    const char* typed;
    int16_t expected;
  };
  const Case cases[] = {
      {"-7", -7},       {"7-", 0},          {"+12", 12},
      {"+", 0},         {"--1", 0},         {"1.5", 15},  // the point is not in the set
      {"32767", 32767}, {"-32768", -32768}, {"32768", 32767},
      {"40000", 32767}, {"-40000", -32768}, {"99999999999999999999", 32767},
      {"00012", 12},
  };
  for (const Case& c : cases) {
    Feed(std::string("type ") + c.typed + "\nkey enter\n");
    int16_t result = -1;
    PromptInteger("Cells left", 5, result);
    EXPECT_EQ(result, c.expected) << c.typed;
  }
  Feed(Click(10, 10, "right"));
  int16_t result = -1;
  PromptInteger("Cells left", 5, result);
  EXPECT_EQ(result, 5);
}

TEST_F(PromptsTest, BoxShowsPromptAndFieldAndPutsTheScreenBack) {
  CurrentSandbox dir;
  const std::vector<uint8_t> before = Screen();
  const int hidden = MouseHiddenCount();
  Feed("shot empty.png\ntype ab\nwait 600\nshot typed.png\nkey enter\n");
  std::string result;
  PromptString("File:", "X", result);
  EXPECT_EQ(result, "AB");
  EXPECT_TRUE(SameScreen(Screen(), before));
  EXPECT_EQ(MouseHiddenCount(), hidden);

  const std::vector<uint8_t> empty = ReadShot(dir.Path("empty.png"));
  const std::vector<uint8_t> typed = ReadShot(dir.Path("typed.png"));
  ASSERT_EQ(empty.size(), before.size());
  ASSERT_EQ(typed.size(), before.size());
  EXPECT_TRUE(TextShownAt(empty, 130, 237, 13, "File:"));
  // The prompt's shadow is black, one pixel right and down, where no glyph pixel covers it.
  const auto glyph = GlyphPixels("File:");
  for (const auto& [dx, dy] : glyph) {
    if (std::find(glyph.begin(), glyph.end(), std::pair{dx + 1, dy + 1}) == glyph.end()) {
      EXPECT_EQ(empty[(238 + dy) * ScreenWidth + 131 + dx], 0) << dx << "," << dy;
    }
  }
  EXPECT_EQ(empty[218 * ScreenWidth + 118], 13);
  // The field starts two characters after the prompt: 146 + 8 * 5.
  EXPECT_TRUE(TextShownAt(typed, 186, 237, 11, "AB"));
  for (const auto& [x, y] : {std::pair{186, 224}, {516, 256}, {300, 240}}) {
    EXPECT_EQ(typed[y * ScreenWidth + x], 8) << x << "," << y;
  }
  EXPECT_EQ(typed[240 * ScreenWidth + 517], 7);  // the sunken frame stays
}

}  // namespace
