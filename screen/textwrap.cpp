// The line breaks of the group information view's text.
#include "screen/textwrap.h"

#include <algorithm>
#include <cstdint>

namespace {

// Where a line of at most width characters ends at the front of the text:
// after the last comma outside brackets, else at the last blank outside
// them, else at the last blank, where one lies in the second half of the
// line; else at the width.
size_t CutAt(const std::string& text, size_t width) {
  size_t comma = 0;
  size_t blank = 0;
  size_t anyBlank = 0;
  int depth = 0;
  for (size_t k = 0; k <= width; ++k) {
    depth = std::max(0, depth + (text[k] == '(' ? 1 : text[k] == ')' ? -1 : 0));
    anyBlank = text[k] == ' ' ? k : anyBlank;
    if (depth == 0 && text[k] == ' ') {
      blank = k;
      comma = k > 0 && text[k - 1] == ',' ? k : comma;
    }
  }
  return comma > width / 2      ? comma
         : blank > width / 2    ? blank
         : anyBlank > width / 2 ? anyBlank
                                : std::max<size_t>(width, 1);
}

}  // namespace

std::string WrapFront(std::string text, size_t width, size_t count,
                      std::vector<std::string>& lines) {
  for (; count > 0 && text.size() > width; --count) {
    const size_t cut = CutAt(text, width);
    lines.push_back(text.substr(0, cut));
    text.erase(0, std::min(text.size(), text.find_first_not_of(' ', cut)));
  }
  if (count > 0) {
    lines.push_back(text);
    text.clear();
  }
  return text;
}

std::vector<std::string> Wrapped(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  WrapFront(text, width, SIZE_MAX, lines);
  return lines;
}
