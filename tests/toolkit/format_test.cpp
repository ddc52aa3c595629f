// The formatting helpers: numbers as labels and blanks trimmed.
#include "toolkit/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The cases run over the full 16-bit range, from -32768 to 32767, so the sign of the lowest value
// is checked too; the spaced form must be exactly the plain form followed by one blank.
TEST(FormatTest, IntegersHaveNoBlanksAndTheSpacedFormOneTrailingBlank) {
  const std::pair<int, const char*> cases[] = {
      {0, "0"}, {12, "12"}, {-5, "-5"}, {32767, "32767"}, {-32768, "-32768"}};
  for (const auto& [n, text] : cases) {
    EXPECT_EQ(IntToStr(n), text) << n;
    EXPECT_EQ(IntToStrSp(n), std::string(text) + " ") << n;
  }
}

// The width acts as a minimum field whose leading pad blanks are dropped: 3.0 with width 12 gives
// "3.0 ", not a padded field. A value longer than the field, such as 123456.00 with width 4, comes
// out whole.
TEST(FormatTest, RealsAreFixedPointWithoutLeadingBlanksAndWithOneTrailingBlank) {
  struct Case {
    float x;
    int width;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {30.0f, 4, 2, "30.00 "},         {0.5f, 4, 2, "0.50 "}, {1.5f, 4, 2, "1.50 "},
      {-2.25f, 4, 2, "-2.25 "},        {0.0f, 4, 2, "0.00 "}, {3.0f, 12, 1, "3.0 "},
      {123456.0f, 4, 2, "123456.00 "},  // longer than the field: nothing cut
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RealToStrSp(c.x, c.width, c.decimals), c.text) << c.x;
  }
}

// Only spaces count as blanks. Tabs are kept, and in " x\r" only the leading space goes, so the
// carriage return stays. The longest case is 255 characters with one blank at each end.
TEST(FormatTest, TrimBlanksRemovesOnlyOuterBlanks) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"   ", ""},
      {"  A B  ", "A B"},
      {"\tA\t", "\tA\t"},  // tabs are not blanks
      {" x\r", "x\r"},
      {" " + std::string(253, 'z') + " ", std::string(253, 'z')},  // 255 characters
  };
  for (const auto& [input, trimmed] : cases) {
    EXPECT_EQ(TrimBlanks(input), trimmed) << '"' << input << '"';
  }
}

}  // namespace
