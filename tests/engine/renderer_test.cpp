// The pattern renderer on the screen: where a dot lands, the XOR grid, the
// Escape key, lattices and positions it must not draw, and the fast renderer
// held pixel for pixel to the plain per-point steps over many scenes.
#include "engine/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/groupdb.h"
#include "engine/transforms.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "reference_renderer.h"
#include "screens.h"
#include "testhost.h"

namespace {

constexpr int Paper = 15;

// The pattern window filled with paper, its viewport set.
void LayPaper() {
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  SetFillColor(Paper);
  Bar(0, 0, PatternRight - PatternLeft, PatternBottom - PatternTop);
}

class RendererTest : public ::testing::Test {
 protected:
  // One identity operation on the unit square lattice, one dot at (50, 20),
  // grid factor 30, motif factor 3, the single cell (0, 0), no grid.
  void SetUp() override {
    InstallTestHost();
    ResetProgramState();
    State.PaperColour = Paper;
    State.CurrentGroup = 1;
    State.Render = RenderSettings{30, 3, 0, 0, 0, 0};
    State.Lattice = LatticeParams{1, 1, 90};
    State.OpCount = 1;
    State.Ops[1] = SymOp{1, 0, 0, 1, 0, 0};
    State.DotCount = 1;
    State.MotifDots[1] = MotifDot{50, 20, 4};
  }

  // The pattern on fresh paper, as the main screen draws it after a command.
  static void RenderOnPaper() {
    LayPaper();
    DrawPattern();
  }

  static int WindowPixel(int x, int y) { return Pixel(PatternLeft + x, PatternTop + y); }

  // The window's pixels that are not paper, as "x,y:colour" texts.
  static std::vector<std::string> InkInWindow() {
    std::vector<std::string> ink;
    for (int y = 0; y <= PatternBottom - PatternTop; ++y) {
      for (int x = 0; x <= PatternRight - PatternLeft; ++x) {
        if (WindowPixel(x, y) != Paper) {
          ink.push_back(std::to_string(x) + "," + std::to_string(y) + ":" +
                        std::to_string(WindowPixel(x, y)));
        }
      }
    }
    return ink;
  }
};

TEST_F(RendererTest, DotLandsWhereTheStepsPutIt) {
  State.Render.CellRight = 1;
  RenderOnPaper();
  EXPECT_EQ(Pixel(161, 52), 4);
  EXPECT_EQ(WindowPixel(75, 18), 4);
  EXPECT_EQ(InkInWindow(), (std::vector<std::string>{"45,18:4", "75,18:4"}));
}

TEST_F(RendererTest, HalvesOnTheHexagonalLatticeGoWhereTheStoredSinglesPutThem) {
  // The shipped hexagonal lattice and factors give 0.9 pixels per motif unit,
  // so these dots lie half a pixel off in real numbers; the single-precision
  // round-offs of the steps decide which way each goes. The full value of
  // pi/180, sine and cosine in single precision, the inverse taken from the
  // stored L, grid factor / 100 taken first, or the lattice and its inverse
  // multiplied into one matrix ahead: each moves at least one of them.
  struct TieCase {
    MotifDot dot;
    int x, y;
  };
  const std::vector<TieCase> cases = {
      {{5, 78, 4}, 5, 70},  // moved by each of the five
      {{5, 10, 4}, 4, 9},   // by the constant and the inverse
      {{25, 0, 4}, 23, 0},  // by the matrix multiplied ahead
      {{0, 15, 4}, 0, 14},  // by it and the inverse
  };
  State.Lattice = LatticeParams{1.8f, 1.8f, 60};
  for (const TieCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.dot.x) + "," + std::to_string(c.dot.y));
    State.MotifDots[1] = c.dot;
    RenderOnPaper();
    EXPECT_EQ(InkInWindow(),
              (std::vector<std::string>{std::to_string(c.x) + "," + std::to_string(c.y) + ":4"}));
  }
}

TEST_F(RendererTest, LaterCellThenLaterOperationThenLaterDotWins) {
  // One motif unit is one pixel and a cell 100 pixels, so each fixture puts
  // two points on one pixel in a known order.
  struct Winner {
    int x, y, colour;
  };
  struct OrderCase {
    const char* what;
    RenderSettings render;
    std::vector<SymOp> ops;
    std::vector<MotifDot> dots;
    Winner winner;
  };
  const SymOp identity{1, 0, 0, 1, 0, 0};
  const SymOp halfTurn{-1, 0, 0, -1, 0, 0};
  const RenderSettings cells00To11{100, 1, 0, 1, 0, 1};
  const RenderSettings cell11{100, 1, 1, 1, 1, 1};
  const std::vector<MotifDot> opposite{{20, 10, 3}, {-20, -10, 5}};
  const std::vector<OrderCase> cases = {
      // Dot 1 of cell (0, 1) and dot 2 of cell (1, 0) meet at (100, 0): the
      // cells go column by column, so cell (1, 0) comes later.
      {"cells column by column", cells00To11, {identity}, {{100, -100, 1}, {0, 0, 2}}, {100, 0, 2}},
      // The half turn puts dot 1 where the identity put dot 2 and dot 2 where
      // it put dot 1: the operations are the outer loop.
      {"operations outside, dot 2 last", cell11, {identity, halfTurn}, opposite, {120, 110, 5}},
      {"operations outside, last operation", cell11, {identity, halfTurn}, opposite, {80, 90, 3}},
      {"dots inside", {30, 3, 0, 0, 0, 0}, {identity}, {{50, 20, 4}, {50, 20, 12}}, {45, 18, 12}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    State.Render = c.render;
    State.OpCount = static_cast<uint8_t>(c.ops.size());
    std::copy(c.ops.begin(), c.ops.end(), State.Ops + 1);
    State.DotCount = static_cast<int16_t>(c.dots.size());
    std::copy(c.dots.begin(), c.dots.end(), State.MotifDots + 1);
    RenderOnPaper();
    EXPECT_EQ(WindowPixel(c.winner.x, c.winner.y), c.winner.colour);
  }
}

TEST_F(RendererTest, XorGridKeepsThePaperWhereFourLinesMeet) {
  State.GridFlags[1] = 1;
  State.DotCount = 0;
  State.Render = RenderSettings{30, 3, 0, 2, 0, 2};
  RenderOnPaper();
  const int inverted = Paper ^ 9;
  for (const int i : {1, 2}) {
    for (const int j : {1, 2}) {
      EXPECT_EQ(WindowPixel(30 * i, 30 * j), Paper) << i << "," << j;
    }
  }
  EXPECT_EQ(WindowPixel(15, 30), inverted);  // along the first axis
  EXPECT_EQ(WindowPixel(30, 45), inverted);  // along the second axis
  EXPECT_EQ(WindowPixel(0, 0), Paper);       // two lines start at the origin
  EXPECT_EQ(WindowPixel(90, 45), Paper);     // no edges along the far sides
  EXPECT_EQ(WindowPixel(45, 90), Paper);
  EXPECT_EQ(WindowPixel(90, 30), inverted);  // where one line ends
}

TEST_F(RendererTest, EscapeDrawsTheBottomRightCellThenStops) {
  State.Render = RenderSettings{30, 3, 0, 2, 0, 2};
  Feed("key escape\n");
  RenderOnPaper();
  EXPECT_EQ(InkInWindow(), (std::vector<std::string>{"105,78:4"}));
}

TEST_F(RendererTest, KeyboardIsLookedAtOncePerCellDrawnAndOncePerRunPassedOver) {
  // Every look advances the headless clock by 1 ms, so the clock counts them.
  // The dot lies 45 and 18 pixels from its cell's corner: it reaches the
  // window in columns -1..15 and rows 0..13. The cells that put nothing are
  // passed over with one look per run of them (no key waits), so that no
  // range is too large to stop at once: before column -1, between two
  // columns and after column 15.
  struct PollCase {
    const char* what;
    RenderSettings render;
    LatticeParams lattice;
    uint8_t opCount;
    int cells;
  };
  const std::vector<PollCase> cases = {
      {"cells in the window", {30, 3, 0, 2, 0, 3}, {1, 1, 90}, 1, 12},
      {"a range beyond the window", {30, 3, -50, 50, -50, 50}, {1, 1, 90}, 1, 17 * 14 + 18},
      {"the whole 16-bit range",
       {30, 3, -32768, 32767, -32768, 32767},
       {1, 1, 90},
       1,
       17 * 14 + 18},
      {"cells far outside it", {30, 3, 5000, 5003, -9000, -8999}, {1, 1, 90}, 1, 1},
      {"a degenerate lattice", {30, 3, 0, 2, 0, 2}, {0, 1, 90}, 1, 1},
      {"no operations", {30, 3, -1, 1, 0, 1}, {1, 1, 90}, 0, 1},
      {"no cells", {30, 3, 3, 2, 0, 4}, {1, 1, 90}, 1, 0},
  };
  for (const PollCase& c : cases) {
    SCOPED_TRACE(c.what);
    State.Render = c.render;
    State.Lattice = c.lattice;
    State.OpCount = c.opCount;
    ComputeDotCellCoords();
    const uint32_t before = HeadlessNowMs();
    DrawPatternDots();
    EXPECT_EQ(HeadlessNowMs() - before, static_cast<uint32_t>(c.cells));
  }
}

// The grid alone on fresh paper, as the screen shows it.
std::vector<uint8_t> GridOnPaper() {
  LayPaper();
  DrawLatticeGrid();
  return Screen();
}

TEST_F(RendererTest, EscapeTypedAheadDrawsTheGridThenStopsTheSixteenBitRangeAtOnce) {
  // The grid reads no key; the first cell reads the Escape, and the
  // bottom-right cell lies far outside.
  State.GridFlags[1] = 1;
  State.Render = RenderSettings{30, 3, -32768, 32767, -32768, 32767};
  const std::vector<uint8_t> grid = GridOnPaper();
  Feed("key escape\n");
  RenderOnPaper();
  EXPECT_TRUE(SameScreen(Screen(), grid));
  EXPECT_FALSE(KeyPressed());
}

TEST_F(RendererTest, EscapeDuringTheGridLetsItEndThenDrawsTheBottomRightCell) {
  // The key comes at the grid's third look: the grid goes on to its end, and
  // the first cell reads the key, so of the cells only (3, 2) is drawn.
  State.GridFlags[1] = 1;
  State.Render = RenderSettings{30, 3, 0, 3, 0, 2};
  Feed("wait 2\nkey escape\n");
  RenderOnPaper();
  const int inverted = Paper ^ 9;
  for (const int column : {0, 1, 2, 3}) {
    EXPECT_EQ(WindowPixel(30 * column, 15), inverted) << column;
  }
  EXPECT_EQ(WindowPixel(135, 78), 4);     // the dot of cell (3, 2)
  EXPECT_EQ(WindowPixel(45, 18), Paper);  // the dot of cell (0, 0) is not
  EXPECT_FALSE(KeyPressed());
}

TEST_F(RendererTest, OtherKeysAreReadAndDropped) {
  State.Render = RenderSettings{30, 3, 0, 1, 0, 0};
  Feed("key a\n");
  RenderOnPaper();
  EXPECT_EQ(InkInWindow().size(), 2u);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(RendererTest, DegenerateLatticesDrawNeitherDotsNorGrid) {
  State.GridFlags[1] = 1;
  State.Render = RenderSettings{30, 3, -2, 2, -2, 2};
  for (const LatticeParams lattice : {LatticeParams{0, 1, 90}, LatticeParams{1, 0, 90},
                                      LatticeParams{1, 1, 0}, LatticeParams{0, 0, 0}}) {
    State.Lattice = lattice;
    RenderOnPaper();
    EXPECT_TRUE(InkInWindow().empty()) << lattice.a << " " << lattice.b << " " << lattice.gamma;
  }
}

TEST_F(RendererTest, PositionsBeyondSixteenBitsNeverWrapIntoTheWindow) {
  // Cell 2184 puts the dot at x = 65565, which wraps to 29 in 16 bits;
  // cell -2185 at -65505, which wraps to 31.
  State.GridFlags[1] = 1;
  for (const int cell : {2184, -2185}) {
    State.Render =
        RenderSettings{30, 3, static_cast<int16_t>(cell), static_cast<int16_t>(cell), 0, 0};
    RenderOnPaper();
    EXPECT_TRUE(InkInWindow().empty()) << cell;
  }
  State.GridFlags[1] = 0;
  State.Render = RenderSettings{30, 30000, 0, 0, 0, 0};  // the motif itself far out
  RenderOnPaper();
  EXPECT_TRUE(InkInWindow().empty());
}

TEST_F(RendererTest, EmptyGroupOrMotifLeavesThePaper) {
  State.OpCount = 0;
  RenderOnPaper();
  EXPECT_TRUE(InkInWindow().empty());
  State.OpCount = 1;
  State.DotCount = 0;
  RenderOnPaper();
  EXPECT_TRUE(InkInWindow().empty());
}

TEST_F(RendererTest, DrawsNothingOutsideThePatternWindow) {
  State.Render = RenderSettings{40, 5, -3, 14, -3, 12};
  const std::vector<uint8_t> before = Screen();
  ComputeDotCellCoords();
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  DrawPatternDots();
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (x < PatternLeft || x > PatternRight || y < PatternTop || y > PatternBottom) {
        ASSERT_EQ(Pixel(x, y), before[y * ScreenWidth + x]) << x << "," << y;
      }
    }
  }
}

// In a headless run that ends when idle, without a pointer: 2500 cells of a
// pixel each above and left of the window, whose dots reach the window's
// height and width (a line of them 1.5 pixels apart, from the bottom left to
// the top right of the cell) but put no pixel into it. Exits 7 when all of
// them were looked at.
void DrawCellsThatPutNothingUntilIdle() {
  std::string error;
  InstallHost(MakeHeadlessHost("", true, error));
  InitGraph();
  HeadlessSetPointerAvailable(false);
  State.Render = RenderSettings{1, 150, -50, -1, -50, -1};
  State.DotCount = 0;
  for (int m = -127; m <= 127; ++m) {
    State.MotifDots[++State.DotCount] =
        MotifDot{static_cast<int8_t>(m), static_cast<int8_t>(-m), 4};
  }
  ComputeDotCellCoords();
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  const uint32_t before = HeadlessNowMs();
  DrawPatternDots();
  std::exit(HeadlessNowMs() - before == 2500 ? 7 : 8);
}

TEST_F(RendererTest, EveryCellDrawnCountsAsDrawingForTheHost) {
  // Many looks at the keyboard with nothing drawn between them are a program
  // waiting for a key; a cell drawn is work, whether it puts pixels or not.
  EXPECT_EXIT(DrawCellsThatPutNothingUntilIdle(), ::testing::ExitedWithCode(7), "");
}

TEST_F(RendererTest, SumJustBelowAHalfRoundsDown) {
  // 257.5 - 2^-47 in extended precision rounds to 257; a double would hold
  // it as the tie 257.5 and round to the even 258.
  State.Render = RenderSettings{257, 0.5f - 0x1p-24f, 1, 1, 0, 0};
  State.DotCellCoords[1] = Vec2{1 + 0x1p-23f, 0};
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  DrawPatternDots();
  EXPECT_EQ(WindowPixel(257, 0), 4);
  EXPECT_NE(WindowPixel(258, 0), 4);
}

// A motif of pseudo-random dots over the whole signed 8-bit range, so that
// many fall outside the editor's 0..99.
void FillMotif(int count, uint32_t seed) {
  State.DotCount = static_cast<int16_t>(count);
  for (int l = 1; l <= count; ++l) {
    seed = seed * 1103515245u + 12345u;
    State.MotifDots[l] = MotifDot{static_cast<int8_t>(seed >> 24), static_cast<int8_t>(seed >> 16),
                                  static_cast<int8_t>((seed >> 8) & 15)};
  }
}

// The steps of a rendering after the paper, by the renderer or by the plain
// per-point transcription it is held to.
struct Steps {
  void (*compute)();
  void (*grid)();
  void (*dots)();
};
const Steps Fast{ComputeDotCellCoords, [] { DrawLatticeGrid(); }, DrawPatternDots};
const Steps Plain{ReferenceComputeDotCellCoords, ReferenceDrawLatticeGrid,
                  ReferenceDrawPatternDots};

// The screen after paper, grid (when drawn) and dots, into a vector the
// caller keeps, so that its room is taken once.
void RenderInto(const Steps& steps, bool grid, std::vector<uint8_t>& screen) {
  LayPaper();
  steps.compute();
  if (grid) {
    steps.grid();
  }
  steps.dots();
  screen.assign(ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight);
}

std::vector<uint8_t> Render(const Steps& steps) {
  std::vector<uint8_t> screen;
  RenderInto(steps, true, screen);
  return screen;
}

TEST_F(RendererTest, CellsPassedOverReadTheirKeysAsEveryCellDoes) {
  // Every cell of the range reads one waiting key, whether it puts anything
  // or not: the keys left and the picture are those of the plain steps,
  // which visit every cell.
  struct KeyCase {
    const char* what;
    RenderSettings render;
    LatticeParams lattice;
    uint8_t opCount;
    int16_t dotCount;
    const char* keys;
  };
  const std::vector<KeyCase> cases = {
      {"an empty motif", {30, 3, 0, 2, 0, 2}, {1, 1, 90}, 1, 0, "key enter\n"},
      {"no operations", {30, 3, 0, 2, 0, 2}, {1, 1, 90}, 0, 1, "key enter\n"},
      {"a range off the window",
       {30, 3, 5000, 5003, -9000, -8999},
       {1, 1, 90},
       1,
       1,
       "key enter\n"},
      {"a degenerate lattice", {30, 3, 0, 2, 0, 2}, {0, 1, 90}, 1, 1, "key enter\n"},
      {"one key per cell", {30, 3, 5000, 5001, 0, 0}, {1, 1, 90}, 1, 1, "type abc\n"},
      {"Escape in a run passed over",
       {30, 3, -100, 2, 0, 0},
       {1, 1, 90},
       1,
       1,
       "key a\nkey escape\nkey b\n"},
      {"Escape in the last run",
       {30, 3, 0, 0, 0, 40},
       {1, 1, 90},
       1,
       1,
       "type abcdefghijklmnopqrst\nkey escape\nkey b\n"},
      {"no cells", {30, 3, 3, 2, 0, 4}, {1, 1, 90}, 1, 1, "key enter\n"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> screens[2];
    std::string left[2];
    for (const Steps* steps : {&Fast, &Plain}) {
      const int run = steps == &Fast ? 0 : 1;
      State.Render = c.render;
      State.Lattice = c.lattice;
      State.OpCount = c.opCount;
      State.DotCount = c.dotCount;
      Feed(c.keys);
      RenderInto(*steps, false, screens[run]);
      while (KeyPressed()) {
        left[run] += ReadKey();
      }
    }
    EXPECT_TRUE(SameScreen(screens[0], screens[1]));
    EXPECT_EQ(left[0], left[1]);
  }
}

struct Scene {
  float gridFactor;
  float motifFactor;
  int16_t left, right, top, bottom;
};

void SetScene(const Scene& scene) {
  State.Render = RenderSettings{scene.gridFactor, scene.motifFactor, scene.left,
                                scene.right,      scene.top,         scene.bottom};
}

TEST_F(RendererTest, FastRendererPutsThePixelsOfThePlainSteps) {
  // Negative factors turn the pattern over; far cells on a tiny grid have
  // cell positions that lost their low digits as singles; the last scene puts
  // most positions far beyond 16 bits, and beyond 2^51.
  const std::vector<Scene> scenes = {
      {30, 3, -2, 3, -2, 3},      {17.5f, 2.25f, -1, 4, 0, 5},
      {45, 4, -4, -1, -3, 0},     {7, 11, -6, 1, 2, 6},
      {52.3f, 1.7f, 0, 0, 0, 0},  {30, 3, 3, 2, 0, 4},
      {120, 0.25f, -1, 2, -1, 2}, {-30, 3, -8, 1, -8, 1},
      {30, -3, -2, 3, -2, 3},     {0.011f, 1000, 20000, 20003, 20000, 20003},
      {3e6f, 1e10f, -1, 1, -1, 1}};
  const std::vector<LatticeParams> lattices = {{1.3f, 0.7f, 75}, {1, 1, 90}, {2.2f, 1.1f, 123}};
  const std::string database = std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat";
  for (int g = 1; g <= GroupCount; ++g) {
    LoadGroupFrom(database, GroupKey(g));
    SetScene(scenes[g % scenes.size()]);
    FillMotif(300, static_cast<uint32_t>(g));
    // The group's own lattice, then one of the others.
    for (int variant = 0; variant < 2; ++variant) {
      if (variant == 1) {
        State.Lattice = lattices[g % lattices.size()];
      }
      SCOPED_TRACE(std::string(GroupNames[g]) + (variant == 0 ? " own lattice" : " other lattice"));
      const std::vector<uint8_t> fast = Render(Fast);
      const std::vector<Vec2> coords(State.DotCellCoords + 1,
                                     State.DotCellCoords + 1 + State.DotCount);
      const std::vector<uint8_t> reference = Render(Plain);
      for (int l = 1; l <= State.DotCount; ++l) {
        ASSERT_EQ(coords[l - 1].v1, State.DotCellCoords[l].v1) << l;
        ASSERT_EQ(coords[l - 1].v2, State.DotCellCoords[l].v2) << l;
      }
      ASSERT_TRUE(SameScreen(fast, reference));
    }
  }
}

TEST_F(RendererTest, DotsClipToAViewportPartlyOrWhollyOffTheScreen) {
  // The dots go into the viewport in force, inside both the window's 513 x 417
  // pixels and the screen, where the plain steps put them.
  LoadGroupFrom(std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat", "*p6mm*");
  SetScene({30, 3, -2, 8, -2, 8});
  FillMotif(200, 5);
  // The window's size with its corner moved, and one whose part on the
  // screen lies 2^31 pixels beyond its corner.
  constexpr int Width = PatternRight - PatternLeft;
  constexpr int Height = PatternBottom - PatternTop;
  const int viewports[][4] = {{-200, -100, -200 + Width, -100 + Height},
                              {400, 300, 400 + Width, 300 + Height},
                              {700, 0, 700 + Width, Height},
                              {-600, 20, -600 + Width, 20 + Height},
                              {INT_MIN, 0, 100, 100}};
  for (const auto& v : viewports) {
    SCOPED_TRACE(std::to_string(v[0]) + "," + std::to_string(v[1]));
    std::vector<std::vector<uint8_t>> screens;
    for (const Steps& steps : {Fast, Plain}) {
      InitGraph();
      SetViewport(v[0], v[1], v[2], v[3]);
      steps.compute();
      steps.dots();
      screens.emplace_back(ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight);
    }
    EXPECT_TRUE(screens[0] == screens[1]);
  }
}

TEST_F(RendererTest, FastRendererRoundsTiesAsThePlainSteps) {
  // Half a pixel per motif unit along the first axis: every odd x is a tie.
  State.Render = RenderSettings{50, 1, -3, 3, 0, 0};
  State.DotCount = 0;
  for (int x = -127; x <= 127; ++x) {
    State.MotifDots[++State.DotCount] = MotifDot{static_cast<int8_t>(x), 0, 1};
  }
  LoadGroupFrom(std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat", "*p4mm*");
  State.Lattice = LatticeParams{1, 1, 90};
  EXPECT_TRUE(SameScreen(Render(Fast), Render(Plain)));
}

// The motifs of the far ranges: eight dots anywhere, or dots `step` motif
// units apart along a line across the whole signed 8-bit range, along the
// second axis or along both.
enum class Spread { Scattered, Column, Diagonal };

void FillLine(int step, bool diagonal) {
  State.DotCount = 0;
  for (int m = -127; m <= 127; m += step) {
    const int8_t at = static_cast<int8_t>(m);
    State.MotifDots[++State.DotCount] =
        MotifDot{diagonal ? at : int8_t{7}, at, static_cast<int8_t>(State.DotCount % 16)};
  }
}

TEST_F(RendererTest, RangesFarBeyondTheWindowPutThePixelsOfThePlainSteps) {
  // Only the cells that reach the window are visited: every cell of these
  // ranges is drawn by the plain steps, grid included, for the same picture.
  // Dots that spread wider or taller than the window are drawn group by
  // group, each group only in the cells where it may reach the window: groups
  // far apart, dots just 2 pixels apart (where the groups part) and just
  // under.
  struct FarCase {
    const char* group;
    LatticeParams lattice;  // a = 0: the group's own
    Scene scene;
    Spread spread;
    int step;
  };
  const LatticeParams own{0, 0, 0};
  const Spread eight = Spread::Scattered;
  const std::vector<FarCase> cases = {
      {"*p6mm*", own, {30, 3, -60, 60, -60, 60}, eight, 0},
      {"*p4gm*", own, {7, 2, -40, 40, -40, 40}, eight, 0},
      {"*p4*", own, {2.5f, 1, -40, 40, -40, 40}, eight, 0},  // the whole range in the window
      {"*pg*", {2.2f, 1.1f, 123}, {30, 3, -40, 40, -40, 40}, eight, 0},  // axes 57 degrees apart
      {"*cm*", {1.3f, 0.7f, 75}, {-25, 3, -40, 40, -40, 40}, eight, 0},  // turned over
      {"*p3m1*", own, {30, -3, -30, 50, -50, 30}, eight, 0},
      {"*p31m*", {1, 1, 2}, {30, 3, -40, 40, -40, 40}, eight, 0},    // nearly flat cells
      {"*p6*", own, {3e6f, 1e10f, -40, 40, -40, 40}, eight, 0},      // beyond 16 bits
      {"*p2*", own, {0, 3, -40, 40, -40, 40}, eight, 0},             // every cell at the corner
      {"*p1*", {1e37f, 1, 90}, {0, 3, -60, 60, -60, 60}, eight, 0},  // overflowed: nowhere
      {"*p6mm*", own, {30, 300, -20, 20, -20, 20}, Spread::Diagonal, 16},  // 90 pixels a unit
      {"*p4gm*", own, {30, 7.4f, -6, 6, -6, 6}, Spread::Column, 1},        // 2.2
      {"*p2mg*", own, {30, 6.6667f, -6, 6, -6, 6}, Spread::Column, 1},     // 2
      {"*p31m*", own, {30, 6.5f, -6, 6, -6, 6}, Spread::Diagonal, 1},      // 1.95
      {"*cm*", {1.3f, 0.7f, 75}, {-30, 40, -20, 20, -20, 20}, Spread::Diagonal, 9},
  };
  const std::string database = std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat";
  for (size_t n = 0; n < cases.size(); ++n) {
    const FarCase& c = cases[n];
    SCOPED_TRACE(std::string(c.group) + " case " + std::to_string(n));
    LoadGroupFrom(database, c.group);
    if (c.lattice.a != 0) {
      State.Lattice = c.lattice;
    }
    SetScene(c.scene);
    if (c.spread == Spread::Scattered) {
      FillMotif(8, static_cast<uint32_t>(n + 1));
    } else {
      FillLine(c.step, c.spread == Spread::Diagonal);
    }
    ASSERT_TRUE(SameScreen(Render(Fast), Render(Plain)));
  }
}

TEST_F(RendererTest, WorkOfTheWholeSixteenBitRangeFollowsWhatReachesTheWindow) {
  // p6mm over every cell the settings hold, 255 dots along a diagonal: the
  // cells drawn (each a look at the keyboard) stay below the number the dots
  // can fill, 12 operations x 255 dots x the 18 x 15 cells in which a dot
  // meets the window, at any motif factor; a box around all the dots once
  // took millions of cells at 3000.
  LoadGroupFrom(std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat", "*p6mm*");
  FillLine(1, true);
  constexpr uint32_t Reachable = 12 * 255 * 18 * 15;
  for (const float motifFactor : {3.0f, 300.0f, 3000.0f, 32767.0f}) {
    SCOPED_TRACE(motifFactor);
    SetScene({30, motifFactor, -32768, 32767, -32768, 32767});
    ComputeDotCellCoords();
    const uint32_t before = HeadlessNowMs();
    DrawPatternDots();
    EXPECT_LT(HeadlessNowMs() - before, Reachable);
  }
}

// The random scenes' generator (splitmix64): the same scenes on every platform.
class SceneRandom {
 public:
  explicit SceneRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  int Int(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
  }
  float Real(double low, double high) {
    return static_cast<float>(low + (high - low) * static_cast<double>(Next() >> 11) * 0x1p-53);
  }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  template <typename T>
  T Pick(const std::vector<T>& choices) {
    return choices[static_cast<size_t>(Int(0, static_cast<int>(choices.size()) - 1))];
  }

 private:
  uint64_t state_;
};

struct GroupData {
  LatticeParams lattice;
  std::vector<SymOp> ops;
};

std::vector<GroupData> ShippedGroups() {
  std::vector<GroupData> groups;
  for (int g = 1; g <= GroupCount; ++g) {
    LoadGroupFrom(std::string(ORN_SOURCE_DIR) + "/system/tilmap.dat", GroupKey(g));
    groups.push_back(
        {State.Lattice, std::vector<SymOp>(State.Ops + 1, State.Ops + 1 + State.OpCount)});
  }
  return groups;
}

// Mostly the entries of the shipped operations; now and then any single.
float OperationEntry(SceneRandom& random, const std::vector<float>& usual) {
  return random.Chance(85) ? random.Pick(usual) : random.Real(-2, 2);
}

std::vector<SymOp> RandomOperations(SceneRandom& random) {
  const std::vector<float> matrix = {-1, 0, 1, 0.5f, -0.5f};
  const std::vector<float> translation = {0, 0, 0.5f, -0.5f, 1.0f / 3, 2.0f / 3, 1, -1};
  std::vector<SymOp> ops(static_cast<size_t>(random.Chance(90) ? random.Int(1, 6) : MaxOps));
  for (SymOp& op : ops) {
    op = SymOp{OperationEntry(random, matrix),      OperationEntry(random, matrix),
               OperationEntry(random, matrix),      OperationEntry(random, matrix),
               OperationEntry(random, translation), OperationEntry(random, translation)};
  }
  return ops;
}

LatticeParams RandomLattice(SceneRandom& random) {
  const std::vector<float> sides = {1, 1, 1.8f, 1.4f, 1.6f, 0.7f, 2, 0.5f};
  const std::vector<float> angles = {60, 90, 75, 120, 45, 30};
  const auto side = [&] { return random.Chance(70) ? random.Pick(sides) : random.Real(0.05, 3); };
  const float a = side();
  const float b = side();
  return LatticeParams{random.Chance(3) ? -a : a, b,
                       random.Chance(75) ? random.Pick(angles) : random.Real(0, 180)};
}

// Grid and motif factors: mostly pairs that put many dots exactly or nearly
// on half pixels (3 and 30: 0.9 pixels a motif unit; 1 and 50: half a pixel),
// either turned over, then any others.
void SetRandomFactors(SceneRandom& random) {
  const std::vector<std::pair<float, float>> halving = {
      {30, 3}, {50, 1}, {25, 2}, {100, 0.5f}, {20, 2.5f}, {10, 5}, {40, 1.25f}, {60, 1.5f}};
  std::pair<float, float> factors =
      random.Chance(70) ? random.Pick(halving)
                        : std::pair<float, float>{random.Real(0.5, 150), random.Real(0.1, 8)};
  if (random.Chance(15)) {
    factors.first = -factors.first;
  }
  if (random.Chance(15)) {
    factors.second = -factors.second;
  }
  State.Render.GridFactor = factors.first;
  State.Render.MotifFactor = factors.second;
}

// One to four cells near the window (or none), or now and then far out: on a tiny grid
// factor, with huge factors, or beyond 16 bits.
void SetRandomRange(SceneRandom& random) {
  int left = random.Int(-4, 8);
  int top = random.Int(-4, 8);
  if (random.Chance(8)) {
    const int extreme = random.Int(0, 3);
    left = random.Pick(std::vector<int>{-32768, 32764, 20000, -20000, random.Int(-32768, 32764)});
    top = random.Int(-32768, 32764);
    if (extreme == 0) {
      State.Render.GridFactor = random.Pick(std::vector<float>{0.011f, 0.001f, 0, -0.002f});
      State.Render.MotifFactor = random.Real(10, 2000);
    } else if (extreme == 1) {
      State.Render.GridFactor = random.Pick(std::vector<float>{3e6f, 1e10f, 1e20f});
      State.Render.MotifFactor = random.Pick(std::vector<float>{1e10f, 3e4f, 1e30f});
    }
  }
  State.Render.CellLeft = static_cast<int16_t>(left);
  State.Render.CellRight =
      static_cast<int16_t>(std::clamp(left + random.Int(-1, 1), -32768, 32767));
  State.Render.CellTop = static_cast<int16_t>(top);
  State.Render.CellBottom =
      static_cast<int16_t>(std::clamp(top + random.Int(-1, 1), -32768, 32767));
}

// A small motif, now and then a larger one: any signed 8-bit dots, or the
// editor's multiples of 5, which the 0.9-pixel steps put on halves; colours
// beyond 15 too.
void SetRandomMotif(SceneRandom& random, bool large) {
  const bool fives = random.Chance(50);
  State.DotCount = static_cast<int16_t>(large ? random.Int(40, 200) : random.Int(1, 6));
  for (int l = 1; l <= State.DotCount; ++l) {
    const auto coordinate = [&] {
      return static_cast<int8_t>(fives ? 5 * random.Int(0, 19) : random.Int(-128, 127));
    };
    const int8_t x = coordinate();
    const int8_t y = coordinate();
    State.MotifDots[l] = MotifDot{x, y, static_cast<int8_t>(random.Int(-128, 127))};
  }
}

std::string DescribeScene() {
  std::string text =
      "lattice " + std::to_string(State.Lattice.a) + " " + std::to_string(State.Lattice.b) + " " +
      std::to_string(State.Lattice.gamma) + ", factors " + std::to_string(State.Render.GridFactor) +
      " " + std::to_string(State.Render.MotifFactor) + ", cells " +
      std::to_string(State.Render.CellLeft) + ".." + std::to_string(State.Render.CellRight) +
      " x " + std::to_string(State.Render.CellTop) + ".." +
      std::to_string(State.Render.CellBottom) + ", " + std::to_string(State.OpCount) +
      " operations, " + std::to_string(State.DotCount) + " dots";
  return text;
}

TEST_F(RendererTest, FastRendererPutsThePixelsOfThePlainStepsOnRandomScenes) {
  // Shipped groups on their own lattices or random ones, and random sets of
  // operations; factors that put dots on and beside half pixels; ranges near
  // the window and far out. Each scene draws the grid now and then too.
  const std::vector<GroupData> groups = ShippedGroups();
  SceneRandom random(11);
  constexpr int Scenes = 30000;
  std::vector<uint8_t> fast;
  std::vector<uint8_t> plain;
  for (int scene = 0; scene < Scenes; ++scene) {
    std::vector<SymOp> ops;
    if (random.Chance(60)) {
      const GroupData& group = groups[static_cast<size_t>(random.Int(0, GroupCount - 1))];
      ops = group.ops;
      State.Lattice = random.Chance(50) ? group.lattice : RandomLattice(random);
    } else {
      ops = RandomOperations(random);
      State.Lattice = RandomLattice(random);
    }
    State.OpCount = static_cast<uint8_t>(ops.size());
    std::copy(ops.begin(), ops.end(), State.Ops + 1);
    SetRandomFactors(random);
    SetRandomRange(random);
    SetRandomMotif(random, random.Chance(5));
    const bool grid = random.Chance(10);
    RenderInto(Fast, grid, fast);
    RenderInto(Plain, grid, plain);
    if (fast != plain) {
      FAIL() << "scene " << scene << ": " << DescribeScene();
    }
  }
}

}  // namespace
