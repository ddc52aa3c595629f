// Pictures for use: render at a scale, of any size, filled to the edges, as a
// seamless tile and as an SVG file. Each is held against what it must equal:
// the window at scale 1, the window's dots at N times their places, a picture
// without empty edges, the tile's own repeat drawn whole, and the PNG as a
// real SVG reader draws the SVG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/state.h"
#include "scenario.h"
#include "screens.h"

namespace {

constexpr uint32_t White = 0xFFFFFF;

RunResult Batch(const Sandbox& box, const std::string& arguments) {
  return RunCommand("cd '" + box.dir + "' && '" + std::string(ORN_BINARY) + "' " + arguments +
                    " 2>&1");
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

Picture Load(const Sandbox& box, const std::string& name) {
  Picture picture;
  picture.rgb = LoadPng(box.Path(name), picture.width, picture.height);
  return picture;
}

// Renders into name and reads it back; an empty picture when the run failed.
Picture Rendered(const Sandbox& box, const std::string& arguments, const std::string& name) {
  const RunResult run = Batch(box, arguments + " --png " + name);
  EXPECT_EQ(run.status, 0) << arguments << ": " << run.output;
  return Load(box, name);
}

int Differing(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) {
    return -1;
  }
  int differing = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) {
    differing += a.rgb[i] != b.rgb[i];
  }
  return differing;
}

// The shipped database with the lattice line of one entry replaced.
std::string WithLattice(const std::string& database, const std::string& key,
                        const std::string& lattice) {
  const size_t start = database.find('\n', database.find(key)) + 1;
  const size_t end = database.find('\n', start);
  return database.substr(0, start) + lattice + "\r" + database.substr(end);
}

// Every group, and p1 and p2 on oblique lattices of 60 and 75 degrees other
// than the shipped ones, each with the arguments that name its database.
struct Scene {
  std::string name;
  std::string arguments;
};

std::vector<Scene> EveryLattice(const Sandbox& box) {
  const std::string shipped = box.Read("system/tilmap.dat");
  box.Write("sixty.dat", WithLattice(shipped, "*p1*", "1.7 1.3 60"));
  box.Write("seventyfive.dat", WithLattice(shipped, "*p2*", "1.5 1.9 75"));
  std::vector<Scene> scenes;
  for (int g = 1; g <= GroupCount; ++g) {
    scenes.push_back({GroupNames[g], std::string("render --group ") + GroupNames[g]});
  }
  scenes.push_back({"p1 at 60 degrees", "render --group p1 --database sixty.dat"});
  scenes.push_back({"p2 at 75 degrees", "render --group p2 --database seventyfive.dat"});
  return scenes;
}

TEST(Scale, OneIsTheWindowAndItsPictureIsTooForEveryGroup) {
  Sandbox box;
  for (int g = 1; g <= GroupCount; ++g) {
    SCOPED_TRACE(GroupNames[g]);
    const std::string group = std::string("render --group ") + GroupNames[g] + " --elements";
    const Picture window = Rendered(box, group, "window.png");
    ASSERT_EQ(window.width, 513);
    EXPECT_EQ(Differing(Rendered(box, group + " --scale 1", "one.png"), window), 0);
    // The picture renderer itself, on the window's size and cells.
    EXPECT_EQ(Differing(Rendered(box, group + " --scale 1 --size 513x417", "own.png"), window), 0);
  }
}

// Dots apart from each other, one pixel of scale 1 each, in one colour (at a
// higher resolution a later dot may cover a corner of an earlier one beside
// it), and no grid.
void UseSparseMotif(const Sandbox& box) {
  box.Write("sparse.mtf", "    5    5    4\r\n   37   12    4\r\n   70   40    4\r\n");
  std::string config = box.Read("system/tilmap.cfg");
  const size_t grid = config.find('\n', config.find("[start with grid")) + 1;
  config[grid] = '0';
  box.Write("sparse.cfg", config);
}

// Whether the scaled picture holds a block of the colour, scale x scale, with
// its corner within reach of (x, y).
bool BlockNear(const Picture& picture, int x, int y, int scale, int reach, uint32_t colour) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      bool whole = true;
      for (int v = 0; v < scale && whole; ++v) {
        for (int u = 0; u < scale && whole; ++u) {
          const int px = x + dx + u;
          const int py = y + dy + v;
          whole = px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
                  picture.At(px, py) == colour;
        }
      }
      if (whole) {
        return true;
      }
    }
  }
  return false;
}

// A dot of scale 1 at pixel X lies at a position p that rounds to X; at scale
// N its block starts where N p rounds to, within N / 2 of N X, and one more
// where a half-pixel tie rounds the other way.
TEST(Scale, EveryDotIsABlockAtItsScaledPlaceForEveryGroup) {
  Sandbox box;
  UseSparseMotif(box);
  for (const int scale : {2, 3, 5}) {
    for (int g = 1; g <= GroupCount; ++g) {
      SCOPED_TRACE(std::string(GroupNames[g]) + " at scale " + std::to_string(scale));
      const std::string arguments = std::string("render --group ") + GroupNames[g] +
                                    " --config sparse.cfg --motif sparse.mtf";
      const Picture one = Rendered(box, arguments, "one.png");
      const Picture big = Rendered(box, arguments + " --scale " + std::to_string(scale), "big.png");
      ASSERT_EQ(big.width, 513 * scale);
      ASSERT_EQ(big.height, 417 * scale);
      int dots = 0;
      int missing = 0;
      for (int y = 1; y < one.height - 1; ++y) {
        for (int x = 1; x < one.width - 1; ++x) {
          if (one.At(x, y) != White) {
            ++dots;
            missing += !BlockNear(big, x * scale, y * scale, scale, scale / 2 + 1, one.At(x, y));
          }
        }
      }
      EXPECT_GT(dots, 100);
      EXPECT_EQ(missing, 0) << "of " << dots << " dots";
      // Nothing else: every coloured pixel near a dot of scale 1.
      int strays = 0;
      for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) {
          bool near = big.At(x, y) == White;
          for (int v = y / scale - 1; v <= y / scale + 1 && !near; ++v) {
            for (int u = x / scale - 1; u <= x / scale + 1 && !near; ++u) {
              near = u >= 0 && v >= 0 && u < one.width && v < one.height && one.At(u, v) != White;
            }
          }
          strays += !near;
        }
      }
      EXPECT_EQ(strays, 0);
    }
  }
}

// The rows or columns of one edge of the picture, depth deep, in stretches of
// the given length: true when some stretch is paper alone.
bool PaperStrip(const Picture& picture, bool vertical, bool far, int depth, int stretch) {
  const int length = vertical ? picture.height : picture.width;
  for (int start = 0; start < length; start += stretch) {
    bool paper = true;
    for (int along = start; along < std::min(length, start + stretch) && paper; ++along) {
      for (int in = 0; in < depth && paper; ++in) {
        const int across = far ? (vertical ? picture.width : picture.height) - 1 - in : in;
        paper = (vertical ? picture.At(across, along) : picture.At(along, across)) == White;
      }
    }
    if (paper) {
      return true;
    }
  }
  return false;
}

bool AnyPaperStrip(const Picture& picture) {
  for (const bool vertical : {false, true}) {
    for (const bool far : {false, true}) {
      if (PaperStrip(picture, vertical, far, 2, 150)) {
        return true;
      }
    }
  }
  return false;
}

TEST(Fill, LeavesNoEdgeToThePaperForAnyLatticeAngle) {
  Sandbox box;
  // Without --fill the configured cells leave the hexagonal window's lower right empty.
  EXPECT_TRUE(AnyPaperStrip(Rendered(box, "render --group p6mm --scale 2", "unfilled.png")));
  for (const Scene& scene : EveryLattice(box)) {
    SCOPED_TRACE(scene.name);
    for (const std::string size : {"", " --size 1500x400", " --size 300x1200"}) {
      const Picture picture = Rendered(box, scene.arguments + " --scale 2 --fill" + size, "f.png");
      EXPECT_FALSE(AnyPaperStrip(picture)) << size;
    }
  }
}

// The tile repeated 3 x 3 against the same pattern drawn whole over that
// size: no seam anywhere.
// The pixels where the picture of arguments drawn 3 x 3 tiles large differs
// from its tile laid 3 x 3.
int Seams(const Sandbox& box, const std::string& arguments) {
  const Picture tile = Rendered(box, arguments, "tile.png");
  EXPECT_GT(tile.width, 0);
  const Picture whole = Rendered(box,
                                 arguments + " --size " + std::to_string(3 * tile.width) + "x" +
                                     std::to_string(3 * tile.height),
                                 "whole.png");
  EXPECT_EQ(whole.width, 3 * tile.width);
  if (tile.width == 0 || whole.width != 3 * tile.width) {
    return -1;
  }
  int seams = 0;
  for (int y = 0; y < whole.height; ++y) {
    for (int x = 0; x < whole.width; ++x) {
      seams += whole.At(x, y) != tile.At(x % tile.width, y % tile.height);
    }
  }
  return seams;
}

TEST(Tile, RepeatsWithoutASeamForEveryGroupAndLattice) {
  Sandbox box;
  for (const Scene& scene : EveryLattice(box)) {
    for (const int scale : {1, 3}) {
      SCOPED_TRACE(scene.name + " at scale " + std::to_string(scale));
      EXPECT_EQ(Seams(box, scene.arguments + " --tile --scale " + std::to_string(scale)), 0);
    }
  }
}

// With the elements too: a glide line's dashes go on across the tile's edges
// and a centre's symbol lands on the same pixel in every repeat.
TEST(Tile, WithElementsRepeatsWithoutASeamForEveryGroupAndLattice) {
  Sandbox box;
  for (const Scene& scene : EveryLattice(box)) {
    for (const int scale : {1, 3}) {
      SCOPED_TRACE(scene.name + " at scale " + std::to_string(scale));
      EXPECT_EQ(Seams(box, scene.arguments + " --elements --tile --scale " + std::to_string(scale)),
                0);
    }
  }
}

// Where the lattice needs no adjustment, a tile's dot on a half pixel rounds
// as in the window, to the even pixel. Here every dot lies on a half pixel
// both ways (the motif's steps are 0.9 pixels, its coordinates odd multiples
// of 5) and every dot of the tile comes from cells the window puts on whole
// pixels (pm mirrors in x alone, and the dots lie below the cells' corners):
// the tile is the window's pattern there, --fill's.
TEST(Tile, RoundsHalfPixelsAsTheWindowWhereTheLatticeNeedsNoAdjustment) {
  Sandbox box;
  box.Write("halves.mtf",
            "    5    5    4\r\n   15   25    2\r\n   35   15    1\r\n   25   45    6\r\n");
  UseSparseMotif(box);
  for (const int scale : {1, 3, 5}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const std::string arguments =
        "render --group pm --config sparse.cfg --motif halves.mtf --scale " + std::to_string(scale);
    const RunResult run = Batch(box, arguments + " --tile --png tile.png");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const Picture tile = Load(box, "tile.png");
    const Picture fill = Rendered(box,
                                  arguments + " --fill --size " + std::to_string(tile.width) + "x" +
                                      std::to_string(tile.height),
                                  "fill.png");
    EXPECT_EQ(Differing(tile, fill), 0);
  }
}

TEST(Tile, IsTheCellOrTheRectangularCellAndSaysWhatItAdjusts) {
  struct Case {
    const char* arguments;
    int width;
    int height;
    const char* said;  // on standard error; empty: nothing
  };
  const Case cases[] = {
      {"--group p4", 48, 48, ""},
      {"--group pm", 42, 54, ""},
      {"--group cm", 60, 48, ""},
      // a x a sqrt 3 = 54 x 93.53 pixels, closed on 94.
      {"--group p6mm", 54, 94, "p6mm: the lattice is adjusted by 0.43 % to repeat on 54 x 94"},
      {"--group p3 --scale 4", 216, 374, "adjusted by 0.028 %"},
  };
  Sandbox box;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult run = Batch(box, "render " + std::string(c.arguments) + " --tile --png t.png");
    EXPECT_EQ(run.status, 0);
    if (*c.said == '\0') {
      EXPECT_EQ(run.output, "");
    } else {
      EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
    const Picture tile = Load(box, "t.png");
    EXPECT_EQ(tile.width, c.width);
    EXPECT_EQ(tile.height, c.height);
  }
}

// The SVG drawn by rsvg-convert at its own size against the PNG: they differ
// only where a dot's edge sits on a half-pixel tie (the PNG rounds it to the
// even pixel, the reader by its own rule; with a motif step of 0.9 pixels a
// tenth of the dots do), where grid lines cross (the PNG inverts the grid,
// the SVG lays lines over each other), and along the edges of the elements'
// slanting lines, which the PNG steps as the window's thick lines.
TEST(Svg, AReaderDrawsThePngFromIt) {
  struct Case {
    const char* arguments;
    double share;  // of the pixels that may differ
  };
  const Case cases[] = {
      {"--group p1", 0.03},
      {"--group cm --scale 2", 0.03},
      {"--group p4gm --scale 3 --fill --size 900x700", 0.03},
      {"--group p3m1 --tile --scale 2", 0.03},
      {"--group p6mm", 0.03},
      {"--group p6mm --scale 4 --fill", 0.03},
      {"--group p4gm --scale 2 --elements", 0.08},
      {"--group p6mm --elements", 0.08},
  };
  Sandbox box;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult run =
        Batch(box, "render " + std::string(c.arguments) + " --png p.png --svg p.svg");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(RunCommand("cd '" + box.dir + "' && rsvg-convert p.svg -o drawn.png").status, 0);
    const Picture png = Load(box, "p.png");
    const int differing = Differing(Load(box, "drawn.png"), png);
    ASSERT_GE(differing, 0);
    EXPECT_LE(differing, c.share * png.width * png.height) << differing << " differ";
  }
}

TEST(Svg, TheWindowsPatternStaysSmall) {
  Sandbox box;
  ASSERT_EQ(Batch(box, "render --group p6mm --svg p6mm.svg").status, 0);
  const std::string svg = box.Read("p6mm.svg");
  EXPECT_LT(svg.size(), 300u * 1024);
  // Each operation's image once, placed by reference.
  size_t images = 0;
  for (size_t at = svg.find("<g id="); at != std::string::npos; at = svg.find("<g id=", at + 1)) {
    ++images;
  }
  EXPECT_EQ(images, 12u);
  EXPECT_NE(svg.find("<use xlink:href=\"#k12\""), std::string::npos);
}

TEST(Sheet, AtAScaleWithFillHoldsEveryGroupsPicture) {
  Sandbox box;
  const Picture sheet = Rendered(box, "sheet --scale 2 --fill", "sheet.png");
  ASSERT_EQ(sheet.width, 2 * (5 * 523 + 10));
  ASSERT_EQ(sheet.height, 2 * (4 * 441 + 10));
  for (const int g : {2, 17}) {
    SCOPED_TRACE(GroupNames[g]);
    const Picture one = Rendered(
        box, std::string("render --group ") + GroupNames[g] + " --scale 2 --fill", "p.png");
    const int left = 2 * (10 + ((g - 1) % 5) * 523);
    const int top = 2 * (10 + ((g - 1) / 5) * 441);
    int differing = 0;
    for (int y = 0; y < one.height; ++y) {
      for (int x = 0; x < one.width; ++x) {
        differing += sheet.At(left + x, top + y) != one.At(x, y);
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

// The width and height in a PNG's header.
std::pair<long, long> PngSize(const std::string& path) {
  const std::string bytes = FileBytes(path).substr(0, 24);
  if (bytes.size() < 24) {
    return {0, 0};
  }
  const auto word = [&bytes](size_t at) {
    long value = 0;
    for (size_t i = at; i < at + 4; ++i) {
      value = value * 256 + static_cast<unsigned char>(bytes[i]);
    }
    return value;
  };
  return {word(16), word(20)};
}

// The program run in the sandbox with its address space held to megabytes.
RunResult RunWithin(const Sandbox& box, int megabytes, const std::string& arguments) {
  return RunCommand("cd '" + box.dir + "' && ulimit -v " + std::to_string(megabytes * 1024) +
                    " && '" + std::string(ORN_BINARY) + "' " + arguments + " 2>&1");
}

// A large picture is drawn and written in bands: the largest, at a scale,
// needs far less than the 256 MB its pixels would take whole.
TEST(LargePicture, IsWrittenInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow takes address space no limit can hold";
#endif
  Sandbox box;
  const RunResult run =
      RunWithin(box, 300, "render --group p6mm --scale 4 --fill --size 16384x16384 --png big.png");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PngSize(box.Path("big.png")), std::make_pair(16384L, 16384L));
}

// The elements of a large picture are found band by band, only those that
// reach the band, so they add little to the memory of its pixels.
TEST(LargePicture, WithElementsIsDrawnBandByBand) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow takes address space no limit can hold";
#endif
  Sandbox box;
  const RunResult run =
      RunWithin(box, 100, "render --group p6mm --fill --size 16384x8192 --elements --png big.png");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PngSize(box.Path("big.png")), std::make_pair(16384L, 8192L));
}

// An SVG goes to its file as it is made, so a large one needs no more memory
// than a small one; one that would pass 100 MB is refused in one line, and
// nothing of it is left behind.
TEST(LargePicture, AnSvgIsWrittenAsItIsMadeUpToItsLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow takes address space no limit can hold";
#endif
  Sandbox box;
  std::string config = box.Read("system/tilmap.cfg");
  const size_t factor = config.find('\n', config.find("[grid factor]")) + 1;
  box.Write("small.cfg", config.replace(factor, 2, "10"));
  const std::string command = "render --group p6mm --fill --size 16384x16384 --svg big.svg";
  RunResult run = RunWithin(box, 100, command);
  ASSERT_EQ(run.status, 0) << run.output;
  const size_t size = FileBytes(box.Path("big.svg")).size();
  EXPECT_GT(size, 50u << 20);
  EXPECT_LE(size, 100u << 20);

  run = RunWithin(box, 100, command + " --config small.cfg");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output.rfind("ornamenta: cannot write big.svg: ", 0), 0u) << run.output;
  EXPECT_NE(run.output.find("100 MB"), std::string::npos) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  // The older file stays, and no temporary is left.
  EXPECT_EQ(FileBytes(box.Path("big.svg")).size(), size);
  EXPECT_EQ(RunCommand("cd '" + box.dir + "' && ls").output,
            "MOTIF\nPS\nbig.svg\nsmall.cfg\nsystem\n");
}

// The resolution in a PNG's pHYs chunk: pixels per unit across and down and
// the unit (1: the metre); all 0 without one.
struct Resolution {
  long x = 0;
  long y = 0;
  int unit = 0;
  bool operator==(const Resolution& other) const {
    return x == other.x && y == other.y && unit == other.unit;
  }
};

Resolution PngResolution(const std::string& path) {
  const std::string bytes = FileBytes(path);
  const auto word = [&bytes](size_t at) {
    long value = 0;
    for (size_t i = at; i < at + 4 && i < bytes.size(); ++i) {
      value = value * 256 + static_cast<unsigned char>(bytes[i]);
    }
    return value;
  };
  for (size_t at = 8; at + 8 <= bytes.size(); at += 12 + static_cast<size_t>(word(at))) {
    if (bytes.compare(at + 4, 4, "pHYs") == 0 && at + 17 <= bytes.size()) {
      return {word(at + 8), word(at + 12), static_cast<unsigned char>(bytes[at + 16])};
    }
  }
  return {};
}

// --dpi gives a PNG its resolution (the pixels stay as they are) and an SVG
// its size in millimetres, that of a print of its pixels.
TEST(Print, TheResolutionGoesIntoThePngAndTheSvgsSize) {
  struct Case {
    const char* arguments;  // of a PNG p.png
    int dpi;
  };
  const Case cases[] = {
      {"render --group p4", 300}, {"render --group p4 --scale 4 --fill", 600}, {"sheet", 150}};
  Sandbox box;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Picture plain = Rendered(box, c.arguments, "plain.png");
    EXPECT_EQ(PngResolution(box.Path("plain.png")), Resolution{});
    const Picture printed =
        Rendered(box, std::string(c.arguments) + " --dpi " + std::to_string(c.dpi), "p.png");
    EXPECT_EQ(Differing(printed, plain), 0);
    const long perMetre = std::lround(c.dpi / 0.0254);
    EXPECT_EQ(PngResolution(box.Path("p.png")), (Resolution{perMetre, perMetre, 1}));
  }
  ASSERT_EQ(Batch(box, "render --group p4 --dpi 254 --svg p.svg").status, 0);
  EXPECT_NE(box.Read("p.svg").find("width=\"51.3mm\" height=\"41.7mm\" viewBox=\"0 0 513 417\""),
            std::string::npos);
}

// --no-grid draws what settings without the grid draw, in every output.
TEST(Print, NoGridLeavesTheGridOut) {
  Sandbox box;
  std::string config = box.Read("system/tilmap.cfg");
  const size_t grid = config.find('\n', config.find("[start with grid")) + 1;
  config[grid] = '0';
  box.Write("nogrid.cfg", config);
  for (const std::string arguments : {"render --group p4 --png p.png --svg p.svg --ps p.ps",
                                      "render --group p6mm --scale 2 --fill --png p.png",
                                      "sheet --png p.png", "sheet --scale 2 --png p.png"}) {
    SCOPED_TRACE(arguments);
    ASSERT_EQ(Batch(box, arguments + " --no-grid").status, 0);
    const Picture png = Load(box, "p.png");
    const std::string svg = box.Read("p.svg");
    const std::string ps = box.Read("p.ps");
    ASSERT_EQ(Batch(box, arguments + " --config nogrid.cfg").status, 0);
    EXPECT_EQ(Differing(png, Load(box, "p.png")), 0);
    EXPECT_TRUE(svg == box.Read("p.svg"));
    EXPECT_TRUE(ps == box.Read("p.ps"));
  }
}

// Lattices and motifs out of all proportion to a picture: each ends within
// the leash, drawn, or refused with one line naming what it would need.
TEST(Bounds, EveryPictureEndsDrawnOrRefusedInOneLine) {
  struct Case {
    const char* lattice;  // of p1; empty: the shipped one
    bool hugeMotif;       // the motif factor 32767
    const char* options;
    const char* said;  // the start of the one line; empty: drawn without a word
  };
  const Case cases[] = {
      {"1.8 1.6 179.9", false, "--fill --png p.png", ""},
      {"1.8 1.6 179.9999", false, "--fill --png p.png", "p1: too many cells"},
      {"1.8 1.6 179.9999", false, "--fill --svg p.svg", "p1: too many cells"},
      {"1.8 1e-6 75", false, "--fill --png p.png", "p1: too many cells"},
      {"1e-20 1e-20 75", false, "--fill --png p.png", "p1: too many cells"},
      {"1e30 1e30 75", false, "--fill --png p.png", ""},
      {"1e30 1e30 75", false, "--fill --svg p.svg", ""},
      {"1.8 1e-6 75", false, "--tile --png p.png", "p1: "},
      {"1.8 1e-9 75", false, "--tile --png p.png", "p1: "},
      {"", true, "--fill --png p.png", "p1: too many cells"},
      {"", true, "--tile --png p.png", "p1: too many cells"},
  };
  Sandbox box;
  std::string config = box.Read("system/tilmap.cfg");
  const size_t factor = config.find('\n', config.find("[motif factor]")) + 1;
  box.Write("huge.cfg", config.replace(factor, 1, "32767"));
  for (const Case& c : cases) {
    const std::string lattice = *c.lattice == '\0' ? "1.8 1.6 75" : c.lattice;
    SCOPED_TRACE(lattice + (c.hugeMotif ? ", motif factor 32767, " : ", ") + c.options);
    box.Write("odd.dat", WithLattice(box.Read("system/tilmap.dat"), "*p1*", lattice));
    const RunResult run =
        RunGuarded(box, std::string("render --group p1 --database odd.dat ") +
                            (c.hugeMotif ? "--config huge.cfg " : "") + c.options);
    if (*c.said == '\0') {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(run.output, "");
    } else {
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_EQ(run.output.rfind(std::string("ornamenta: ") + c.said, 0), 0u) << run.output;
      EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
  }
}

}  // namespace
