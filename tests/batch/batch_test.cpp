// The batch commands against the interactive program: a rendered window must
// be the window the user sees after selecting the group, a rendered page the
// page "Col" or "B/W" writes, and the database check must name real faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/state.h"
#include "scenario.h"
#include "screens.h"

namespace {

constexpr int WindowLeft = 116;
constexpr int WindowTop = 34;
constexpr int WindowWidth = 513;
constexpr int WindowHeight = 417;

RunResult Batch(const Sandbox& box, const std::string& arguments) {
  return RunCommand("cd '" + box.dir + "' && '" + std::string(ORN_BINARY) + "' " + arguments +
                    " 2>&1");
}

// The click on a group's name in the list, as a hand holds it.
std::string SelectGroup(int group) {
  const int y = 22 * group + 88;
  return Click(30, y) + "wait 3000\n";
}

int GroupNumber(const std::string& symbol) {
  for (int g = 1; g <= GroupCount; ++g) {
    if (symbol == GroupNames[g]) {
      return g;
    }
  }
  return 0;
}

// The pattern window of a 640 x 480 shot, as RGB.
std::vector<uint32_t> WindowOfShot(const std::string& path) {
  int width = 0;
  int height = 0;
  const std::vector<uint32_t> screen = LoadPng(path, width, height);
  std::vector<uint32_t> window;
  if (width != 640 || height != 480) {
    return window;
  }
  for (int y = 0; y < WindowHeight; ++y) {
    for (int x = 0; x < WindowWidth; ++x) {
      window.push_back(screen[(WindowTop + y) * width + WindowLeft + x]);
    }
  }
  return window;
}

TEST(Render, PngIsTheWindowTheUserSeesAfterSelectingTheGroup) {
  // p6mm has the most operations, cm and c2mm carry centring translations.
  const std::vector<std::string> symbols = {"p1", "cm", "c2mm", "p4gm", "p6mm"};
  Sandbox box;
  std::string script = "wait 3000\n";
  for (const std::string& symbol : symbols) {
    script += SelectGroup(GroupNumber(symbol)) + "shot " + box.Path(symbol + ".png") + "\n";
  }
  ASSERT_EQ(RunScript(box, script).status, 0);
  for (const std::string& symbol : symbols) {
    SCOPED_TRACE(symbol);
    const RunResult run = Batch(box, "render --group " + symbol + " --png out-" + symbol + ".png");
    ASSERT_EQ(run.status, 0) << run.output;
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> rendered =
        LoadPng(box.Path("out-" + symbol + ".png"), width, height);
    EXPECT_EQ(width, WindowWidth);
    EXPECT_EQ(height, WindowHeight);
    EXPECT_TRUE(rendered == WindowOfShot(box.Path(symbol + ".png")));
  }
}

TEST(Render, PsIsThePageTheExportButtonsWrite) {
  Sandbox box;
  const std::string script = "wait 3000\n" + SelectGroup(GroupNumber("p4gm")) + Click(80, 45) +
                             "wait 600\ntype abc\nkey enter\nwait 3000\n" + Click(30, 45) +
                             "wait 600\ntype grey\nkey enter\nwait 3000\n";
  ASSERT_EQ(RunScript(box, script).status, 0);
  ASSERT_TRUE(box.Exists("PS/ABC.PS"));
  ASSERT_TRUE(box.Exists("PS/GREY.PS"));

  RunResult run = Batch(box, "render --group p4gm --ps colour.ps");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(box.Read("colour.ps") == box.Read("PS/ABC.PS"));
  run = Batch(box, "render --group p4gm --ps grey.ps --grey --png grey.png");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(box.Read("grey.ps") == box.Read("PS/GREY.PS"));
  EXPECT_TRUE(box.Exists("grey.png"));
}

// The shipped database with the lines of one entry replaced.
std::string WithEntry(const std::string& database, const std::string& key,
                      const std::string& entry) {
  const size_t keyLine = database.find(key);
  const size_t start = database.find('\n', keyLine) + 1;
  const size_t end = database.find("\r\n\r\n", start);
  return database.substr(0, start) + entry + database.substr(end);
}

// A configuration, a database and a motif named on the command line give the
// window and the page of the program started with them as its own files: no
// grid, other factors, cells and paper, a contact line that needs escaping, a
// smaller lattice for p3.
TEST(Render, NamedFilesGiveWhatTheProgramShowsWithThem) {
  const std::string config =
      "[start motif]\r\nstar.mtf\r\n[start with grid 0-no 1-yes]\r\n0\r\n[grid factor]\r\n24\r\n"
      "[motif factor]\r\n2\r\n[left]\r\n-1\r\n[right]\r\n6\r\n[top]\r\n0\r\n[bottom]\r\n7\r\n"
      "[paper color 0-15]\r\n14\r\n[contact email]\r\nme(at)host\r\n"
      "[contact homepage]\r\nhost\\me\r\n";
  const std::string motif =
      "    0    0    1\r\n   10    3    4\r\n   -5   20   13\r\n   30   -8    2\r\n"
      "   45   45    0\r\n   99   60   12\r\n";
  Sandbox box;
  const std::string shipped = box.Read("system/tilmap.cfg");
  const std::string shippedDatabase = box.Read("system/tilmap.dat");
  const std::string database =
      WithEntry(shippedDatabase, "*p3*", "1.4 1.4 60\r\n3\r\nx,y,\r\n-x+y,-x,\r\n-y,x-y,");
  ASSERT_NE(database, shippedDatabase);
  box.Write("system/tilmap.cfg", config);
  box.Write("system/tilmap.dat", database);
  box.Write("MOTIF/star.mtf", motif);
  const std::string script = "wait 3000\n" + SelectGroup(GroupNumber("c2mm")) + "shot c2mm.png\n" +
                             SelectGroup(GroupNumber("p3")) + "shot p3.png\n" + Click(80, 45) +
                             "wait 600\ntype p3\nkey enter\nwait 3000\n";
  ASSERT_EQ(RunScript(box, script).status, 0);
  ASSERT_TRUE(box.Exists("PS/P3.PS"));

  // The batch runs see the named files only.
  box.Write("system/tilmap.cfg", shipped);
  box.Write("system/tilmap.dat", shippedDatabase);
  box.Write("other/my.cfg", config);
  box.Write("other/my.dat", database);
  box.Write("other/star.mtf", motif);
  ASSERT_EQ(RunCommand("rm '" + box.Path("MOTIF/star.mtf") + "'").status, 0);
  for (const std::string symbol : {"c2mm", "p3"}) {
    SCOPED_TRACE(symbol);
    const RunResult run = Batch(
        box, "render --group " + std::string(symbol) +
                 " --config other/my.cfg --database other/my.dat --motif other/star.mtf --png " +
                 symbol + ".out.png --ps " + symbol + ".ps");
    ASSERT_EQ(run.status, 0) << run.output;
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> window =
        LoadPng(box.Path(std::string(symbol) + ".out.png"), width, height);
    EXPECT_TRUE(window == WindowOfShot(box.Path(std::string(symbol) + ".png")));
  }
  EXPECT_TRUE(box.Read("p3.ps") == box.Read("PS/P3.PS"));
}

TEST(Render, OtherFilesAreReadAsNamed) {
  Sandbox box;
  // One red dot at the corner of every cell, on a blue paper from another
  // configuration, under p1: the window's corner is the corner of cell (0, 0).
  box.Write("one.mtf", "    0    0    4\r\n");
  std::string config = box.Read("system/tilmap.cfg");
  const size_t paper = config.find("[paper color");
  ASSERT_NE(paper, std::string::npos);
  const size_t value = config.find('\n', paper) + 1;
  config.replace(value, config.find('\r', value) - value, "1");
  box.Write("other.cfg", config);
  const RunResult run =
      Batch(box, "render --group p1 --config other.cfg --motif one.mtf --png one.png");
  ASSERT_EQ(run.status, 0) << run.output;
  int width = 0;
  int height = 0;
  const std::vector<uint32_t> rgb = LoadPng(box.Path("one.png"), width, height);
  ASSERT_EQ(rgb.size(), static_cast<size_t>(WindowWidth * WindowHeight));
  EXPECT_EQ(rgb[0], 0xAA0000u);
  EXPECT_EQ(rgb[WindowWidth * 200 + 250], 0x0000AAu);
  EXPECT_GT(std::count(rgb.begin(), rgb.end(), 0x0000AAu), WindowWidth * WindowHeight / 2);
}

TEST(Sheet, HoldsEveryGroupsWindowWithItsSymbol) {
  Sandbox box;
  const RunResult run = Batch(box, "sheet --png sheet.png");
  ASSERT_EQ(run.status, 0) << run.output;
  int width = 0;
  int height = 0;
  const std::vector<uint32_t> sheet = LoadPng(box.Path("sheet.png"), width, height);
  // Five columns and four rows of windows, each with a margin and a label band.
  ASSERT_EQ(width, 5 * (WindowWidth + 10) + 10);
  ASSERT_EQ(height, 4 * (WindowHeight + 14 + 10) + 10);
  for (const std::string symbol : {"p2", "p6mm"}) {
    SCOPED_TRACE(symbol);
    const int g = GroupNumber(symbol);
    ASSERT_EQ(Batch(box, "render --group " + std::string(symbol) + " --png one.png").status, 0);
    int w = 0;
    int h = 0;
    const std::vector<uint32_t> window = LoadPng(box.Path("one.png"), w, h);
    const int left = 10 + ((g - 1) % 5) * (WindowWidth + 10);
    const int top = 10 + ((g - 1) / 5) * (WindowHeight + 14 + 10);
    int differing = 0;
    for (int y = 0; y < WindowHeight; ++y) {
      for (int x = 0; x < WindowWidth; ++x) {
        differing += sheet[(top + y) * width + left + x] != window[y * WindowWidth + x];
      }
    }
    EXPECT_EQ(differing, 0);
    // The label band holds white glyph pixels on dark grey.
    int white = 0;
    for (int y = top + WindowHeight; y < top + WindowHeight + 14; ++y) {
      for (int x = left; x < left + WindowWidth; ++x) {
        white += sheet[y * width + x] == 0xFFFFFF;
      }
    }
    EXPECT_GT(white, 8);
  }
}

// Bit depth and colour type from a PNG's header.
std::pair<int, int> PngDepthAndType(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  unsigned char header[26] = {};
  const size_t got = file != nullptr ? std::fread(header, 1, sizeof header, file) : 0;
  if (file != nullptr) {
    std::fclose(file);
  }
  return got == sizeof header ? std::make_pair(int{header[24]}, int{header[25]})
                              : std::make_pair(0, 0);
}

TEST(BatchPictures, AreSixteenColourPalettePngs) {
  Sandbox box;
  ASSERT_EQ(Batch(box, "render --group p4gm --png one.png").status, 0);
  ASSERT_EQ(Batch(box, "sheet --png sheet.png").status, 0);
  for (const std::string name : {"one.png", "sheet.png"}) {
    SCOPED_TRACE(name);
    // Four bits a pixel, colour type 3 (palette).
    EXPECT_EQ(PngDepthAndType(box.Path(name)), std::make_pair(4, 3));
  }
}

TEST(CheckDatabase, PassesTheShippedFile) {
  Sandbox box;
  const RunResult run = Batch(box, "check-database");
  EXPECT_EQ(run.status, 0) << run.output;
  int right = 0;
  for (size_t at = run.output.find("right"); at != std::string::npos;
       at = run.output.find("right", at + 1)) {
    ++right;
  }
  EXPECT_EQ(right, GroupCount) << run.output;
}

std::string LineOf(const std::string& output, const std::string& symbol) {
  const size_t at = output.find("\n" + symbol + " ");
  if (at == std::string::npos) {
    return output.rfind(symbol + " ", 0) == 0 ? output.substr(0, output.find('\n')) : "";
  }
  return output.substr(at + 1, output.find('\n', at + 1) - at - 1);
}

TEST(CheckDatabase, NamesEachFaultOfABrokenFile) {
  Sandbox box;
  std::string database = box.Read("system/tilmap.dat");
  // p4mm's operations under the key of p4gm; a rhombic cell under cm whose
  // diagonal mirror the drawn lattice does not share; a rectangular cell under
  // p4, which a quarter turn distorts; p6 with one rotation left out.
  database = WithEntry(database, "*p4gm*",
                       "1.6 1.6 90\r\n8\r\nx,y,\r\n-x,-y,\r\ny,-x,\r\n-y,x,\r\n-x,y,\r\nx,-y,\r\n"
                       "-y,-x,\r\ny,x,");
  database = WithEntry(database, "*cm*", "1.6 1.6 75\r\n2\r\nx,y,\r\ny,x,");
  database = WithEntry(database, "*p4*", "1.6 1.2 90\r\n4\r\nx,y,\r\n-x,-y,\r\ny,-x,\r\n-y,x,");
  database = WithEntry(database, "*p6*",
                       "1.8 1.8 60\r\n5\r\nx,y,\r\n-x,-y,\r\n-x+y,-x,\r\n-y,x-y,\r\nx-y,x,");
  box.Write("broken.dat", database);

  const RunResult run = Batch(box, "check-database broken.dat");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(LineOf(run.output, "p4gm").find("form p4mm"), std::string::npos) << run.output;
  EXPECT_NE(LineOf(run.output, "cm").find("does not map the lattice onto itself"),
            std::string::npos)
      << run.output;
  EXPECT_NE(LineOf(run.output, "p4").find("distorts the motif"), std::string::npos) << run.output;
  EXPECT_NE(LineOf(run.output, "p6").find("not closed"), std::string::npos) << run.output;
  EXPECT_NE(LineOf(run.output, "p6mm").find("right"), std::string::npos) << run.output;
}

struct BadCall {
  const char* arguments;
  int status;
  const char* named;  // what the one line of complaint must name
};

// The run ended with the call's status and one line of complaint naming what it must.
void ExpectComplaint(const RunResult& run, const BadCall& call) {
  EXPECT_EQ(run.status, call.status) << run.output;
  EXPECT_NE(run.output.find(call.named), std::string::npos) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

TEST(BatchArguments, BadCallsSayWhatIsWrongAndWriteNothing) {
  const BadCall calls[] = {
      {"render --png out.png", 2, "--group"},
      {"render --group p5 --png out.png", 2, "p5"},
      {"render --group p4", 2, "--png"},
      {"render --group p4 --png out.png --colour", 2, "--colour"},
      {"render --group p4 --png", 2, "--png"},
      {"sheet --group p4 --png out.png", 2, "--group"},
      {"sheet", 2, "--png"},
      {"check-database a.dat b.dat", 2, "b.dat"},
      {"render --group p4 --config none.cfg --png out.png", 1, "none.cfg"},
      {"render --group p4 --database none.dat --png out.png", 1, "none.dat"},
      {"render --group p4 --motif none.mtf --png out.png", 1, "none.mtf"},
      {"sheet --motif none.mtf --png out.png", 1, "none.mtf"},
      {"check-database none.dat", 1, "none.dat"},
      {"render --group p4 --png nodir/out.png", 1, "nodir/out.png"},
      {"render --group p4 --ps nodir/out.ps", 1, "nodir/out.ps"},
      {"render --group p4 --png out.png --ps nodir/out.ps", 1, "nodir/out.ps"},
      // A second value would silently win over the first.
      {"render --group p1 --group p6mm --png out.png", 2, "--group is given twice"},
      {"render --group p4 --grey --ps out.ps --grey", 2, "--grey is given twice"},
      {"sheet --png out.png --config system/tilmap.cfg --config x.cfg", 2, "--config"},
      {"render --group p4 --png out.png --ps ./out.png", 2, "same file"},
      {"render --group p4 --png out.png --ps dir/../out.png", 2, "same file"},
      // An output must not overwrite what the command reads, named as given,
      // in other words or by default.
      {"render --group p4 --png system/tilmap.cfg", 2, "configuration system/tilmap.cfg"},
      {"render --group p4 --ps SYSTEM/TILMAP.DAT", 2, "group database"},
      {"render --group p4 --database MOTIF/leaf.mtf --ps motif/../MOTIF/leaf.mtf", 2,
       "group database"},
      {"render --group p4 --motif MOTIF/leaf.mtf --png ./MOTIF/leaf.mtf", 2, "motif"},
      {"sheet --png MOTIF/random.mtf", 2, "start motif"},
      {"render --group p4 --config new.cfg --png new.cfg", 2, "configuration new.cfg"},
      // Pictures for use: a scale, a size or a combination out of range, an
      // output that fails, a tile that no picture can hold.
      {"render --group p4 --scale 0 --png out.png", 2, "--scale takes a whole number from 1 to 64"},
      {"render --group p4 --scale 65 --png out.png", 2, "not \"65\""},
      {"render --group p4 --scale 2x --png out.png", 2, "--scale"},
      {"sheet --scale 7 --png out.png", 2, "largest scale for a sheet is 6"},
      {"render --group p4 --size 0x0 --png out.png", 2, "--size takes WIDTHxHEIGHT"},
      {"render --group p4 --size 20000x10 --png out.png", 2, "not \"20000x10\""},
      {"render --group p4 --size 300 --png out.png", 2, "--size"},
      {"render --group p4 --scale 40 --png out.png", 2, "give --size"},
      {"render --group p4 --tile --ps out.ps", 2, "--tile cannot go with --ps"},
      {"render --group p4 --fill --png out.png --ps out.ps", 2, "--fill cannot go with --ps"},
      {"render --group p4 --size 600x600 --svg out.svg --ps out.ps", 2, "--size cannot go"},
      {"render --group p4 --png out.png --svg ./out.png", 2, "same file"},
      {"render --group p4 --svg system/tilmap.dat", 2, "group database"},
      {"render --group p4 --svg nodir/out.svg", 1, "nodir/out.svg"},
      {"render --group p4 --scale 3 --png nodir/out.png --svg out.svg", 1, "nodir/out.png"},
      {"render --group p4 --tile --png out.png --svg nodir/out.svg", 1, "nodir/out.svg"},
      {"render --group p4 --dpi 0 --png out.png", 2, "--dpi takes a whole number from 1 to 10000"},
      {"sheet --dpi 10001 --png out.png", 2, "--dpi takes a whole number"},
      {"render --group p4 --dpi 3e2 --png out.png", 2, "--dpi takes a whole number"},
      // The shipped 75-degree lattice needs a tile taller than any picture at this scale.
      {"render --group p1 --tile --scale 64 --png out.png", 1, "no rectangle of whole pixels"},
  };
  Sandbox shipped;
  for (const BadCall& call : calls) {
    SCOPED_TRACE(call.arguments);
    Sandbox box;
    const RunResult run = Batch(box, call.arguments);
    ExpectComplaint(run, call);
    EXPECT_FALSE(box.Exists("out.png"));
    EXPECT_FALSE(box.Exists("out.ps"));
    EXPECT_EQ(RunCommand("ls -A '" + box.dir + "' | wc -l").output, "3\n");
    for (const char* input :
         {"system/tilmap.cfg", "system/tilmap.dat", "MOTIF/random.mtf", "MOTIF/leaf.mtf"}) {
      EXPECT_TRUE(box.Read(input) == shipped.Read(input)) << input;
    }
  }
}

// Other names of an input: a hard link and a symbolic link are the same file.
TEST(BatchArguments, AnOutputThatIsAnotherNameOfAnInputIsRefused) {
  const BadCall calls[] = {
      {"render --group p4 --png hard.cfg", 2, "configuration"},
      {"render --group p4 --ps soft.dat", 2, "group database"},
      {"render --group p4 --png out.png --ps hard.png", 2, "same file"},
  };
  for (const BadCall& call : calls) {
    SCOPED_TRACE(call.arguments);
    Sandbox box;
    box.Write("out.png", "old");
    ASSERT_EQ(RunCommand("cd '" + box.dir + "' && ln system/tilmap.cfg hard.cfg && " +
                         "ln -s system/tilmap.dat soft.dat && ln out.png hard.png")
                  .status,
              0);
    const RunResult run = Batch(box, call.arguments);
    ExpectComplaint(run, call);
    EXPECT_EQ(box.Read("out.png"), "old");
    EXPECT_FALSE(box.Exists("out.ps"));
  }
}

// Inputs without end, or no file at all, are refused before they are read:
// the command ends at once, in bounded memory, with one line naming the file.
TEST(BatchArguments, EndlessAndSpecialInputsAreRefusedAtOnce) {
  const BadCall calls[] = {
      {"render --group p4 --motif /dev/zero --png out.png", 1, "/dev/zero (not a regular file)"},
      {"render --group p4 --motif pipe --png out.png", 1, "motif pipe (not a regular file)"},
      {"render --group p4 --motif huge.mtf --png out.png", 1, "huge.mtf (larger than 16 MB)"},
      {"render --group p4 --motif MOTIF --png out.png", 1, "MOTIF (not a regular file)"},
      {"render --group p4 --config /dev/zero --png out.png", 1, "configuration /dev/zero"},
      {"render --group p4 --config pipe --png out.png", 1, "configuration pipe"},
      {"render --group p4 --database pipe --ps out.ps", 1, "group database pipe"},
      {"render --group p4 --config zero.cfg --png out.png", 1, "start motif MOTIF/zero.mtf"},
      {"sheet --config pipe.cfg --png out.png", 1, "start motif MOTIF/pipe.mtf"},
      {"check-database /dev/zero", 1, "/dev/zero (not a regular file)"},
      {"check-database pipe", 1, "pipe (not a regular file)"},
      {"check-database huge.mtf", 1, "huge.mtf (larger than 16 MB)"},
  };
  for (const BadCall& call : calls) {
    SCOPED_TRACE(call.arguments);
    Sandbox box;
    std::string config = box.Read("system/tilmap.cfg");
    const size_t name = config.find("random.mtf");
    ASSERT_NE(name, std::string::npos);
    box.Write("zero.cfg", std::string(config).replace(name, 10, "zero.mtf"));
    box.Write("pipe.cfg", config.replace(name, 10, "pipe.mtf"));
    ASSERT_EQ(RunCommand("cd '" + box.dir + "' && mkfifo pipe MOTIF/pipe.mtf && " +
                         "ln -s /dev/zero MOTIF/zero.mtf && truncate -s 17M huge.mtf")
                  .status,
              0);
    const RunResult run = RunGuarded(box, call.arguments);
    ExpectComplaint(run, call);
    EXPECT_FALSE(box.Exists("out.png"));
    EXPECT_FALSE(box.Exists("out.ps"));
  }
}

// Outputs that fail late: after a temporary has been written under a directory
// the program finds whatever its case, or when a rename fails, also after the
// first output has taken its place. Whatever was written is gone again, the
// directory "dir" is as empty as before, and keep.png, there before, is as it
// was.
TEST(BatchArguments, AFailedOutputLeavesNoFileBehindAndOlderFilesAsTheyWere) {
  const BadCall calls[] = {
      {"render --group p4 --ps DIR/out.ps", 1, "DIR/out.ps"},
      {"render --group p4 --png DIR/out.png", 1, "DIR/out.png"},
      {"sheet --png DIR/out.png", 1, "DIR/out.png"},
      {"render --group p4 --png out.png --ps dir", 1, "dir"},
      {"render --group p1 --png keep.png --ps dir", 1, "dir"},
      {"render --group p1 --png keep.png --ps DIR/out.ps", 1, "DIR/out.ps"},
      {"render --group p1 --scale 2 --fill --png keep.png --svg DIR/out.svg", 1, "DIR/out.svg"},
      {"render --group p4 --tile --svg keep.png --png DIR/out.png", 1, "DIR/out.png"},
  };
  for (const BadCall& call : calls) {
    SCOPED_TRACE(call.arguments);
    Sandbox box;
    ASSERT_EQ(RunCommand("mkdir '" + box.Path("dir") + "'").status, 0);
    box.Write("keep.png", "older picture");
    const RunResult run = Batch(box, call.arguments);
    ExpectComplaint(run, call);
    EXPECT_EQ(box.Read("keep.png"), "older picture");
    EXPECT_EQ(RunCommand("ls -A '" + box.dir + "'").output, "MOTIF\nPS\ndir\nkeep.png\nsystem\n");
    EXPECT_EQ(RunCommand("ls -A '" + box.Path("dir") + "'").output, "");
  }
}

TEST(BatchArguments, AStartMotifThatIsMissingIsAFileError) {
  Sandbox box;
  RunCommand("rm '" + box.Path("MOTIF/random.mtf") + "'");
  const RunResult run = Batch(box, "render --group p4 --png out.png");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("random.mtf"), std::string::npos) << run.output;
  EXPECT_FALSE(box.Exists("out.png"));
}

}  // namespace
