// The lattice transforms on the square and hexagonal lattices, and the round
// trip of a motif point through cell coordinates.
#include "engine/transforms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void SetLattice(float a, float b, float gamma, float gridFactor) {
  ResetProgramState();
  State.Lattice = LatticeParams{a, b, gamma};
  State.Render.GridFactor = gridFactor;
}

TEST(TransformsTest, CellToScreenOnTheSquareLattice) {
  SetLattice(1, 1, 90, 30);
  const Vec2 first = CellToScreen(Vec2{1, 0});
  EXPECT_EQ(first.v1, 30.0f);
  EXPECT_EQ(first.v2, 0.0f);
  // The eight-decimal degree constant leaves cos G at about 2.3e-7, not 0.
  const Vec2 second = CellToScreen(Vec2{0, 1});
  EXPECT_NE(second.v1, 0.0f);
  EXPECT_NEAR(second.v1, -30 * 2.3e-7, 1e-7);
  EXPECT_NEAR(second.v2, 30.0f, 1e-5);
}

TEST(TransformsTest, SecondAxisOfTheHexagonalLatticePointsDownLeft) {
  SetLattice(1, 1, 60, 30);
  const Vec2 second = CellToScreen(Vec2{0, 1});
  EXPECT_NEAR(second.v1, -15.0f, 1e-4);
  EXPECT_NEAR(second.v2, 25.98f, 1e-2);
}

TEST(TransformsTest, MotifToCellAndBackGivesTheScaledPoint) {
  for (const float gamma : {90.0f, 60.0f, 75.0f}) {
    SCOPED_TRACE(gamma);
    SetLattice(1.4f, 1.8f, gamma, 30);
    const Vec2 plane = CellToMirroredPlane(MotifToCell(Vec2{50, 20}));
    EXPECT_NEAR(plane.v1, 15.0f, 1e-4);
    EXPECT_NEAR(plane.v2, 6.0f, 1e-4);
  }
}

TEST(TransformsTest, MirroredPlaneTurnsTheSecondAxisUp) {
  SetLattice(1, 1, 90, 30);
  const Vec2 c = CellToMirroredPlane(Vec2{0, 1});
  EXPECT_NEAR(c.v1, 0.0f, 1e-6);
  EXPECT_NEAR(c.v2, -1.0f, 1e-6);
}

TEST(TransformsTest, MatricesAreTheLatticeAndItsMirroredInverse) {
  SetLattice(1.5f, 2.0f, 60, 1);
  const Matrix2 l = LatticeMatrix();
  const Matrix2 inv = MirroredInverseLattice();
  EXPECT_EQ(l.m11, 1.5f);
  EXPECT_EQ(l.m21, 0.0f);
  EXPECT_NEAR(l.m12, -1.0f, 1e-6);
  EXPECT_NEAR(l.m22, std::sqrt(3.0f), 1e-6);
  // inv = L^-1 with its second column negated.
  EXPECT_NEAR(inv.m11 * l.m11, 1.0f, 1e-6);
  EXPECT_NEAR(inv.m11 * l.m12 - inv.m12 * l.m22, 0.0f, 1e-6);
  EXPECT_NEAR(-inv.m22 * l.m22, 1.0f, 1e-6);
  EXPECT_EQ(inv.m21, 0.0f);
}

TEST(TransformsTest, DegenerateLattices) {
  SetLattice(1, 1, 90, 30);
  EXPECT_FALSE(LatticeIsDegenerate());
  for (const LatticeParams lattice :
       {LatticeParams{0, 1, 90}, LatticeParams{1, 0, 90}, LatticeParams{1, 1, 0}}) {
    State.Lattice = lattice;
    EXPECT_TRUE(LatticeIsDegenerate());
  }
  // The truncated degree constant keeps sin G away from 0 at 180 degrees.
  State.Lattice = LatticeParams{1, 1, 180};
  EXPECT_FALSE(LatticeIsDegenerate());
}

}  // namespace
