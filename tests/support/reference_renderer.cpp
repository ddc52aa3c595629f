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
  if (!(position >= -32768.5L && position <= 32767.5L)) {
    return false;
  }
  const long rounded = RoundHalfEven(position);
  pixel = static_cast<int>(rounded);
  return rounded <= 32767;
}

}  // namespace

void ReferenceComputeDotCellCoords() {
  for (int l = 1; l <= State.DotCount; ++l) {
    State.DotCellCoords[l] = MotifToCell(
        Vec2{static_cast<float>(State.MotifDots[l].x), static_cast<float>(State.MotifDots[l].y)});
  }
}

void ReferenceDrawPatternDots() {
  const int right = State.Render.CellRight;
  const int bottom = State.Render.CellBottom;
  for (int i = State.Render.CellLeft; i <= right; ++i) {
    for (int j = State.Render.CellTop; j <= bottom; ++j) {
      if (KeyPressed() && ReadKey() == 27) {
        i = right;
        j = bottom;
      }
      for (int k = 1; k <= State.OpCount; ++k) {
        const SymOp& op = State.Ops[k];
        for (int l = 1; l <= State.DotCount; ++l) {
          const Vec2 u = State.DotCellCoords[l];
          Vec2 p;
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
          if (ToPixel(c.v1 * motifFactor + s.v1, x) && ToPixel(c.v2 * motifFactor + s.v2, y)) {
            PutPixel(x, y, State.MotifDots[l].colour);
          }
        }
      }
    }
  }
}
