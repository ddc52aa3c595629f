// Shared helpers of the PostScript tests.
#include "page_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

const char* const ExpectedRgb[16] = {"000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA",
                                     "AA5500", "AAAAAA", "555555", "5555FF", "55FF55", "55FFFF",
                                     "FF5555", "FF55FF", "FFFF55", "FFFFFF"};
const char* const ExpectedGrey[16] = {"00", "10", "20", "30", "40", "50", "60", "70",
                                      "80", "90", "A0", "B0", "C0", "D0", "E0", "F0"};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ScratchDirTest::SetUp() {
  char pattern[] = "/tmp/orn_ps_test_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir_ = pattern;
  char* old = getcwd(nullptr, 0);
  oldDir_ = old;
  std::free(old);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
}

void ScratchDirTest::TearDown() {
  ASSERT_EQ(chdir(oldDir_.c_str()), 0);
  std::system(("rm -rf '" + dir_ + "'").c_str());
}
