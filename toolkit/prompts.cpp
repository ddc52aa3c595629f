// The modal prompt box: a prompt text with a one-line editor beside it, ended
// by Enter or the right mouse button, and the text, real and integer entries
// built on it. Empty input gives the caller's default; a malformed number 0.

#include "toolkit/prompts.h"

#include <cstdlib>

#include "mouse/mouse.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "toolkit/messages.h"
#include "toolkit/panels.h"

// Code 21 is the section sign of the PC's code page.
const std::string TextChars =
    std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ: .,;_/\\%$") + '\x15' + "&#*~^+-!?=(){}[]";
const std::string RealChars = "+-.0123456789";
const std::string IntegerChars = "+-0123456789";

namespace {

constexpr char Backspace = 8;
constexpr char Enter = 13;
constexpr int RightButtonOnly = 2;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the digit run starting at pos.
size_t DigitRun(const std::string& s, size_t pos) {
  size_t end = pos;
  while (end < s.size() && IsDigit(s[end])) {
    ++end;
  }
  return end - pos;
}

// An optional sign, digits, and an optional point with digits on either side;
// a lone point is 0. Anything else is 0.
float TextToReal(const std::string& text) {
  size_t pos = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  const size_t whole = DigitRun(text, pos);
  pos += whole;
  size_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    fraction = DigitRun(text, pos + 1);
    pos += 1 + fraction;
  }
  if (pos != text.size() || whole + fraction == 0) {
    return 0.0f;
  }
  // Read in extended precision, then rounded once more to the stored single.
  return static_cast<float>(std::strtold(text.c_str(), nullptr));
}

// An optional sign followed by digits; anything else is 0. A number beyond
// 16 bits gives the nearest bound rather than the wrapped low bits.
int16_t TextToInteger(const std::string& text) {
  const size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  const size_t digits = DigitRun(text, start);
  if (digits == 0 || start + digits != text.size()) {
    return 0;
  }
  const bool negative = text[0] == '-';
  const long limit = negative ? 32768 : 32767;
  long value = 0;
  for (size_t i = start; i < text.size() && value < limit; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  if (value > limit) {
    value = limit;
  }
  return static_cast<int16_t>(negative ? -value : value);
}

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads a line until Enter or the right button alone; the prompt only places
// the field and fixes the maximum length, 46 minus its length.
void EditLine(const std::string& prompt, const std::string& allowedChars, std::string& text) {
  const int fieldLeft = 146 + 8 * static_cast<int>(prompt.size());
  const long maxLength = 46 - static_cast<long>(prompt.size());
  std::string edited;
  SetFillColor(8);
  char c = ' ';
  int buttons = 0;
  do {
    SetColor(11);
    buttons = 0;
    c = ' ';
    int count = 0;
    int x = 0;
    int y = 0;
    GetButtonPress(buttons, count, x, y);
    if (KeyPressed()) {
      c = UpperCase(ReadKey());
      if (allowedChars.find(c) != std::string::npos &&
          static_cast<long>(edited.size()) < maxLength) {
        edited += c;
      }
      if (c == Backspace && !edited.empty()) {
        edited.pop_back();
      }
      Bar(fieldLeft, 224, 516, 256);
      OutTextXY(fieldLeft, 237, edited);
    }
  } while (c != Enter && buttons != RightButtonOnly);
  text = edited;
  Pause();
}

// Steps shared by the three entries: the box over a saved area, the editor,
// and the area put back. The cursor stays hidden throughout.
std::string RunPrompt(const std::string& prompt, const std::string& allowedChars) {
  HideMouse();
  SaveArea(115, 215, 525, 265, 3);
  DrawDialogFrame(120, 220, 400, 40, 13);
  PutShadowText(130, 237, 13, prompt);
  Pause();
  std::string typed;
  EditLine(prompt, allowedChars, typed);
  RestoreArea(115, 215, 3);
  ShowMouse();
  return typed;
}

}  // namespace

void PromptString(const std::string& prompt, const std::string& defaultText, std::string& result) {
  const std::string typed = RunPrompt(prompt, TextChars);
  result = typed.empty() ? defaultText : typed;
}

void PromptReal(const std::string& prompt, float defaultValue, float& result) {
  const std::string typed = RunPrompt(prompt, RealChars);
  result = typed.empty() ? defaultValue : TextToReal(typed);
}

void PromptInteger(const std::string& prompt, int16_t defaultValue, int16_t& result) {
  const std::string typed = RunPrompt(prompt, IntegerChars);
  result = typed.empty() ? defaultValue : TextToInteger(typed);
}
