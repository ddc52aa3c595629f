#pragma once
// Comparing two screens of colour numbers, with the first differing pixels
// named on a mismatch instead of a dump of both screens.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

inline ::testing::AssertionResult SameScreen(const std::vector<uint8_t>& actual,
                                             const std::vector<uint8_t>& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size();
  }
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  int shown = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      if (shown == 0) {
        result = ::testing::AssertionFailure() << "differs at";
      }
      if (++shown <= 8) {
        result << " (" << i % 640 << "," << i / 640 << "): " << int{actual[i]} << " not "
               << int{expected[i]} << ";";
      }
    }
  }
  if (shown > 8) {
    result << " ... " << shown << " pixels in all";
  }
  return result;
}
