#pragma once
// Formatting helpers: numbers as labels, blanks trimmed.

#include <string>

std::string IntToStr(int n);
std::string IntToStrSp(int n);
std::string RealToStrSp(float x, int width, int decimals);
std::string TrimBlanks(const std::string& s);
