// The PostScript writer: its exact lines and number forms, the escaping of
// displayed texts, and failures kept for the caller instead of ending the run.
#include "postscript/writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "file_limit.h"
#include "page_support.h"
#include "scenario.h"

namespace {

// Tests use relative paths, so every file they make lands in the empty sandbox directory.
class WriterTest : public InSandbox<Sandbox::Empty> {
 protected:
  // The lines an operation writes, between the header and "showpage".
  static std::string Body(const std::function<void()>& write) {
    // A one-letter title and comment make the header known exactly, so it can be cut off below.
    PsOpen("OUT.PS", "t", "c");
    write();
    PsClose();
    std::string all = FileBytes("OUT.PS");
    const std::string header = "%!  t\r\n%   c\r\n%%BoundingBox 0 0 598 840\r\n";
    const std::string end = "showpage\r\n";
    // EXPECT rather than ASSERT, because ASSERT_* only work in functions returning void and Body
    // returns the text.
    EXPECT_EQ(all.substr(0, header.size()), header);
    EXPECT_GE(all.size(), header.size() + end.size());
    EXPECT_EQ(all.substr(all.size() - end.size()), end);
    // Whatever lies between the fixed header and the final "showpage" line end, which is empty
    // when nothing was written.
    return all.substr(header.size(), all.size() - header.size() - end.size());
  }
};

TEST(FormatFixed, FieldsAndRounding) {
  struct Case {
    double value;
    int width;
    int decimals;
    const char* text;
  } cases[] = {
      {-1, 6, 3, "-1.000"},      {0.5, 6, 3, " 0.500"},   {3, 6, 3, " 3.000"},
      {50, 6, 3, "50.000"},      {514, 6, 3, "514.000"},  {-10, 6, 3, "-10.000"},
      {30, 4, 2, "30.00"},       {5, 4, 2, "5.00"},       {0, 4, 2, "0.00"},
      {0.96, 4, 2, "0.96"},      {-0.0, 4, 2, "0.00"},    {0.4567, 6, 3, " 0.457"},
      {-2.9996, 6, 3, "-3.000"}, {0.1, 8, 1, "     0.1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text)
        << c.value << " width " << c.width << " decimals " << c.decimals;
  }
}

TEST_F(WriterTest, HeaderAndShowpageWithDosLineEnds) {
  // Title and comment follow "%!  " and "%   " with their own spaces kept, each line ending in CR
  // LF.
  PsOpen("A.PS", " Created By X ", " ");
  PsClose();
  EXPECT_EQ(FileBytes("A.PS"),
            "%!   Created By X \r\n%    \r\n%%BoundingBox 0 0 598 840\r\nshowpage\r\n");
  EXPECT_EQ(PsError().code, 0);
}

TEST_F(WriterTest, ReplacesAnExistingFile) {
  // Opening truncates, so no byte of the 5000-byte older file follows the new page.
  std::ofstream("A.PS") << std::string(5000, 'x');
  PsOpen("A.PS", "t", "c");
  PsClose();
  EXPECT_EQ(FileBytes("A.PS"), "%!  t\r\n%   c\r\n%%BoundingBox 0 0 598 840\r\nshowpage\r\n");
}

// Numbers use FormatFixed at width 6 and 3 decimals, so the frame's 0 and 3 print as " 0.000" and
// " 3.000", hence the double spaces.
TEST_F(WriterTest, OperationLines) {
  struct Case {
    const char* what;
    std::function<void()> write;
    std::string lines;
  } cases[] = {
      {"rectangle procedure", [] { PsDefineRectangle(); },
       "/rectangle\r\n"
       "{/width  exch def\r\n"
       " /col    exch def\r\n"
       " /y2     exch def\r\n"
       " /x2     exch def\r\n"
       " /y1     exch def\r\n"
       " /x1     exch def\r\n"
       "width setlinewidth col setgray newpath  x1 y1 moveto\r\n"
       "x2 y1 lineto x2 y2 lineto x1 y2 lineto x1 y1 lineto closepath stroke } def\r\n"},
      {"frame", [] { PsRectangle(-1, -1, 514, 418, 0, 3); },
       "-1.000 -1.000 514.000 418.000  0.000  3.000 rectangle\r\n"},
      {"font 15", [] { PsSetFont("Times-Roman", 15); },
       "/Times-Roman findfont 15.00 scalefont setfont\r\n"},
      {"font 5", [] { PsSetFont("Times-Roman", 5); },
       "/Times-Roman findfont 5.00 scalefont setfont\r\n"},
      {"grey 1 is written", [] { PsSetGray(1); }, "1.00 setgray\r\n"},
      {"grey 0", [] { PsSetGray(0); }, "0.00 setgray\r\n"},
      {"grey above 1 leaves the grey", [] { PsSetGray(2); }, ""},
      {"text", [] { PsShowText(50, 50, 0, "text"); },
       "0.00 setgray\r\ngsave\r\n50.000 50.000 moveto (text) show\r\ngrestore\r\n"},
      {"text keeping the grey", [] { PsShowText(100, -20, 1.5, ""); },
       "gsave\r\n100.000 -20.000 moveto () show\r\ngrestore\r\n"},
      {"shaded title", [] { PsPrintZip(100, 760, -2, 0.5, 0.96, "ORNAMENTA"); },
       "gsave\r\n"
       "/printZip\r\n"
       "{0 0 moveto (ORNAMENTA) show} def\r\n"
       "100.000 760.000 translate\r\n"
       ".95 -.05 0\r\n"
       "{setgray printZip -2.000  0.500 translate} for\r\n"
       "0.96 setgray printZip\r\n"
       "grestore\r\n"},
      {"brackets",
       [] {
         PsGsave();
         PsGrestore();
       },
       "gsave\r\ngrestore\r\n"},
      {"line and text",
       [] {
         // PsWriteText adds no line end and PsWriteLine adds CR LF. The trailing "ef" is left
         // open, so "showpage" continues that line, as on an exported page's sample line.
         PsWriteText("ab");
         PsWriteLine("cd");
         PsWriteText("ef");
       },
       "abcd\r\nef"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Body(c.write), c.lines) << c.what;
  }
}

// A backslash goes before each parenthesis and each backslash, so ")) show (x" stays inside the
// string. Grey 2 is above 1 and writes no setgray line.
TEST_F(WriterTest, DisplayedTextsAreEscaped) {
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"a(b)c", "a\\(b\\)c"},
      {"A(", "A\\("},
      {")) show (x", "\\)\\) show \\(x"},
      {"C:\\MOTIF\\", "C:\\\\MOTIF\\\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        Body([&] { PsShowText(50, 600, 2, c.text); }),
        std::string("gsave\r\n50.000 600.000 moveto (") + c.written + ") show\r\ngrestore\r\n")
        << c.text;
    // PsPrintZip writes more lines around the title, so only its definition line is looked for.
    std::string title = std::string("{0 0 moveto (") + c.written + ") show} def\r\n";
    EXPECT_NE(Body([&] { PsPrintZip(0, 0, 0, 0, 0, c.text); }).find(title), std::string::npos)
        << c.text;
  }
}

// Paths use a backslash as separator. After a failed create, the later calls write nothing and
// keep the create error.
TEST_F(WriterTest, CreateFailuresAreKeptAndNothingIsWritten) {
  ASSERT_EQ(mkdir("DIR.PS", 0777), 0);
  std::ofstream("FILE") << "x";
  struct Case {
    const char* path;
    int code;
  } cases[] = {
      {"NODIR\\A.PS", 3},  // the directory does not exist
      {"FILE\\A.PS", 3},   // a file where a directory is expected
      {"DIR.PS", 5},       // the name is taken by a directory
  };
  for (const Case& c : cases) {
    PsOpen(c.path, "t", "c");
    PsDefineRectangle();
    PsClose();
    EXPECT_EQ(PsError().code, c.code) << c.path;
    EXPECT_EQ(PsError().step, PsStep::Create) << c.path;
  }
  struct stat info;
  // The missing directory is not made, and the file in the way is left unchanged.
  EXPECT_NE(stat("NODIR", &info), 0);
  EXPECT_EQ(FileBytes("FILE"), "x");
}

TEST_F(WriterTest, WriteFailureIsKeptAndLaterWritesSkipped) {
  ASSERT_EQ(symlink("/dev/full", "FULL.PS"), 0);
  PsOpen("FULL.PS", "t", "c");
  // With /dev/full the open succeeds; the error comes only once buffered bytes reach the device.
  EXPECT_EQ(PsError().code, 0);  // buffered: nothing has reached the disk yet
  for (int i = 0; i < 1000; ++i) {
    PsWriteText(std::string(1000, 'F'));
  }
  EXPECT_EQ(PsError().code, 101);
  EXPECT_EQ(PsError().step, PsStep::Write);
  PsClose();
  // Close keeps the first failure and its step rather than replacing them.
  EXPECT_EQ(PsError().code, 101);
  EXPECT_EQ(PsError().step, PsStep::Write);

  // The next file starts clean.
  PsOpen("B.PS", "t", "c");
  PsClose();
  // Opening a new file clears the error left by the last one.
  EXPECT_EQ(PsError().code, 0);
  EXPECT_EQ(PsError().step, PsStep::None);
}

// On a full disk the page is dropped: an older file of the name (found
// without regard to case) stays whole, and nothing else is left.
TEST_F(WriterTest, AFailedPageLeavesTheOlderFileWhole) {
  std::ofstream("A.PS") << "older page";
  {
    FileSizeLimit full(65536);
    // The older page is "A.PS" and the name asked for is "a.ps", so the name is matched without
    // regard to case. Writes past 65536 bytes fail as on a full disk.
    PsOpen("a.ps", "t", "c");
    for (int i = 0; i < 1000; ++i) {
      PsWriteText(std::string(1000, 'F'));
    }
    PsClose();
  }
  EXPECT_EQ(PsError().code, 101);
  EXPECT_EQ(PsError().step, PsStep::Write);
  EXPECT_EQ(FileBytes("A.PS"), "older page");
  // Exactly one entry means neither a partial page nor any copy was left beside the older file.
  const auto entries = std::filesystem::directory_iterator(".");
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
}

TEST_F(WriterTest, FailureOfTheLastBlockIsSeenAtClose) {
  ASSERT_EQ(symlink("/dev/full", "FULL.PS"), 0);
  PsOpen("FULL.PS", "t", "c");
  // One short line stays buffered until close, so the write error first shows at PsClose.
  PsWriteLine("gsave");
  PsClose();
  EXPECT_EQ(PsError().code, 101);
}

}  // namespace
