// The straightforward transcription of the renderer's steps, one point at a
// time, with nothing computed ahead.
#include "reference_renderer.h"

#include "engine/state.h"
#include "engine/transforms.h"
#include "platform/arith.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

// Rounded positions beyond a signed 16-bit integer are not drawn.
bool ToPixel(long double position, int& pixel) {
  // The negated test also rejects NaN, since every comparison with NaN is false, and the bounds
  // are widened by a half so that values which round onto the 16-bit edges are still considered.
  if (!(position >= -32768.5L && position <= 32767.5L)) {
    return false;
  }
  const long rounded = RoundHalfEven(position);
  pixel = static_cast<int>(rounded);
  // Half-even rounding sends 32767.5 to 32768, which passes the range test above but fails here,
  // while -32768.5 rounds to -32768 and is drawn; pixel is written even when false is returned.
  return rounded <= 32767;
}

}  // namespace

void ReferenceComputeDotCellCoords() {
  // Dots are numbered from 1, so slot 0 of DotCellCoords and MotifDots is never touched.
  for (int l = 1; l <= State.DotCount; ++l) {
    State.DotCellCoords[l] = MotifToCell(
        Vec2{static_cast<float>(State.MotifDots[l].x), static_cast<float>(State.MotifDots[l].y)});
  }
}

void ReferenceDrawLatticeGrid() {
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  SetColor(9);
  // In XOR mode, drawing the same grid a second time erases it; CopyPut is restored at the end so
  // that later drawing overwrites as usual.
  SetWriteMode(XorPut);
  if (!LatticeIsDegenerate()) {
    for (int i = State.Render.CellLeft; i <= State.Render.CellRight; ++i) {
      for (int j = State.Render.CellTop; j <= State.Render.CellBottom; ++j) {
        // The corner, the next one along the first axis, the next one along the second.
        const Vec2 corners[3] = {
            CellToScreen(Vec2{static_cast<float>(i), static_cast<float>(j)}),
            CellToScreen(Vec2{static_cast<float>(i + 1), static_cast<float>(j)}),
            CellToScreen(Vec2{static_cast<float>(i), static_cast<float>(j + 1)})};
        // Zeroed: a corner that does not fit leaves its pixel unset.
        int x[3] = {};
        int y[3] = {};
        bool fits[3];
        for (int c = 0; c < 3; ++c) {
          fits[c] = ToPixel(corners[c].v1, x[c]) && ToPixel(corners[c].v2, y[c]);
        }
        // Only the two edges leaving the cell's own corner are drawn, so no edge is drawn twice
        // within the range, and an edge is skipped unless both of its ends fit.
        for (int c = 1; c < 3; ++c) {
          if (fits[0] && fits[c]) {
            Line(x[0], y[0], x[c], y[c]);
          }
        }
      }
    }
  }
  SetWriteMode(CopyPut);
}

void ReferenceDrawPatternDots() {
  const int right = State.Render.CellRight;
  const int bottom = State.Render.CellBottom;
  for (int i = State.Render.CellLeft; i <= right; ++i) {
    for (int j = State.Render.CellTop; j <= bottom; ++j) {
      // Escape (27) sets both counters to their last values, so the current cell still gets all
      // its ops and dots and then both loops end; any other key is read and dropped.
      if (KeyPressed() && ReadKey() == 27) {
        i = right;
        j = bottom;
      }
      for (int k = 1; k <= State.OpCount; ++k) {
        const SymOp& op = State.Ops[k];
        for (int l = 1; l <= State.DotCount; ++l) {
          const Vec2 u = State.DotCellCoords[l];
          Vec2 p;
          // Each product and each sum is rounded to float in its own statement, so the precision
          // of every intermediate value is fixed step by step.
          p.v1 = static_cast<float>(static_cast<long double>(op.m11) * u.v1);
          p.v1 = static_cast<float>(p.v1 + static_cast<long double>(op.m12) * u.v2);
          p.v2 = static_cast<float>(static_cast<long double>(op.m21) * u.v1);
          p.v2 = static_cast<float>(p.v2 + static_cast<long double>(op.m22) * u.v2);
          const Vec2 c = CellToMirroredPlane(p);
          const Vec2 s =
              CellToScreen(Vec2{static_cast<float>(static_cast<long double>(i) + op.t1),
                                static_cast<float>(static_cast<long double>(j) + op.t2)});
          const long double motifFactor = State.Render.MotifFactor;
          int x;
          int y;
          // The x test runs first, and y is converted only if x fits.
          if (ToPixel(c.v1 * motifFactor + s.v1, x) && ToPixel(c.v2 * motifFactor + s.v2, y)) {
            PutPixel(x, y, State.MotifDots[l].colour);
          }
        }
      }
    }
  }
}
