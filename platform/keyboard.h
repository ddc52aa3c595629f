#pragma once
// The desktop's keyboard as the old PC keyboard sent it, for every backend
// that takes a person's typing: text in UTF-8 becomes the program's
// characters (code page 437 where it has them), and back for what the
// desktop shows (a title).

#include <string>

constexpr char TabKey = 9;

// The characters of typed text that the program's font has: printable ASCII,
// and the section sign as code 21. Anything else is dropped.
std::string KeysOfText(const std::string& utf8);

// Ctrl with a letter (either case): its control code, Ctrl+A 1 to Ctrl+Z 26
// (Ctrl+H backspace, Ctrl+M enter); empty for anything else.
std::string KeysOfControlLetter(char letter);

// The program's characters as UTF-8; those without a place there are dropped.
std::string TextOfCharacters(const std::string& characters);
