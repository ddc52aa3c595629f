// The program's characters beyond plain ASCII and their UTF-8 spellings.
#include "platform/keyboard.h"

namespace {

struct Beyond {
  char code;         // as the program reads it
  const char* utf8;  // as the desktop types it
};
// File names may contain the section sign; the font draws it at code 21.
constexpr Beyond BeyondAscii[] = {{21, "\xC2\xA7"}};

bool Printable(char c) { return c >= ' ' && c <= '~'; }

}  // namespace

std::string KeysOfText(const std::string& utf8) {
  std::string keys;
  for (size_t i = 0; i < utf8.size();) {
    if (Printable(utf8[i])) {
      keys += utf8[i++];
      continue;
    }
    size_t length = 1;
    for (const Beyond& entry : BeyondAscii) {
      if (utf8.compare(i, std::char_traits<char>::length(entry.utf8), entry.utf8) == 0) {
        keys += entry.code;
        length = std::char_traits<char>::length(entry.utf8);
      }
    }
    // Skips the rest of a character it does not know: its continuation bytes.
    while (i + length < utf8.size() &&
           (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80) {
      ++length;
    }
    i += length;
  }
  return keys;
}

std::string KeysOfControlLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') {
    return std::string(1, static_cast<char>(letter - 'a' + 1));
  }
  if (letter >= 'A' && letter <= 'Z') {
    return std::string(1, static_cast<char>(letter - 'A' + 1));
  }
  return "";
}

std::string TextOfCharacters(const std::string& characters) {
  std::string text;
  for (const char c : characters) {
    if (Printable(c)) {
      text += c;
      continue;
    }
    for (const Beyond& entry : BeyondAscii) {
      if (entry.code == c) {
        text += entry.utf8;
      }
    }
  }
  return text;
}
