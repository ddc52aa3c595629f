// The symmetry elements of the batch commands: check-database must say what
// each entry forms.
#include <gtest/gtest.h>

#include <string>

#include "scenario.h"

namespace {

// The lines of one group in the output of check-database: its own line and
// the indented ones beneath it.
std::string SectionOf(const std::string& output, const std::string& symbol) {
  size_t start = output.rfind(symbol + " ", 0) == 0 ? 0 : output.find("\n" + symbol + " ");
  if (start == std::string::npos) {
    return "";
  }
  start += output[start] == '\n' ? 1 : 0;
  size_t end = output.find('\n', start);
  while (end != std::string::npos && output.compare(end + 1, 1, " ") == 0) {
    end = output.find('\n', end + 1);
  }
  return output.substr(start, end == std::string::npos ? end : end - start);
}

TEST(CheckDatabaseElements, SaysWhatEachEntryFormsAndWhere) {
  Sandbox box;
  RunResult run = RunGuarded(box, "check-database");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(SectionOf(run.output, "p2mg"),
            "p2mg  a=1.8 b=1.4 gamma=90, 4 operations: right\n"
            "      p 2 m g, orbifold 22*, rectangular lattice, point group of order 4\n"
            "      rotation centres: order 2 at (0, 0), (1/2, 0), (0, 1/2), (1/2, 1/2)\n"
            "      mirror lines: x = 1/4, x = 3/4\n"
            "      glide lines: y = 0 glide (1/2, 0), y = 1/2 glide (1/2, 0)\n"
            "      operation 1 (x,y,): identity\n"
            "      operation 2 (-x,-y,): rotation by 180 degrees about (0, 0)\n"
            "      operation 3 (-x+1/2,y,): reflection in x = 1/4\n"
            "      operation 4 (x+1/2,-y,): glide reflection along y = 0, glide (1/2, 0)");

  // p4mm's operations under the key of p4gm, and p6 with one rotation left out.
  std::string database = box.Read("system/tilmap.dat");
  const std::string p4mm =
      GroupEntryText("p4gm", "1.6 1.6 90",
                     {"x,y,", "-x,-y,", "y,-x,", "-y,x,", "-x,y,", "x,-y,", "-y,-x,", "y,x,"});
  const std::string p6 =
      GroupEntryText("p6", "1.8 1.8 60", {"x,y,", "-x,-y,", "-x+y,-x,", "-y,x-y,", "x-y,x,"});
  box.Write("broken.dat", p4mm + p6 + database);
  run = RunGuarded(box, "check-database broken.dat");
  EXPECT_EQ(run.status, 1);
  const std::string p4gm = SectionOf(run.output, "p4gm");
  EXPECT_NE(p4gm.find("the operations form p4mm, not p4gm"), std::string::npos) << p4gm;
  EXPECT_NE(p4gm.find("\n      p 4 m m, orbifold *442, square lattice"), std::string::npos) << p4gm;
  EXPECT_NE(p4gm.find("\n      mirror lines: x = 0, x = 1/2, y = 0, y = 1/2, x - y = 0, x + y = 0"),
            std::string::npos)
      << p4gm;
  const std::string broken = SectionOf(run.output, "p6");
  EXPECT_NE(broken.find("\n      the operations form no group: not closed"), std::string::npos)
      << broken;
  EXPECT_EQ(broken.find("rotation centres"), std::string::npos) << broken;
  EXPECT_NE(broken.find("operation 5 (x-y,x,): rotation by 60 degrees about (0, 0)"),
            std::string::npos)
      << broken;
}

}  // namespace
