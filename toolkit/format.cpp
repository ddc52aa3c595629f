// Formatting helpers: numbers turned into labels (with one trailing blank when
// a word follows them) and lines of text files cleaned of their blanks.

#include "toolkit/format.h"

#include <cstdio>

namespace {

std::string WithoutLeadingBlanks(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

std::string IntToStr(int n) { return std::to_string(n); }

std::string IntToStrSp(int n) { return IntToStr(n) + ' '; }

std::string RealToStrSp(float x, int width, int decimals) {
  char text[512];
  std::snprintf(text, sizeof text, "%*.*Lf", width, decimals, static_cast<long double>(x));
  return WithoutLeadingBlanks(text) + ' ';
}

std::string TrimBlanks(const std::string& s) {
  const std::string rest = WithoutLeadingBlanks(s);
  const size_t last = rest.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : rest.substr(0, last + 1);
}
