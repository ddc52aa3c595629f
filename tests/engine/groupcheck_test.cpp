// The group database check: every shipped entry is right and forms its own
// group, and entries with the faults an editor of the file could make are
// named as such.
#include "engine/groupcheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/groupdb.h"
#include "engine/symmetry.h"
#include "scenario.h"

namespace {

std::string Joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) {
    text += fault + "\n";
  }
  return text;
}

TEST(GroupCheckTest, EveryShippedEntryFormsItsOwnGroup) {
  const std::string path = std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat";
  for (int g = 1; g <= GroupCount; ++g) {
    SCOPED_TRACE(GroupNames[g]);
    const GroupCheckReport report = CheckGroupEntry(path, GroupNames[g]);
    EXPECT_TRUE(report.found);
    EXPECT_EQ(report.identified, GroupNames[g]);
    EXPECT_TRUE(report.ok) << Joined(report.faults);
    EXPECT_GT(report.lattice.a, 0.0f);
  }
}

TEST(GroupCheckTest, LeavesTheProgramStateAlone) {
  ResetProgramState();
  State.Lattice = LatticeParams{1, 2, 3};
  State.OpCount = 1;
  State.Render.GridFactor = 45;
  CheckGroupEntry(std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat", "p6mm");
  EXPECT_EQ(State.Lattice.b, 2.0f);
  EXPECT_EQ(State.OpCount, 1);
  EXPECT_EQ(State.Render.GridFactor, 45.0f);
}

// The name of a group and its elements are a matter of the lattice's shape,
// not its size: every shipped entry, its cell shrunk or grown by powers of
// ten (and to 0.028 x 0.036 for p2mm), is the same group with the same
// elements in the same cell coordinates.
TEST(GroupCheckTest, TheGroupDoesNotDependOnTheCellsSize) {
  const std::string path = std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat";
  const float sizes[] = {1e-4f, 1e-3f, 2e-2f, 1e-1f, 10, 1e2f, 1e3f, 1e4f};
  for (int g = 1; g <= GroupCount; ++g) {
    ResetProgramState();
    LoadGroupFrom(path, GroupKey(g));
    const LatticeParams shipped = State.Lattice;
    const std::vector<std::string> elements = AnalysisLines(AnalyseLoadedGroup(GroupNames[g]));
    for (const float size : sizes) {
      SCOPED_TRACE(std::string(GroupNames[g]) + " at " + std::to_string(size));
      State.Lattice.a = shipped.a * size;
      State.Lattice.b = shipped.b * size;
      const GroupCheckReport report = CheckLoadedGroup(GroupNames[g]);
      EXPECT_EQ(report.identified, GroupNames[g]);
      EXPECT_TRUE(report.ok) << Joined(report.faults);
      EXPECT_EQ(AnalysisLines(AnalyseLoadedGroup(GroupNames[g])), elements);
    }
  }
}

struct EntryCase {
  const char* what;
  const char* key;  // the symbol checked
  std::string entry;
  const char* identified;  // the group the operations form ("" for none)
  const char* fault;       // a text the faults must hold ("" for a right entry)
};

TEST(GroupCheckTest, IdentifiesOtherSettingsAndNamesFaults) {
  const std::vector<EntryCase> cases = {
      {"mirror across the second axis", "pm", GroupEntryText("pm", "1 1.5 90", {"x,y,", "x,-y,"}),
       "pm", ""},
      {"glide along the first axis", "pg", GroupEntryText("pg", "1 1.5 90", {"x,y,", "x+1/2,-y,"}),
       "pg", ""},
      {"p2mg with its mirrors turned", "p2mg",
       GroupEntryText("p2mg", "1 1.5 90", {"x,y,", "-x,-y,", "x,-y+1/2,", "-x,y+1/2,"}), "p2mg",
       ""},
      {"cm on its primitive rhombic cell", "cm", GroupEntryText("cm", "1 1 60", {"x,y,", "y,x,"}),
       "cm", ""},
      {"p4mm operations under the key of p4gm", "p4gm",
       GroupEntryText("p4gm", "1 1 90",
                      {"x,y,", "-x,-y,", "y,-x,", "-y,x,", "-x,y,", "x,-y,", "-y,-x,", "y,x,"}),
       "p4mm", "the operations form p4mm, not p4gm"},
      {"swapped axes on a rhombic cell of 80 degrees", "cm",
       GroupEntryText("cm", "1 1 80", {"x,y,", "y,x,"}), "",
       "does not map the lattice onto itself"},
      {"quarter turn on a rectangular lattice", "p4",
       GroupEntryText("p4", "1 1.5 90", {"x,y,", "y,-x,"}), "", "not an isometry"},
      {"half of a p4", "p4", GroupEntryText("p4", "1 1 90", {"x,y,", "y,-x,"}), "", "not closed"},
      {"no identity", "p2", GroupEntryText("p2", "1 1 90", {"-x,-y,"}), "", "identity is missing"},
      {"a repeat modulo whole cells: the others still form the group", "p2",
       GroupEntryText("p2", "1 1 90", {"x,y,", "-x+1/2,-y,", "-x-1/2,-y,"}), "p2",
       "operation 3 (-x-1/2,-y,) repeats operation 2 (-x+1/2,-y,)"},
      {"a repeat and a gap", "p2mm",
       GroupEntryText("p2mm", "1 1.5 90", {"x,y,", "x,-y,", "x,-y,", "-x,-y,"}), "", "not closed"},
      {"a degenerate lattice", "p1", GroupEntryText("p1", "0 1 90", {"x,y,"}), "",
       "spans no cells"},
      {"no operations", "p1", GroupEntryText("p1", "1 1 90", {}), "", "no operations"},
      {"another key", "p2", GroupEntryText("p1", "1 1 90", {"x,y,"}), "",
       "no entry with the key *p2*"},
  };
  Sandbox box;
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    box.Write("groups.dat", c.entry);
    const GroupCheckReport report = CheckGroupEntry(box.Path("groups.dat"), c.key);
    EXPECT_EQ(report.identified, c.identified);
    const std::string faults = Joined(report.faults);
    if (std::string(c.fault).empty()) {
      EXPECT_EQ(faults, "");
      EXPECT_TRUE(report.ok);
    } else {
      EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
      EXPECT_FALSE(report.ok);
    }
  }
}

}  // namespace
