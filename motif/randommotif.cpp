// The random motif: a random paper colour, up to 29 random-walk strokes of
// diagonal steps, a random group, written to random.mtf and rendered at once.

#include "motif/randommotif.h"

#include "engine/groupdb.h"
#include "engine/state.h"
#include "motif/motiffile.h"
#include "screen/mainscreen.h"
#include "toolkit/panels.h"

namespace {

// One step of the walk: the direction, or its opposite at the border, so the
// walk stays within 1..100.
int Step(int position, int delta) {
  return (position + delta >= 1 && position + delta <= 100) ? position + delta : position - delta;
}

int RandomDirection() { return RandomDraw(100) < 50 ? 1 : -1; }

}  // namespace

void MakeRandomMotif() {
  Reseed();
  State.PaperColour = static_cast<uint8_t>(RandomDraw(15));
  DrawPanel(94, 73, 10, 20, 1, 11, State.PaperColour);
  DrawPaper();

  int total = 0;
  const int strokes = RandomDraw(30);
  for (int stroke = 1; stroke <= strokes; ++stroke) {
    int x = RandomDraw(99) + 1;
    int y = RandomDraw(99) + 1;
    const int colour = RandomDraw(15);
    const int steps = RandomDraw(100);
    for (int step = 1; step <= steps; ++step) {
      ++total;
      // Both directions are drawn before either coordinate moves.
      const int dx = RandomDirection();
      const int dy = RandomDirection();
      x = Step(x, dx);
      y = Step(y, dy);
      State.MotifDots[total] = {static_cast<int8_t>(x), static_cast<int8_t>(y),
                                static_cast<int8_t>(colour)};
    }
  }
  State.DotCount = static_cast<int16_t>(total);

  // Spelt as every other motif path: a lookup that ignores case reaches the
  // motif directory however it is spelt on disk, and a second directory
  // differing only in case does not catch the file the editor then reads.
  WriteMotifFile("MOTIF\\random.mtf");
  State.CurrentGroup = static_cast<uint8_t>(RandomDraw(17) + 1);
  State.MotifName = "random.mtf";
  DrawMotifLabel();
  MarkCurrentGroup(State.CurrentGroup);
  LoadGroup(GroupKey(State.CurrentGroup));
  RenderPattern();
}
