// The desktop's text and control keys as the program reads them, and its
// characters back as the desktop shows them.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardTest, TypedTextBecomesTheProgramsCharacters) {
  const struct {
    const char* utf8;
    const char* keys;
  } cases[] = {
      {"Motif 1.mtf", "Motif 1.mtf"},
      {"\xC2\xA7", "\x15"},  // the section sign
      {"a\xC2\xA7"
       "b",
       "a\x15"
       "b"},
      {"\xC3\xA9t\xC3\xA9", "t"},              // no glyph: dropped whole
      {"\xE2\x82\xAC\xF0\x9F\x98\x80x", "x"},  // longer characters too
      {"\t\x7F", ""},                          // control characters come as keys
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeysOfText(c.utf8), c.keys) << c.utf8;
  }
}

TEST(KeyboardTest, ControlWithALetterGivesItsControlCode) {
  EXPECT_EQ(KeysOfControlLetter('a'), "\x01");
  EXPECT_EQ(KeysOfControlLetter('H'), "\x08");
  EXPECT_EQ(KeysOfControlLetter('m'), "\x0D");
  EXPECT_EQ(KeysOfControlLetter('z'), "\x1A");
  EXPECT_EQ(KeysOfControlLetter('1'), "");
  EXPECT_EQ(KeysOfControlLetter('['), "");
}

TEST(KeyboardTest, TheProgramsCharactersReadBackAsTyped) {
  EXPECT_EQ(TextOfCharacters("ORNAMENTA - A\x15"
                             "B.MTF"),
            "ORNAMENTA - A\xC2\xA7"
            "B.MTF");
  EXPECT_EQ(TextOfCharacters(std::string("a\x01\xFF"
                                         "b")),
            "ab");
  EXPECT_EQ(KeysOfText(TextOfCharacters("x\x15y")), "x\x15y");
}

}  // namespace
