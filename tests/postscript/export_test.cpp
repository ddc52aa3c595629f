// The pattern page for a known state: its lines, the samples read back from
// the screen, the progress line, and what happens when the file cannot be
// written (an older page left as it was, false returned, the reason shown in
// a message box).
#include "postscript/export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/state.h"
#include "file_limit.h"
#include "mouse/mouse.h"
#include "mousedriver.h"
#include "page_support.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "scenario.h"
#include "screens.h"
#include "testhost.h"
#include "toolkit/messages.h"

namespace {

constexpr int Samples = 513 * 417;

// Every colour in the window, in diagonal bands; the corners get colours of
// their own so that the first and last samples are told apart.
int WindowColour(int x, int y) {
  if (x == PatternLeft && y == PatternTop) {
    return 9;
  }
  if (x == PatternRight && y == PatternBottom) {
    return 14;
  }
  return ((x - PatternLeft) / 3 + (y - PatternTop) / 2) % 16;
}

// A binary PPM (P6, maxval 255, comment lines allowed in the header) as
// width, height and RGB bytes.
bool ReadPpm(const std::string& path, int& width, int& height, std::string& rgb) {
  const std::string file = FileBytes(path);
  size_t pos = 0;
  std::vector<std::string> fields;
  while (fields.size() < 4 && pos < file.size()) {
    if (file[pos] == '#') {
      pos = file.find('\n', pos);
    } else if (std::isspace(static_cast<unsigned char>(file[pos]))) {
      ++pos;
    } else {
      size_t end = pos;
      while (end < file.size() && !std::isspace(static_cast<unsigned char>(file[end]))) {
        ++end;
      }
      fields.push_back(file.substr(pos, end - pos));
      pos = end;
    }
  }
  if (fields.size() < 4 || fields[0] != "P6" || fields[3] != "255") {
    return false;
  }
  width = std::stoi(fields[1]);
  height = std::stoi(fields[2]);
  rgb = file.substr(pos + 1);
  return rgb.size() == static_cast<size_t>(width) * height * 3;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// A headless screen with the window painted, a known state, and a scratch
// directory with a PS subdirectory as the current one.
class ExportTest : public InSandbox<Sandbox::Empty> {
 protected:
  void SetUp() override {
    ASSERT_EQ(mkdir("PS", 0777), 0);
    InstallTestHost();
    for (int y = PatternTop; y <= PatternBottom; ++y) {
      for (int x = PatternLeft; x <= PatternRight; ++x) {
        PutPixel(x, y, WindowColour(x, y));
      }
    }
    ResetProgramState();
    State.CurrentGroup = 16;
    State.MotifName = "STAR";
    State.ColourOutput = true;
    State.ContactEmail = "me@host.org";
    State.ContactHomepage = "host.org/me";
  }
  void TearDown() override {
    while (KeyPressed()) {
      ReadKey();
    }
  }
};

TEST_F(ExportTest, PageLinesForAKnownState) {
  ASSERT_TRUE(ExportPatternPage("ABC.PS"));
  const std::vector<std::string> lines = Lines(FileBytes("PS/ABC.PS"));
  const std::vector<std::string> expected = {
      "%!   Created By Quorvel's ORNAMENTA ",
      "%    ",
      "%%BoundingBox 0 0 598 840",
      "/rectangle",
      "{/width  exch def",
      " /col    exch def",
      " /y2     exch def",
      " /x2     exch def",
      " /y1     exch def",
      " /x1     exch def",
      "width setlinewidth col setgray newpath  x1 y1 moveto",
      "x2 y1 lineto x2 y2 lineto x1 y2 lineto x1 y1 lineto closepath stroke } def",
      "/Times-BoldItalic findfont 30.00 scalefont setfont",
      "gsave",
      "/printZip",
      "{0 0 moveto (ORNAMENTA) show} def",
      "100.000 760.000 translate",
      ".95 -.05 0",
      "{setgray printZip -2.000  0.500 translate} for",
      "0.96 setgray printZip",
      "grestore",
      "/Times-Roman findfont 15.00 scalefont setfont",
      "0.00 setgray",
      "gsave",
      "50.000 620.000 moveto (group: p6) show",
      "grestore",
      "0.00 setgray",
      "gsave",
      "50.000 600.000 moveto (motif: STAR) show",
      "grestore",
      "/Times-Roman findfont 5.00 scalefont setfont",
      "0.00 setgray",
      "gsave",
      "50.000 50.000 moveto (email: me@host.org  homepage: host.org/me) show",
      "grestore",
      "/picstr 513 string def",
      "50 150 translate",
      "-1.000 -1.000 514.000 418.000  0.000  3.000 rectangle",
      "513 417 scale",
      "513 417 8",
      "[513 0 0 -417 0 417]",
      "{currentfile picstr readhexstring pop} false 3 colorimage",
  };
  ASSERT_EQ(lines.size(), 43u);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  }
}

// The samples in both modes: one unbroken run, row by row from (116,34) to
// (628,450), each the table text of its pixel's colour, "showpage" and the
// line end directly after the last.
TEST_F(ExportTest, SamplesAreTheWindowReadBackInOneRun) {
  struct Mode {
    bool colour;
    const char* const* table;
    size_t width;
    const char* imageLine;
  } modes[] = {
      {true, ExpectedRgb, 6, "{currentfile picstr readhexstring pop} false 3 colorimage"},
      {false, ExpectedGrey, 2, "{currentfile picstr readhexstring pop} image"},
  };
  for (const Mode& mode : modes) {
    State.ColourOutput = mode.colour;
    ASSERT_TRUE(ExportPatternPage("MODE.PS"));
    const std::string file = FileBytes("PS/MODE.PS");
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 43u);
    EXPECT_EQ(lines[41], mode.imageLine);
    const std::string& last = lines[42];
    ASSERT_EQ(last.size(), Samples * mode.width + 8) << mode.colour;
    EXPECT_EQ(last.substr(last.size() - 8), "showpage");
    EXPECT_EQ(file.substr(file.size() - 10), "showpage\r\n");
    EXPECT_EQ(last.substr(0, mode.width), mode.table[9]);  // pixel (116,34)
    EXPECT_EQ(last.substr((Samples - 1) * mode.width, mode.width), mode.table[14]);  // (628,450)
    std::string expected;
    for (int y = PatternTop; y <= PatternBottom; ++y) {
      for (int x = PatternLeft; x <= PatternRight; ++x) {
        expected += mode.table[WindowColour(x, y)];
      }
    }
    EXPECT_TRUE(last.compare(0, expected.size(), expected) == 0)
        << "samples, colour " << mode.colour;
  }
  // 1,283,526 and 427,842 characters of sample data.
  EXPECT_EQ(Samples * 6, 1283526);
  EXPECT_EQ(Samples * 2, 427842);
}

TEST_F(ExportTest, WhiteWindowAndEmptyMotifNameInGrey) {
  SetFillColor(15);
  Bar(PatternLeft, PatternTop, PatternRight, PatternBottom);
  State.ColourOutput = false;
  State.MotifName = "";
  State.CurrentGroup = 1;
  ASSERT_TRUE(ExportPatternPage("WHITE.PS"));
  const std::vector<std::string> lines = Lines(FileBytes("PS/WHITE.PS"));
  ASSERT_EQ(lines.size(), 43u);
  EXPECT_EQ(lines[24], "50.000 620.000 moveto (group: p1) show");
  EXPECT_EQ(lines[28], "50.000 600.000 moveto (motif: ) show");
  std::string white;
  for (int i = 0; i < Samples; ++i) {
    white += "F0";
  }
  EXPECT_EQ(lines[42], white + "showpage");
}

// The progress line left of the window ends erased into dark grey; nothing
// else on the screen changes and the cursor is shown again.
TEST_F(ExportTest, LeavesOnlyTheErasedProgressLine) {
  const std::vector<uint8_t> before = Screen();
  const int hidden = MouseHiddenCount();
  ASSERT_TRUE(ExportPatternPage("A.PS"));
  const std::vector<uint8_t> after = Screen();
  EXPECT_EQ(MouseHiddenCount(), hidden);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const size_t i = static_cast<size_t>(y * ScreenWidth + x);
      const bool onLine = x == 111 && y >= PatternTop && y <= PatternBottom;
      ASSERT_EQ(after[i], onLine ? 8 : before[i]) << x << "," << y;
    }
  }
}

TEST_F(ExportTest, MissingPsDirectoryIsCreatedAndAnyCaseIsFound) {
  ASSERT_EQ(rmdir("PS"), 0);
  ASSERT_TRUE(ExportPatternPage("NEW.PS"));
  EXPECT_EQ(FileBytes("PS/NEW.PS").substr(0, 2), "%!");

  ASSERT_EQ(std::system("rm -rf PS && mkdir ps"), 0);
  ASSERT_TRUE(ExportPatternPage("LOW.PS"));
  EXPECT_EQ(FileBytes("ps/LOW.PS").substr(0, 2), "%!");
  struct stat info;
  EXPECT_NE(stat("PS", &info), 0);
}

// Without a screen to talk on: the same page to a host path, or the reason.
TEST_F(ExportTest, WritesThePageToAnyPathOrGivesTheReason) {
  ASSERT_TRUE(ExportPatternPage("ABC.PS"));
  std::string error;
  ASSERT_TRUE(WritePatternPage(box_.dir + "/elsewhere.ps", error)) << error;
  EXPECT_EQ(FileBytes("elsewhere.ps"), FileBytes("PS/ABC.PS"));

  EXPECT_FALSE(WritePatternPage(box_.dir + "/missing/page.ps", error));
  EXPECT_EQ(error, "path not found (3)");
  ASSERT_EQ(symlink("/dev/full", "full.ps"), 0);
  EXPECT_FALSE(WritePatternPage("full.ps", error));
  EXPECT_EQ(error, "write failure (101)");
  char link[16] = {};
  EXPECT_EQ(readlink("full.ps", link, sizeof link - 1), 9) << "the link is left alone";
}

// Each way of failing: false, whatever was at the page's name left as it was
// and nothing beside it, and a message box naming the file and the reason,
// shortened to fit the box.
TEST_F(ExportTest, FailuresAreReportedAndLeaveWhatWasThere) {
  struct Case {
    const char* what;
    const char* setup;
    const char* name;
    rlim_t fileLimit;  // 0: none; else the disk is full past this size (the shot still fits)
    const char* message;
    const char* listing;   // ls -AF of PS afterwards (of the file, when PS is one)
    const char* keptFile;  // a file whose contents must be as set up
    const char* kept;
  } cases[] = {
      {"a file where PS should be", "rm -rf PS && echo x > PS", "ABC.PS", 0,
       "Cannot write PS\\ABC.PS: path not found (3)", "PS\n", "PS", "x\n"},
      {"a directory with the file's name", "mkdir PS/ABC.PS", "ABC.PS", 0,
       "Cannot write PS\\ABC.PS: access denied (5)", "ABC.PS/\n", "", ""},
      {"a device that is full", "ln -s /dev/full PS/ABC.PS", "ABC.PS", 0,
       "Cannot write PS\\ABC.PS: write failure (101)", "ABC.PS@\n", "", ""},
      {"an older page on a full disk", "echo older > PS/ABC.PS", "abc.ps", 300000,
       "Cannot write PS\\abc.ps: write failure (101)", "ABC.PS\n", "PS/ABC.PS", "older\n"},
      {"a long name", "rm -rf PS && echo x > PS", "ABCDEFGHIJKLMNOPQRSTUVWXYZ.PS", 0,
       "Cannot write ...RSTUVWXYZ.PS: path not found (3)", "PS\n", "PS", "x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(std::system(("rm -rf PS && mkdir PS && " + std::string(c.setup)).c_str()), 0);
    const std::vector<uint8_t> before = Screen();
    const std::string shot = box_.dir + "/message.png";
    Feed("shot " + shot + "\nkey escape\n");

    std::optional<FileSizeLimit> full;
    if (c.fileLimit != 0) {
      full.emplace(c.fileLimit);
    }
    EXPECT_FALSE(ExportPatternPage(c.name));
    full.reset();

    EXPECT_EQ(RunCommand("ls -AF PS").output, c.listing);
    if (*c.keptFile != '\0') {
      EXPECT_EQ(FileBytes(c.keptFile), c.kept);
    }
    // The message box came and went: the shot shows it with the expected
    // text, and the screen is back as it was apart from the progress line.
    EXPECT_LE(std::string(c.message).size(), 48u);
    std::vector<uint8_t> shown = ReadShot(shot);
    ASSERT_EQ(shown.size(), before.size());
    OpenNotice(c.message);
    const std::vector<uint8_t> box = Screen();
    CloseNotice();
    for (int y = 295; y <= 345; ++y) {
      for (int x = 115; x <= 525; ++x) {
        const size_t i = static_cast<size_t>(y * ScreenWidth + x);
        ASSERT_EQ(shown[i], box[i]) << "message box at " << x << "," << y;
      }
    }
    std::vector<uint8_t> after = Screen();
    for (int y = PatternTop; y <= PatternBottom; ++y) {
      after[static_cast<size_t>(y * ScreenWidth + 111)] = before[y * ScreenWidth + 111];
    }
    EXPECT_TRUE(SameScreen(after, before));
    while (KeyPressed()) {
      ReadKey();
    }
    std::remove(shot.c_str());
  }
}

// A real PostScript reader renders the page at one point per pixel: the
// image area shows the window's colours (in grey mode the grey levels of the
// colour numbers), the frame around it is black, and the reader reports no
// error, also for a motif name with a backslash and an unbalanced parenthesis.
TEST_F(ExportTest, GhostscriptRendersTheWindow) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "Ghostscript (gs) is not installed";
  }
  State.MotifName = "A(B\\";
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "colour" : "grey");
    State.ColourOutput = colour;
    ASSERT_TRUE(ExportPatternPage("GS.PS"));
    const int status = std::system(
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -dDEVICEWIDTHPOINTS=598 "
        "-dDEVICEHEIGHTPOINTS=840 -dFIXEDMEDIA -sOutputFile=page.ppm PS/GS.PS >gs.log 2>&1");
    const std::string log = FileBytes("gs.log");
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    int width = 0;
    int height = 0;
    std::string rgb;
    ASSERT_TRUE(ReadPpm("page.ppm", width, height, rgb));
    ASSERT_EQ(width, 598);
    ASSERT_EQ(height, 840);
    auto at = [&](int x, int y, int channel) {
      return static_cast<uint8_t>(rgb[(static_cast<size_t>(y) * width + x) * 3 + channel]);
    };
    // The image's top left corner is the point (50, 567), pixel row 840 - 567.
    const int left = 50;
    const int top = 840 - 567;
    for (int y = PatternTop; y <= PatternBottom; ++y) {
      for (int x = PatternLeft; x <= PatternRight; ++x) {
        const int c = WindowColour(x, y);
        const int px = left + x - PatternLeft;
        const int py = top + y - PatternTop;
        for (int channel = 0; channel < 3; ++channel) {
          const int want =
              colour ? std::stoi(std::string(ExpectedRgb[c]).substr(channel * 2, 2), nullptr, 16)
                     : c * 16;
          ASSERT_EQ(at(px, py, channel), want) << "sample " << x << "," << y;
        }
      }
    }
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_EQ(at(left - 2, top + 100, channel), 0) << "frame left";
      EXPECT_EQ(at(left + 100, top + 418, channel), 0) << "frame bottom";
      EXPECT_EQ(at(left - 10, top + 100, channel), 255) << "paper outside the frame";
    }
  }
}

}  // namespace
