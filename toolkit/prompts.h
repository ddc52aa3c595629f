#pragma once
// Modal prompt box with a one-line editor: text, real and integer entry.

#include <cstdint>
#include <string>

extern const std::string TextChars;
extern const std::string RealChars;
extern const std::string IntegerChars;

// Empty input gives the default; a malformed number gives 0, and an integer
// beyond 16 bits the nearest bound.
void PromptString(const std::string& prompt, const std::string& defaultText, std::string& result);
void PromptReal(const std::string& prompt, float defaultValue, float& result);
void PromptInteger(const std::string& prompt, int16_t defaultValue, int16_t& result);
