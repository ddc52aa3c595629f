// The ornamenta binary as a user starts it: the command line, headless runs
// with shots, scripts that cannot be read, the start without a display, runs
// that end while a full-screen view has its swap files on disk, and the window
// module, loaded only for a window and found where it is put.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenario.h"
#include "screens.h"

namespace {

const char* const SwapFiles[] = {"v_1", "v_2", "v_3", "vv_1", "vv_2", "vv_3"};

// Clicks as a hand makes them, once the first pattern is drawn: the motif
// editor, and in it the file selector of "load motif".
const std::string OpenEditor = "wait 2500\n" + Click(160, 466) + "wait 1500\n";
const std::string OpenSelectorInEditor = Click(560, 314) + "wait 1500\n";

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs ornamenta (or that program) with the arguments in the sandbox, never
// with a display, and without XDG_RUNTIME_DIR, as on a server or in a
// container.
Outcome RunProgram(const Sandbox& box, const std::string& arguments,
                   const std::string& program = ORN_BINARY) {
  const std::string command = "cd '" + box.dir +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                              "-u XDG_RUNTIME_DIR timeout -k 5 60 '" +
                              program + "' " + arguments + " 2>stderr.txt";
  const RunResult run = RunCommand(command);
  return {run.status, run.output, box.Read("stderr.txt")};
}

int LineCount(const std::string& text) {
  int lines = 0;
  for (const char c : text) {
    lines += c == '\n' ? 1 : 0;
  }
  return lines;
}

TEST(ProgramTest, HeadlessShotIsAScreenSizedPicture) {
  Sandbox box;
  const RunResult run = RunScript(box, "wait 3000\nshot a.png\n");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<uint8_t> shot = ReadShot(box.Path("a.png"));
  ASSERT_EQ(shot.size(), 640u * 480u);
  EXPECT_NE(std::count(shot.begin(), shot.end(), 0), static_cast<long>(shot.size()))
      << "start-up has drawn something by then";
}

TEST(ProgramTest, BackToBackClicksEachActWhereTheyWere) {
  // The paper swatch, then the name of group 3 (pm) with no wait between:
  // the command loop reads the position after it has seen the button, and the
  // second click must not have moved the pointer by then.
  Sandbox box;
  const RunResult run =
      RunScript(box, "wait 4000\nclick 98 80\nclick 30 154\nwait 3000\nshot a.png\n");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<uint8_t> shot = ReadShot(box.Path("a.png"));
  ASSERT_EQ(shot.size(), 640u * 480u);
  EXPECT_EQ(shot[80 * 640 + 98], 0) << "the paper swatch has stepped from white to black";
  EXPECT_EQ(shot[154 * 640 + 57], 14) << "the marker stands at pm";
}

TEST(ProgramTest, FirstCommandsComeOnceTheProgramLooksAtItsInput) {
  // Starting the mouse driver looks at no input: a first shot shows what
  // start-up has drawn by then, and a first click is not swallowed.
  Sandbox box;
  RunResult run = RunScript(box, "shot a.png\n");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<uint8_t> first = ReadShot(box.Path("a.png"));
  ASSERT_EQ(first.size(), 640u * 480u);
  EXPECT_NE(std::count(first.begin(), first.end(), 0), static_cast<long>(first.size()));

  run = RunScript(box, "click 30 154\nwait 5000\nshot b.png\n");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<uint8_t> clicked = ReadShot(box.Path("b.png"));
  ASSERT_EQ(clicked.size(), 640u * 480u);
  EXPECT_EQ(clicked[154 * 640 + 57], 14) << "the marker stands at pm";
}

TEST(ProgramTest, ScriptLineThatCannotBeReadStopsTheRunBeforeItStarts) {
  Sandbox box;
  const RunResult run = RunScript(box, "# start\nshot a.png\nclick 1 2 3 4\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("line 3"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("click 1 2 3 4"), std::string::npos) << run.output;
  EXPECT_FALSE(box.Exists("a.png")) << "nothing of the script may have run";
}

TEST(ProgramTest, HeadlessRunWithoutAMouseEndsWhenTheScriptIsDone) {
  Sandbox box;
  const RunResult run = RunScript(box, "wait 3000\nshot a.png\n", "--no-mouse");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadShot(box.Path("a.png")).size(), 640u * 480u);
}

TEST(ProgramTest, ClickInARunWithoutAMouseIsAScriptError) {
  // Nobody would read the click's button, and the run would never end.
  Sandbox box;
  box.Write("script.txt", "shot a.png\nmove 1 2\npress 3 4\nrelease\nclick 30 350\n");
  RunResult run = RunGuarded(box, "--headless --no-mouse --script script.txt");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("line 5 \"click 30 350\": click needs a mouse"), std::string::npos)
      << run.output;
  EXPECT_FALSE(box.Exists("a.png")) << "nothing of the script may have run";

  // The other pointer commands go unseen, and the run ends as usual.
  box.Write("script.txt", "move 1 2\npress 3 4\nrelease\nwait 3000\nshot a.png\n");
  run = RunGuarded(box, "--headless --no-mouse --script script.txt");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(box.Exists("a.png"));
}

TEST(ProgramTest, ScriptErrorShowsTheWholeLineEscapedAndTheWholeReason) {
  Sandbox box;
  const std::string longName(1000, 'n');
  const struct {
    std::string line;
    std::string shown;
  } cases[] = {
      {std::string("key a\rb\0c\x01\x7f", 11),
       "line 2 \"key a\\rb\\0c\\x01\\x7F\": unknown key name"},
      {"key " + longName, "line 2 \"key " + longName + "\": unknown key name"},
      {"zap\x1b", "line 2 \"zap\\x1B\": unknown command \"zap\\x1B\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown.substr(0, 40));
    box.Write("script.txt", "wait 10\n" + c.line + "\n");
    const RunResult run = RunGuarded(box, "--headless --script script.txt");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, "ornamenta: script script.txt, " + c.shown + "\n");
  }
}

// The peak resident memory of `ornamenta arguments` run in the sandbox, in
// megabytes, and its exit status. The sanitizer build would keep the memory
// freed in quarantine: without it the peak is the program's own.
double PeakMegabytes(const Sandbox& box, const std::string& arguments, int& status) {
  const std::string command =
      "ASAN_OPTIONS=\"$ASAN_OPTIONS:quarantine_size_mb=0\" exec '" ORN_BINARY "' " + arguments +
      " >/dev/null 2>&1";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(box.dir.c_str()) == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  int raw = 0;
  rusage usage{};
  wait4(pid, &raw, 0, &usage);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// A script of the largest size read takes little more memory than its text:
// it is kept as text and taken a few commands at a time.
TEST(ProgramTest, LargestScriptRunsInLittleMemory) {
  Sandbox box;
  const std::string line = "key a\n";
  std::string script;
  while (script.size() + line.size() <= 16 * 1024 * 1024) {
    script += line;
  }
  box.Write("script.txt", script);
  int status = -1;
  const double megabytes = PeakMegabytes(box, "--headless --script script.txt", status);
  EXPECT_EQ(status, 0);
  EXPECT_LT(megabytes, 128);
  RecordProperty("peak_megabytes", std::to_string(megabytes));
}

// Scripts the run cannot read in a moment are refused before it starts.
TEST(ProgramTest, EndlessOrSpecialScriptIsRefusedAtOnce) {
  Sandbox box;
  ASSERT_EQ(RunCommand("cd '" + box.dir + "' && mkfifo pipe && truncate -s 17M huge.txt").status,
            0);
  const struct {
    const char* script;
    const char* named;
  } cases[] = {
      {"/dev/zero", "cannot read the script /dev/zero (not a regular file)"},
      {"pipe", "cannot read the script pipe (not a regular file)"},
      {"huge.txt", "cannot read the script huge.txt (larger than 16 MB)"},
      {"system", "cannot read the script system (not a regular file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult run = RunGuarded(box, std::string("--headless --script ") + c.script);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, std::string("ornamenta: ") + c.named + "\n");
  }
}

// The program's own files behave as unreadable when they are no regular file
// or too large, with one line naming each; the run goes on with what it has.
TEST(ProgramTest, EndlessOrSpecialDataFilesReadAsUnreadable) {
  const struct {
    const char* setUp;  // shell commands in the sandbox
    const char* named;
  } cases[] = {
      {"rm system/tilmap.cfg && mkfifo system/tilmap.cfg",
       "system\\tilmap.cfg: cannot be read (not a regular file)"},
      {"rm system/tilmap.dat && ln -s /dev/zero system/tilmap.dat",
       "system\\tilmap.dat: not a regular file; read as empty"},
      {"rm MOTIF/random.mtf && mkfifo MOTIF/random.mtf",
       "MOTIF\\random.mtf: not a regular file; read as empty"},
      {"truncate -s 17M MOTIF/random.mtf", "MOTIF\\random.mtf: larger than 16 MB; read as empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setUp);
    Sandbox box;
    ASSERT_EQ(RunCommand("cd '" + box.dir + "' && " + c.setUp).status, 0);
    box.Write("script.txt", "wait 3000\nshot a.png\n");
    const RunResult run = RunGuarded(box, "--headless --script script.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("ornamenta: ") + c.named), std::string::npos)
        << run.output;
    EXPECT_EQ(ReadShot(box.Path("a.png")).size(), 640u * 480u);
  }
}

// The script ends while the view is open, and with it the run.
TEST(ProgramTest, RunThatEndsInAFullScreenViewLeavesNoSwapFiles) {
  struct Case {
    const char* what;
    std::string script;
  };
  const Case cases[] = {
      {"the motif editor", OpenEditor},
      {"the file selector over the main screen", "wait 2500\n" + Click(50, 60) + "wait 1500\n"},
      {"the file selector over the editor", OpenEditor + OpenSelectorInEditor},
  };
  Sandbox mainScreen;
  ASSERT_EQ(RunScript(mainScreen, "wait 4000\nshot main.png\n").status, 0);
  const std::vector<uint8_t> main = ReadShot(mainScreen.Path("main.png"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    const RunResult run = RunScript(box, c.script + "shot open.png\n");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<uint8_t> open = ReadShot(box.Path("open.png"));
    ASSERT_EQ(open.size(), main.size());
    EXPECT_FALSE(SameScreen(open, main)) << "the view is open when the run ends";
    for (const char* name : SwapFiles) {
      EXPECT_FALSE(box.Exists(name)) << name;
    }
  }
}

TEST(ProgramTest, CommandLine) {
  struct Case {
    const char* arguments;
    int status;
    const char* inStdout;  // empty: stdout must be empty
    const char* inStderr;  // empty: stderr must be empty; else one line holding this
  };
  const Case cases[] = {
      {"--help", 0, "--headless --script FILE", ""},
      {"-h", 0, "--headless --script FILE", ""},
      {"--version", 0, "ornamenta 1.", ""},
      {"--bogus", 2, "", "--bogus"},
      {"--scale 0", 2, "", "--scale"},
      {"--scale x", 2, "", "--scale"},
      {"--scale", 2, "", "--scale"},
      {"--headless", 2, "", "--script"},
      {"--script s.txt", 2, "", "--headless"},
      {"--no-mouse --scale 1", 2, "", "--no-mouse"},
      {"--headless --script missing.txt", 2, "", "missing.txt"},
      {"--headless --script system", 2, "", "cannot read the script system"},
      {"--headless --script s.txt --script t.txt", 2, "", "--script is given twice"},
      {"--scale 1 --scale 2", 2, "", "--scale is given twice"},
      {"--scale 1", 1, "", "--headless"},
      {"", 1, "", "--headless"},
  };
  Sandbox box;
  for (const Case& c : cases) {
    const Outcome outcome = RunProgram(box, c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments << ": " << outcome.err;
    if (*c.inStdout == '\0') {
      EXPECT_EQ(outcome.out, "") << c.arguments;
    } else {
      EXPECT_NE(outcome.out.find(c.inStdout), std::string::npos) << c.arguments;
    }
    if (*c.inStderr == '\0') {
      EXPECT_EQ(outcome.err, "") << c.arguments;
      continue;
    }
    // Our own line alone: no library may add one about the missing display.
    const std::string& line = outcome.err;
    EXPECT_EQ(line.rfind("ornamenta: ", 0), 0u) << c.arguments << ": " << line;
    EXPECT_EQ(LineCount(line), 1) << c.arguments << ": " << line;
    EXPECT_NE(line.find(c.inStderr), std::string::npos) << c.arguments << ": " << line;
  }
}

// Only a window needs SDL and the libraries behind it: the batch commands and
// headless runs load neither the window module nor SDL (which take longer to
// load than a rendering takes), as the dynamic loader's own record shows.
TEST(ProgramTest, OnlyTheWindowLoadsTheWindowModuleAndSdl) {
  struct Case {
    const char* arguments;
    bool window;
  };
  const Case cases[] = {
      {"render --group p6mm --png p6mm.png", false},
      {"sheet --png sheet.png", false},
      {"check-database", false},
      {"--headless --script script.txt", false},
      {"", true},  // no display: the window fails to open, once SDL is loaded
  };
  Sandbox box;
  box.Write("script.txt", "wait 3000\n");
  for (const Case& c : cases) {
    const RunResult run = RunCommand("cd '" + box.dir +
                                     "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                     "LD_DEBUG=files '" ORN_BINARY "' " +
                                     c.arguments + " 2>&1");
    EXPECT_EQ(run.status, c.window ? 1 : 0) << c.arguments << ": " << run.output;
    EXPECT_EQ(run.output.find("ornamenta-window") != std::string::npos, c.window) << c.arguments;
    EXPECT_EQ(run.output.find("libSDL2") != std::string::npos, c.window) << c.arguments;
  }
  EXPECT_EQ(RunCommand("ldd '" ORN_BINARY "' | grep -c libSDL2").output, "0\n")
      << "the program itself must not link SDL";
}

// The module lies beside the program in the build, and in lib/ornamenta
// beside the program's bin folder once installed. Without it the window
// cannot open, and the program says where it looked.
TEST(ProgramTest, WindowModuleIsFoundBesideTheProgramOrInItsLibFolder) {
  struct Case {
    const char* moduleFolder;  // relative to the sandbox; empty: no module
    const char* inStderr;
  };
  const Case cases[] = {
      {"bin", "--headless"},
      {"lib/ornamenta", "--headless"},
      {"", "ornamenta-window.so is neither in "},
  };
  for (const Case& c : cases) {
    Sandbox box;
    std::string copy = "mkdir -p '" + box.Path("bin") + "' && cp '" ORN_BINARY "' '" +
                       box.Path("bin/ornamenta") + "'";
    if (*c.moduleFolder != '\0') {
      const std::string folder = box.Path(c.moduleFolder);
      copy += " && mkdir -p '" + folder + "' && cp '" ORN_WINDOW_MODULE "' '" + folder + "/'";
    }
    ASSERT_EQ(RunCommand(copy).status, 0) << copy;
    const Outcome outcome = RunProgram(box, "", box.Path("bin/ornamenta"));
    EXPECT_EQ(outcome.status, 1) << c.moduleFolder << ": " << outcome.err;
    const size_t ours = outcome.err.find("ornamenta: ");
    ASSERT_NE(ours, std::string::npos) << c.moduleFolder << ": " << outcome.err;
    const std::string line = outcome.err.substr(ours);
    EXPECT_EQ(LineCount(line), 1) << c.moduleFolder << ": " << line;
    EXPECT_NE(line.find(c.inStderr), std::string::npos) << c.moduleFolder << ": " << line;
  }
}

}  // namespace
