// The symmetry elements of the batch commands: the lines drawn by --elements
// must be lines the pattern itself is symmetric about, the sheet must show
// the same elements, and check-database must say what each entry forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "scenario.h"
#include "screens.h"

namespace {

constexpr uint32_t Paper = 0xFFFFFF;  // white paper: the elements are black
constexpr uint32_t ElementColour = 0x000000;

// Grid factor 40 puts the lines of the shipped pm, p2gg and p3m1 on whole
// pixels; no grid, a motif of one pixel per dot a little apart, and cells
// over the whole window.
const char SymmetryConfig[] =
    "[start motif]\r\nsym.mtf\r\n[start with grid 0-no 1-yes]\r\n0\r\n[grid factor]\r\n40\r\n"
    "[motif factor]\r\n1\r\n[left]\r\n-3\r\n[right]\r\n15\r\n[top]\r\n-3\r\n[bottom]\r\n15\r\n"
    "[paper color 0-15]\r\n15\r\n";
// Sixteen dots in no symmetric arrangement, in colours other than black and
// white.
const char SymmetryMotif[] =
    "    3    7    1\r\n   15    2    2\r\n   22   31    4\r\n   40   12    5\r\n"
    "    9   45    6\r\n   57   20    9\r\n   33   60   10\r\n   70   41   11\r\n"
    "   48   77   12\r\n   85    9   13\r\n   18   88   14\r\n   63   66    3\r\n"
    "   91   55    2\r\n   76   93    1\r\n   27   49    7\r\n   52    4    8\r\n";

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
};

Picture Load(const Sandbox& box, const std::string& name) {
  Picture picture;
  picture.rgb = LoadPng(box.Path(name), picture.width, picture.height);
  return picture;
}

// A line of the picture along one of its axes: a column (vertical) or a row.
struct DrawnLine {
  int at;
  bool solid;  // a mirror; else dashed, a glide
};

// The lines drawn along the axis: width (3 at scale 1) neighbouring columns
// (or rows) that are almost wholly element colour make a mirror, as many that
// are so in part, as dashes are, a glide; at is the middle one, or the first
// of a wider line.
std::vector<DrawnLine> FindDrawnLines(const Picture& picture, bool vertical, int width = 3) {
  const int count = vertical ? picture.width : picture.height;
  const int length = vertical ? picture.height : picture.width;
  std::vector<int> kind(count, 0);  // 2 solid, 1 dashed, 0 neither
  for (int n = 0; n < count; ++n) {
    int coloured = 0;
    for (int k = 0; k < length; ++k) {
      coloured += (vertical ? picture.At(n, k) : picture.At(k, n)) == ElementColour;
    }
    kind[n] = coloured >= length * 85 / 100 ? 2 : (coloured >= length * 40 / 100 ? 1 : 0);
  }
  std::vector<DrawnLine> lines;
  for (int n = 0; n < count;) {
    int end = n;
    while (end < count && kind[end] == kind[n]) {
      ++end;
    }
    if (kind[n] != 0 && end - n == width) {
      lines.push_back(DrawnLine{width == 3 ? n + 1 : n, kind[n] == 2});
    }
    n = end;
  }
  return lines;
}

// How far the picture is from being its own image under the reflection in
// the line followed by the shift along it: the share of differing pixel
// pairs among the pairs that hold some pattern.
double Mismatch(const Picture& picture, bool vertical, int line, int shift) {
  long pairs = 0;
  long differing = 0;
  const int across = vertical ? picture.width : picture.height;
  const int along = vertical ? picture.height : picture.width;
  for (int d = 1; line - d >= 0 && line + d < across; ++d) {
    for (int k = 0; k < along && k + shift < along; ++k) {
      const uint32_t a = vertical ? picture.At(line - d, k) : picture.At(k, line - d);
      const uint32_t b =
          vertical ? picture.At(line + d, k + shift) : picture.At(k + shift, line + d);
      if (a != Paper || b != Paper) {
        ++pairs;
        differing += a != b;
      }
    }
  }
  return pairs == 0 ? 1.0 : static_cast<double>(differing) / pairs;
}

struct SymmetryCase {
  const char* symbol;
  int verticalMirrors;  // at least as many drawn, for the shipped lattice
  int verticalGlides;
  int horizontalGlides;
  int verticalGlideShift;  // pixels of the glide along a drawn column, when whole
  int horizontalGlideShift;
};

// The pattern without elements is symmetric about every mirror that --elements
// draws along a column or a row, and a glide's reflection followed by its
// shift maps it onto itself, up to pixels where two dots meet or a position
// rounds half way. A line a few pixels off is no symmetry of the pattern.
TEST(RenderElements, LinesLieOnThePatternsOwnMirrorsAndGlides) {
  // pm: mirrors every half cell of 56 pixels; p2gg on a cell of 72 x 56
  // pixels: glides at the quarters, gliding half a cell; p3m1 on a 72 pixel
  // hexagonal cell: mirrors upright every 36 pixels, glides between them.
  const SymmetryCase cases[] = {
      {"pm", 10, 0, 0, 0, 0},
      {"p2gg", 0, 10, 10, 28, 36},
      {"p3m1", 10, 10, 0, 0, 0},
  };
  Sandbox box;
  box.Write("sym.cfg", SymmetryConfig);
  box.Write("sym.mtf", SymmetryMotif);
  for (const SymmetryCase& c : cases) {
    SCOPED_TRACE(c.symbol);
    const std::string common =
        "render --config sym.cfg --motif sym.mtf --group " + std::string(c.symbol);
    ASSERT_EQ(RunGuarded(box, common + " --png plain.png").status, 0);
    const RunResult run = RunGuarded(box, common + " --elements --png elements.png");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const Picture plain = Load(box, "plain.png");
    const Picture elements = Load(box, "elements.png");
    ASSERT_EQ(elements.width, 513);
    for (const bool vertical : {true, false}) {
      int mirrors = 0;
      int glides = 0;
      for (const DrawnLine& line : FindDrawnLines(elements, vertical)) {
        SCOPED_TRACE((vertical ? "column " : "row ") + std::to_string(line.at));
        const int shift = vertical ? c.verticalGlideShift : c.horizontalGlideShift;
        (line.solid ? mirrors : glides) += 1;
        if (line.solid || shift > 0) {
          EXPECT_LT(Mismatch(plain, vertical, line.at, line.solid ? 0 : shift), 0.03);
          EXPECT_GT(Mismatch(plain, vertical, line.at + 5, line.solid ? 0 : shift), 0.3);
        }
      }
      EXPECT_GE(mirrors, vertical ? c.verticalMirrors : 0);
      EXPECT_GE(glides, vertical ? c.verticalGlides : c.horizontalGlides);
      if (!vertical) {
        EXPECT_EQ(mirrors, 0);
      }
    }
  }
}

// At scale N a line of scale 1 covers the blocks of its pixels there: its
// 3 N columns start at N times the first of its 3 columns, in the PNG and in
// the SVG as a real reader draws it.
TEST(RenderElements, LinesAtAScaleCoverTheBlocksOfTheirPixels) {
  Sandbox box;
  box.Write("sym.cfg", SymmetryConfig);
  box.Write("sym.mtf", SymmetryMotif);
  for (const std::string symbol : {"pm", "p2gg"}) {
    const std::string common =
        "render --config sym.cfg --motif sym.mtf --elements --group " + symbol;
    ASSERT_EQ(RunGuarded(box, common + " --png one.png").status, 0);
    const Picture one = Load(box, "one.png");
    for (const int scale : {2, 3}) {
      SCOPED_TRACE(symbol + " at scale " + std::to_string(scale));
      const RunResult run = RunGuarded(
          box, common + " --scale " + std::to_string(scale) + " --png big.png --svg big.svg");
      ASSERT_EQ(run.status, 0) << run.output;
      ASSERT_EQ(RunCommand("cd '" + box.dir + "' && rsvg-convert big.svg -o drawn.png").status, 0);
      for (const std::string name : {"big.png", "drawn.png"}) {
        SCOPED_TRACE(name);
        const Picture big = Load(box, name);
        for (const bool vertical : {true, false}) {
          const std::vector<DrawnLine> small = FindDrawnLines(one, vertical);
          const std::vector<DrawnLine> lines = FindDrawnLines(big, vertical, 3 * scale);
          ASSERT_EQ(lines.size(), small.size());
          for (size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].at, scale * (small[k].at - 1));
            EXPECT_EQ(lines[k].solid, small[k].solid);
          }
        }
      }
    }
  }
}

TEST(RenderElements, AnEntryThatFormsNoGroupDrawsNoneAndSaysWhy) {
  Sandbox box;
  // Half of a p4, before the shipped entries: the first key found counts.
  box.Write("half.dat",
            GroupEntryText("p4", "1.6 1.6 90", {"x,y,", "y,-x,"}) + box.Read("system/tilmap.dat"));
  ASSERT_EQ(RunGuarded(box, "render --group p4 --database half.dat --png plain.png").status, 0);
  const RunResult run =
      RunGuarded(box, "render --group p4 --database half.dat --elements --png elements.png");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("p4: no symmetry elements drawn"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("not closed"), std::string::npos) << run.output;
  EXPECT_TRUE(Load(box, "plain.png").rgb == Load(box, "elements.png").rgb);
}

// Cells so small that more than 10000 of them reach the window: no
// elements, and one line that says why, for the window, a picture and an SVG.
TEST(RenderElements, TooManyCellsDrawNoneAndSayWhy) {
  Sandbox box;
  std::string config = SettingsWithRange(-100, 300);
  const size_t factor = config.find("30\r\n");
  box.Write("small.cfg", config.replace(factor, 2, "2"));
  for (const std::string outputs :
       {"--png window.png", "--scale 2 --png picture.png", "--svg picture.svg"}) {
    SCOPED_TRACE(outputs);
    const RunResult run =
        RunGuarded(box, "render --group p4 --config small.cfg --elements " + outputs);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("ornamenta: p4: no symmetry elements drawn, ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(" cells reach the picture, more than the 10000 "), std::string::npos)
        << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
}

TEST(SheetElements, HoldsEveryGroupsWindowWithItsElements) {
  Sandbox box;
  ASSERT_EQ(RunGuarded(box, "sheet --elements --png sheet.png").status, 0);
  const Picture sheet = Load(box, "sheet.png");
  for (const std::string symbol : {"p4gm", "p3m1"}) {
    SCOPED_TRACE(symbol);
    const int g = symbol == "p4gm" ? 12 : 14;
    ASSERT_EQ(RunGuarded(box, "render --group " + symbol + " --png plain.png").status, 0);
    ASSERT_EQ(RunGuarded(box, "render --group " + symbol + " --elements --png one.png").status, 0);
    const Picture one = Load(box, "one.png");
    const Picture plain = Load(box, "plain.png");
    EXPECT_FALSE(one.rgb == plain.rgb);
    const int left = 10 + ((g - 1) % 5) * (513 + 10);
    const int top = 10 + ((g - 1) / 5) * (417 + 14 + 10);
    int differing = 0;
    for (int y = 0; y < one.height; ++y) {
      for (int x = 0; x < one.width; ++x) {
        differing += sheet.At(left + x, top + y) != one.At(x, y);
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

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
            "      p 2 m g (short pmg), orbifold 22*, rectangular lattice, point group of order 4\n"
            "      rotation centres: order 2 at (0, 0), (1/2, 0), (0, 1/2), (1/2, 1/2)\n"
            "      mirror lines: x = 1/4, x = 3/4\n"
            "      glide lines: y = 0 glide (1/2, 0), y = 1/2 glide (1/2, 0)\n"
            "      operation 1 (x,y,): identity\n"
            "      operation 2 (-x,-y,): rotation by 180 degrees about (0, 0)\n"
            "      operation 3 (-x+1/2,y,): reflection in x = 1/4\n"
            "      operation 4 (x+1/2,-y,): glide reflection along y = 0, glide (1/2, 0)");

  // p4mm's operations under the key of p4gm, p6 with one rotation left out,
  // and pm with its mirror twice.
  std::string database = box.Read("system/tilmap.dat");
  const std::string p4mm =
      GroupEntryText("p4gm", "1.6 1.6 90",
                     {"x,y,", "-x,-y,", "y,-x,", "-y,x,", "-x,y,", "x,-y,", "-y,-x,", "y,x,"});
  const std::string p6 =
      GroupEntryText("p6", "1.8 1.8 60", {"x,y,", "-x,-y,", "-x+y,-x,", "-y,x-y,", "x-y,x,"});
  const std::string pm = GroupEntryText("pm", "1.4 1.8 90", {"x,y,", "-x,y,", "-x,y,"});
  box.Write("broken.dat", p4mm + p6 + pm + database);
  run = RunGuarded(box, "check-database broken.dat");
  EXPECT_EQ(run.status, 1);
  const std::string p4gm = SectionOf(run.output, "p4gm");
  EXPECT_NE(p4gm.find("the operations form p4mm, not p4gm"), std::string::npos) << p4gm;
  EXPECT_NE(p4gm.find("\n      p 4 m m (short p4m), orbifold *442, square lattice"),
            std::string::npos)
      << p4gm;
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
  EXPECT_EQ(SectionOf(run.output, "pm"),
            "pm    a=1.4 b=1.8 gamma=90, 3 operations: WRONG; operation 3 (-x,y,) repeats "
            "operation 2 (-x,y,) modulo whole cells\n"
            "      p 1 m 1 (short pm), orbifold **, rectangular lattice, point group of order 2\n"
            "      rotation centres: none\n"
            "      mirror lines: x = 0, x = 1/2\n"
            "      glide lines: none\n"
            "      operation 1 (x,y,): identity\n"
            "      operation 2 (-x,y,): reflection in x = 0\n"
            "      operation 3 (-x,y,): reflection in x = 0");
}

}  // namespace
