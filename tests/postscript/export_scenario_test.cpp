// Exports through the real program, as a user makes them: the files that
// "Col" and "B/W" write match the pattern window of the screen, a missing PS
// directory is made, and a PS directory that cannot be written to gives a
// message while the program keeps running.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/state.h"
#include "page_support.h"
#include "scenario.h"
#include "screens.h"

namespace {

uint8_t At(const std::vector<uint8_t>& shot, int x, int y) {
  return shot[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
}

// The sample data of an exported page (the text between the last image line
// and "showpage"), checked sample by sample against a shot's pattern window.
void ExpectSamplesMatch(const std::string& page, const std::vector<uint8_t>& shot,
                        const char* const* table, size_t width) {
  ASSERT_EQ(shot.size(), 640u * 480u);
  const size_t start = page.rfind("\r\n", page.size() - 3) + 2;
  const size_t end = page.size() - std::string("showpage\r\n").size();
  ASSERT_EQ(page.compare(end, std::string::npos, "showpage\r\n"), 0);
  ASSERT_EQ(end - start, 513u * 417u * width);
  size_t pos = start;
  std::vector<int> seen(16, 0);
  for (int y = PatternTop; y <= PatternBottom; ++y) {
    for (int x = PatternLeft; x <= PatternRight; ++x, pos += width) {
      const int c = At(shot, x, y);
      ASSERT_EQ(page.compare(pos, width, table[c]), 0) << "sample of " << x << "," << y;
      seen[static_cast<size_t>(c)] = 1;
    }
  }
  int colours = 0;
  for (int s : seen) {
    colours += s;
  }
  EXPECT_GE(colours, 2) << "the window shows no pattern";
}

TEST(ExportScenario, ColourAndGreyPagesMatchTheScreen) {
  Sandbox box;
  ASSERT_EQ(std::system(("rm -rf '" + box.Path("PS") + "'").c_str()), 0);
  const RunResult run = RunScript(box,
                                  "clock 10:00:00\n"
                                  "wait 3000\n"
                                  "click 30 45\n"
                                  "wait 600\n"
                                  "key enter\n"
                                  "wait 3000\n"
                                  "shot grey.png\n"
                                  "click 80 45\n"
                                  "wait 600\n"
                                  "type abc\n"
                                  "key enter\n"
                                  "wait 3000\n"
                                  "shot colour.png\n");
  ASSERT_EQ(run.status, 0) << run.output;

  // "B/W" with an empty entry: the default name, in the PS directory it made.
  ASSERT_TRUE(box.Exists("PS/PATTERN.PS"));
  const std::string grey = box.Read("PS/PATTERN.PS");
  EXPECT_NE(grey.find("\r\n{currentfile picstr readhexstring pop} image\r\n"), std::string::npos);
  const std::vector<uint8_t> greyShot = ReadShot(box.Path("grey.png"));
  ExpectSamplesMatch(grey, greyShot, ExpectedGrey, 2);

  ASSERT_TRUE(box.Exists("PS/ABC.PS"));
  const std::string colour = box.Read("PS/ABC.PS");
  EXPECT_NE(colour.find("\r\n{currentfile picstr readhexstring pop} false 3 colorimage\r\n"),
            std::string::npos);
  const std::vector<uint8_t> colourShot = ReadShot(box.Path("colour.png"));
  ExpectSamplesMatch(colour, colourShot, ExpectedRgb, 6);

  // The progress line is gone again: dark grey left of the window.
  for (int y = PatternTop; y <= PatternBottom; ++y) {
    ASSERT_EQ(At(colourShot, 111, y), 8) << "progress line at row " << y;
  }
}

// The key that closes the message about a failed export is spent on it: an
// Enter must not go on to the command loop, where it would act as a click on
// "Col" under the cursor and ask for a file name again.
TEST(ExportScenario, TheKeyThatClosesTheFailureMessageIsSpentOnIt) {
  Sandbox box;
  ASSERT_EQ(std::system(("rm -rf '" + box.Path("PS") + "'").c_str()), 0);
  box.Write("PS", "a file where the directory should be");
  const RunResult run = RunScript(box,
                                  "clock 10:00:00\n"
                                  "wait 3000\n"
                                  "shot before.png\n"
                                  "click 80 45\n"
                                  "wait 600\n"
                                  "type abc\n"
                                  "key enter\n"
                                  "wait 1500\n"
                                  "key enter\n"
                                  "wait 1500\n"
                                  "shot after.png\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<uint8_t> before = ReadShot(box.Path("before.png"));
  ASSERT_EQ(before.size(), 640u * 480u);
  EXPECT_TRUE(ReadShot(box.Path("after.png")) == before);
}

// Runs the program in the sandbox as a user without rights to PS. Root
// ignores permission bits, so a root test runs it as nobody.
RunResult RunWithoutRights(const Sandbox& box, const std::string& script) {
  box.Write("script.txt", script);
  std::string command = "cd '" + box.dir + "' && ";
  if (geteuid() == 0) {
    command += "chmod -R a+rwX . && chmod 555 PS && timeout -k 5 120 ";
    command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  } else {
    command += "chmod 555 PS && timeout -k 5 120 ";
  }
  const RunResult result =
      RunCommand(command + "'" ORN_BINARY "' --headless --script script.txt 2>&1");
  chmod(box.Path("PS").c_str(), 0755);  // so that the sandbox can be removed
  return result;
}

TEST(ExportScenario, ReadOnlyPsDirectoryGivesAMessageAndTheProgramGoesOn) {
  if (geteuid() == 0 && std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "running as root without setpriv: no way to be denied access";
  }
  Sandbox box;
  ASSERT_EQ(chmod(box.dir.c_str(), 0777), 0);
  const RunResult run = RunWithoutRights(box,
                                         "clock 10:00:00\n"
                                         "wait 3000\n"
                                         "wait 500\n"
                                         "shot before.png\n"
                                         "click 80 45\n"
                                         "wait 600\n"
                                         "type abc\n"
                                         "key enter\n"
                                         "wait 1500\n"
                                         "shot message.png\n"
                                         "click 400 200\n"
                                         "wait 2000\n"
                                         "shot after.png\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
  EXPECT_FALSE(box.Exists("PS/ABC.PS"));

  // The message box: its dark grey body with light cyan text on its line.
  const std::vector<uint8_t> message = ReadShot(box.Path("message.png"));
  ASSERT_EQ(message.size(), 640u * 480u);
  EXPECT_EQ(At(message, 125, 305), 8);
  EXPECT_EQ(At(message, 515, 335), 8);
  int text = 0;
  for (int y = 315; y < 323; ++y) {
    for (int x = 120; x <= 520; ++x) {
      text += At(message, x, y) == 11 ? 1 : 0;
    }
  }
  EXPECT_GT(text, 100) << "no message text in the box";

  // Dismissed with a click, the screen is what it was before the export.
  const std::vector<uint8_t> before = ReadShot(box.Path("before.png"));
  const std::vector<uint8_t> after = ReadShot(box.Path("after.png"));
  ASSERT_EQ(before.size(), 640u * 480u);
  EXPECT_TRUE(SameScreen(after, before));
}

}  // namespace
