// The symmetry elements of the groups: the shipped entries against the tables
// of the plane groups, entries that form another group or none, and the
// operations in words.
#include "engine/symmetry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/state.h"
#include "scenario.h"

namespace {

std::string ShippedDatabase() { return std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat"; }

// What one cell of a plane group holds, in the cell of the shipped entry (the
// centred cell for cm and c2mm): rotation centres of each order, mirror
// lines and glide lines, each counted once modulo the lattice.
struct GroupTableRow {
  const char* symbol;
  const char* fullSymbol;
  const char* shortSymbol;  // the short Hermann-Mauguin symbol
  const char* orbifold;
  const char* latticeType;
  int pointGroupOrder;
  int order2, order3, order4, order6;
  int mirrors;
  int glides;
};

const GroupTableRow PlaneGroups[] = {
    {"p1", "p 1", "p1", "o", "oblique", 1, 0, 0, 0, 0, 0, 0},
    {"p2", "p 2", "p2", "2222", "oblique", 2, 4, 0, 0, 0, 0, 0},
    {"pm", "p 1 m 1", "pm", "**", "rectangular", 2, 0, 0, 0, 0, 2, 0},
    {"pg", "p 1 g 1", "pg", "xx", "rectangular", 2, 0, 0, 0, 0, 0, 2},
    {"cm", "c 1 m 1", "cm", "*x", "centred rectangular", 2, 0, 0, 0, 0, 2, 2},
    {"p2mm", "p 2 m m", "pmm", "*2222", "rectangular", 4, 4, 0, 0, 0, 4, 0},
    {"p2mg", "p 2 m g", "pmg", "22*", "rectangular", 4, 4, 0, 0, 0, 2, 2},
    {"p2gg", "p 2 g g", "pgg", "22x", "rectangular", 4, 4, 0, 0, 0, 0, 4},
    // The centred cell holds two primitive cells: 2-fold centres at the
    // corners, edge middles and centre, and at the four quarter points.
    {"c2mm", "c 2 m m", "cmm", "2*22", "centred rectangular", 4, 8, 0, 0, 0, 4, 4},
    {"p4", "p 4", "p4", "442", "square", 4, 2, 0, 2, 0, 0, 0},
    // Mirrors on both axes and both diagonals through the 4-fold centres;
    // the diagonals halfway between them glide.
    {"p4mm", "p 4 m m", "p4m", "*442", "square", 8, 2, 0, 2, 0, 6, 2},
    // Mirrors only on the diagonals through the 2-fold centres; glides along
    // both axes at the quarters and on the diagonals through the 4-fold centres.
    {"p4gm", "p 4 g m", "p4g", "4*2", "square", 8, 2, 0, 2, 0, 2, 6},
    {"p3", "p 3", "p3", "333", "hexagonal", 3, 0, 3, 0, 0, 0, 0},
    // Three directions of mirrors, each with glides halfway between them.
    {"p3m1", "p 3 m 1", "p3m1", "*333", "hexagonal", 6, 0, 3, 0, 0, 3, 3},
    {"p31m", "p 3 1 m", "p31m", "3*3", "hexagonal", 6, 0, 3, 0, 0, 3, 3},
    {"p6", "p 6", "p6", "632", "hexagonal", 6, 3, 2, 0, 1, 0, 0},
    {"p6mm", "p 6 m m", "p6m", "*632", "hexagonal", 12, 3, 2, 0, 1, 6, 6},
};

int CentresOfOrder(const SymmetryAnalysis& analysis, int order) {
  int count = 0;
  for (const RotationCentre& centre : analysis.centres) {
    count += centre.order == order ? 1 : 0;
  }
  return count;
}

void ExpectRow(const SymmetryAnalysis& analysis, const GroupTableRow& row) {
  ASSERT_TRUE(analysis.isGroup) << analysis.verdict;
  EXPECT_EQ(analysis.facts.symbol, row.symbol);
  EXPECT_EQ(analysis.facts.fullSymbol, row.fullSymbol);
  EXPECT_EQ(analysis.facts.shortSymbol, row.shortSymbol);
  EXPECT_EQ(analysis.facts.orbifold, row.orbifold);
  EXPECT_EQ(analysis.facts.latticeType, row.latticeType);
  EXPECT_EQ(analysis.facts.pointGroupOrder, row.pointGroupOrder);
  EXPECT_EQ(CentresOfOrder(analysis, 2), row.order2);
  EXPECT_EQ(CentresOfOrder(analysis, 3), row.order3);
  EXPECT_EQ(CentresOfOrder(analysis, 4), row.order4);
  EXPECT_EQ(CentresOfOrder(analysis, 6), row.order6);
  EXPECT_EQ(analysis.centres.size(),
            static_cast<size_t>(row.order2 + row.order3 + row.order4 + row.order6));
  EXPECT_EQ(analysis.mirrors.size(), static_cast<size_t>(row.mirrors));
  EXPECT_EQ(analysis.glides.size(), static_cast<size_t>(row.glides));
}

TEST(SymmetryTest, ShippedEntriesHoldTheElementsOfThePlaneGroups) {
  ASSERT_EQ(sizeof PlaneGroups / sizeof PlaneGroups[0], static_cast<size_t>(GroupCount));
  for (const GroupTableRow& row : PlaneGroups) {
    SCOPED_TRACE(row.symbol);
    const SymmetryAnalysis analysis = AnalyseGroupEntry(ShippedDatabase(), row.symbol);
    ExpectRow(analysis, row);
    EXPECT_EQ(analysis.verdict, std::string("the operations form ") + row.symbol);
    // Every centre lies in the cell, every glide is a real one.
    for (const RotationCentre& centre : analysis.centres) {
      EXPECT_TRUE(centre.at.x >= 0 && centre.at.x < 1 && centre.at.y >= 0 && centre.at.y < 1)
          << PointText(centre.at);
    }
    for (const SymmetryLine& glide : analysis.glides) {
      EXPECT_FALSE(glide.glide.x == 0 && glide.glide.y == 0) << LineText(glide);
    }
    // The centred groups' cells hold a second lattice point, at their middle.
    std::vector<std::string> centrings;
    for (const CellPoint& centring : analysis.centrings) {
      centrings.push_back(PointText(centring));
    }
    EXPECT_EQ(centrings, row.symbol[0] == 'c' ? std::vector<std::string>{"(1/2, 1/2)"}
                                              : std::vector<std::string>{});
  }
}

// Where the elements lie, as the tables give them for the operations of the
// shipped entries: p2mg with x -> -x + 1/2 has its mirrors at the quarters
// and glides along the centres' rows; p6 has one 6-fold centre per cell.
TEST(SymmetryTest, ElementsLieWhereTheTablesPutThem) {
  struct Case {
    const char* symbol;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"p2",
       {"p 2 (short p2), orbifold 2222, oblique lattice, point group of order 2",
        "rotation centres: order 2 at (0, 0), (1/2, 0), (0, 1/2), (1/2, 1/2)", "mirror lines: none",
        "glide lines: none"}},
      {"p2mg",
       {"p 2 m g (short pmg), orbifold 22*, rectangular lattice, point group of order 4",
        "rotation centres: order 2 at (0, 0), (1/2, 0), (0, 1/2), (1/2, 1/2)",
        "mirror lines: x = 1/4, x = 3/4",
        "glide lines: y = 0 glide (1/2, 0), y = 1/2 glide (1/2, 0)"}},
      {"p4",
       {"p 4 (short p4), orbifold 442, square lattice, point group of order 4",
        "rotation centres: order 4 at (0, 0), (1/2, 1/2); order 2 at (1/2, 0), (0, 1/2)",
        "mirror lines: none", "glide lines: none"}},
      {"p6",
       {"p 6 (short p6), orbifold 632, hexagonal lattice, point group of order 6",
        "rotation centres: order 6 at (0, 0); order 3 at (2/3, 1/3), (1/3, 2/3); order 2 at "
        "(1/2, 0), (0, 1/2), (1/2, 1/2)",
        "mirror lines: none", "glide lines: none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    EXPECT_EQ(AnalysisLines(AnalyseGroupEntry(ShippedDatabase(), c.symbol)), c.lines);
  }
}

// An entry that forms another group is drawn as that group; one that repeats
// an operation is the group its distinct operations form, and says so.
TEST(SymmetryTest, AnEntryThatFormsAnotherGroupShowsThatGroupsElements) {
  const struct {
    const char* key;
    std::string entry;
    const char* verdict;
    const GroupTableRow& row;
  } cases[] = {
      {"p4gm",
       GroupEntryText("p4gm", "1 1 90",
                      {"x,y,", "-x,-y,", "y,-x,", "-y,x,", "-x,y,", "x,-y,", "-y,-x,", "y,x,"}),
       "the operations form p4mm, not p4gm", PlaneGroups[10]},
      {"pm", GroupEntryText("pm", "1 1.5 90", {"x,y,", "x,-y,", "x,-y,"}),
       "the operations form pm; operation 3 (x,-y,) repeats operation 2 (x,-y,) modulo whole "
       "cells",
       PlaneGroups[2]},
      {"p2mm", GroupEntryText("p2mm", "1 1.5 90", {"x,y,", "x,-y,", "x,-y+1,"}),
       "the operations form pm, not p2mm; operation 3 (x,-y+1,) repeats operation 2 (x,-y,) "
       "modulo whole cells",
       PlaneGroups[2]},
  };
  Sandbox box;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verdict);
    box.Write("groups.dat", c.entry);
    const SymmetryAnalysis analysis = AnalyseGroupEntry(box.Path("groups.dat"), c.key);
    EXPECT_EQ(analysis.verdict, c.verdict);
    ExpectRow(analysis, c.row);
  }
}

// Each operation is still listed, one that does not keep the lattice with why.
TEST(SymmetryTest, OperationsThatFormNoGroupAreSaidToInWords) {
  struct Case {
    const char* what;
    std::string entry;
    const char* why;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"half of a p4",
       GroupEntryText("p4", "1 1 90", {"x,y,", "y,-x,"}),
       "not closed",
       {"identity", "rotation by 270 degrees about (0, 0)"}},
      {"a quarter turn of a rectangle",
       GroupEntryText("p4", "1 1.5 90", {"x,y,", "y,-x,"}),
       "not an isometry",
       {"identity", "distorts the motif: it is not an isometry"}},
      {"swapped axes of a rhombus of 80 degrees",
       GroupEntryText("p4", "1 1 80", {"y,x,", "x,y,"}),
       "does not map the lattice onto itself",
       {"does not map the lattice onto itself", "identity"}},
      {"a lattice without cells",
       GroupEntryText("p4", "1 0 90", {"x,y,"}),
       "spans no cells",
       {"not examined: the lattice spans no cells"}},
      {"no entry", GroupEntryText("p1", "1 1 90", {"x,y,"}), "no entry with the key *p4*", {}},
  };
  Sandbox box;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box.Write("groups.dat", c.entry);
    const SymmetryAnalysis analysis = AnalyseGroupEntry(box.Path("groups.dat"), "p4");
    EXPECT_FALSE(analysis.isGroup);
    EXPECT_NE(analysis.verdict.find(c.why), std::string::npos) << analysis.verdict;
    EXPECT_TRUE(analysis.centres.empty());
    EXPECT_TRUE(analysis.mirrors.empty());
    EXPECT_TRUE(analysis.glides.empty());
    EXPECT_EQ(AnalysisLines(analysis), std::vector<std::string>{analysis.verdict});
    std::vector<std::string> words;
    for (const OperationWords& op : analysis.operations) {
      words.push_back(op.words);
    }
    EXPECT_EQ(words, c.words);
  }
}

// Each operation as it acts on the screen. The renderer applies the matrix
// to the motif seen through the mirror of the screen's y axis, so the screen
// shows the usual operation of the matrix: -y,x-y, on hexagonal axes turns
// anticlockwise by 120 degrees. The shift is not mirrored: y,-x+1/2, turns by
// 270 degrees, x -> -y, y -> x + 1/2, about (-1/4, 1/4). On hexagonal axes
// y,x, reflects in the second axis, x = 0; a shift of (1/2, 1/2) has a part
// (1/2, 1/4) across that axis and a glide (0, 1/4) along it.
TEST(SymmetryTest, DescribesEachOperationInWords) {
  struct Case {
    const char* lattice;
    const char* line;
    const char* words;
  };
  const Case cases[] = {
      {"1 1.5 90", "x,y,", "identity"},
      {"1 1.5 90", "x+1/2,y+1/2,", "translation by (1/2, 1/2)"},
      {"1 1.5 90", "-x+1/2,-y+1/2,", "rotation by 180 degrees about (1/4, 1/4)"},
      {"1 1.5 90", "-x+1/2,y,", "reflection in x = 1/4"},
      {"1 1.5 90", "-x+1/2,y+1/2,", "glide reflection along x = 1/4, glide (0, 1/2)"},
      {"1 1.5 90", "x+1/2,-y,", "glide reflection along y = 0, glide (1/2, 0)"},
      {"1 1 90", "-y,x,", "rotation by 90 degrees about (0, 0)"},
      {"1 1 90", "y,-x+1/2,", "rotation by 270 degrees about (-1/4, 1/4)"},
      {"1 1 60", "-y,x-y,", "rotation by 120 degrees about (0, 0)"},
      {"1 1 60", "x-y,x,", "rotation by 60 degrees about (0, 0)"},
      {"1 1 60", "y,x,", "reflection in x = 0"},
      {"1 1 60", "y+1/2,x+1/2,", "glide reflection along x = 1/4, glide (0, 1/4)"},
  };
  Sandbox box;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    box.Write("groups.dat", GroupEntryText("p1", c.lattice, {c.line}));
    const SymmetryAnalysis analysis = AnalyseGroupEntry(box.Path("groups.dat"), "p1");
    ASSERT_EQ(analysis.operations.size(), 1u);
    EXPECT_EQ(analysis.operations[0].line, c.line);
    EXPECT_EQ(analysis.operations[0].words, c.words);
  }
}

TEST(SymmetryTest, WritesSmallFractionsAsFractions) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},    {0.5, "1/2"},   {0.33333334, "1/3"}, {0.6666667, "2/3"},
      {0.25, "1/4"}, {-0.5, "-1/2"}, {1.0 / 6, "1/6"},    {5.0 / 6, "5/6"},
      {1.5, "3/2"},  {2.0, "2"},     {0.123, "0.123"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(FractionText(value), text) << value;
  }
  EXPECT_EQ(LineText(SymmetryLine{1, -2, 0.5, {0, 0}}), "x - 2y = 1/2");
  EXPECT_EQ(LineText(SymmetryLine{0, 1, 0.25, {0, 0}}), "y = 1/4");
}

TEST(SymmetryTest, LeavesTheProgramStateAlone) {
  ResetProgramState();
  State.Lattice = LatticeParams{1, 2, 3};
  State.OpCount = 1;
  State.Render.GridFactor = 45;
  AnalyseGroupEntry(ShippedDatabase(), "p4gm");
  EXPECT_EQ(State.Lattice.b, 2.0f);
  EXPECT_EQ(State.OpCount, 1);
  EXPECT_EQ(State.Render.GridFactor, 45.0f);
}

}  // namespace
