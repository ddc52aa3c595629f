// The program's writers against what may stand at a file's name or limit its
// size, each run as a user starts it: a pipe never holds a writer, a
// termination signal ends a write that waits on one, and a file-size limit
// fails a write as a full disk does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "scenario.h"

namespace {

// Once the first pattern is drawn, at a fixed time of day; then long enough
// for any command to finish its pauses, drawing and notices.
const std::string Start = "clock 10:00:00\nwait 2500\n";
const std::string Settle = "wait 1500\n";
const std::string Headless = "--headless --script script.txt";

struct Writer {
  const char* what;
  std::string file;       // what it writes, in the sandbox
  std::string arguments;  // the command line; the script, if any, is script.txt
  std::string script;
  int status;  // how the run ends when the file cannot be written
};

// The six writers, as a user makes each write its file.
const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"the exported page", "PS/ABC.PS", Headless,
       Start + Click(80, 45) + Settle + "type abc\nkey enter\n" + Settle + "key enter\n" + Settle,
       0},
      {"the editor's save", "MOTIF/BAD.mtf", Headless,
       Start + Click(160, 466) + Settle + Click(560, 364) + "type bad\nkey enter\n" + Settle +
           Click(300, 200) + Settle,
       0},
      {"random.mtf", "MOTIF/random.mtf", Headless, Start + Click(10, 39) + Settle, 0},
      {"a swap file", "v_2", Headless, Start + Click(50, 60) + Settle, 0},
      {"a headless shot", "shot.png", Headless, Start + "shot shot.png\n", 2},
      {"a batch output", "out.png", "render --group p4 --png out.png", "", 1},
  };
  return writers;
}

// The run on a leash: a run still going after a minute is killed (124).
RunResult RunEnding(const Sandbox& box, const std::string& prefix, const Writer& writer) {
  box.Write("script.txt", writer.script);
  return RunCommand("cd " + Quoted(box.dir) + " && " + prefix + "timeout -k 1 60 " +
                    Quoted(ORN_BINARY) + " " + writer.arguments + " 2>&1");
}

// A pipe that nobody reads: opening it to write would wait for a reader for
// ever. Each writer ends as after any file it cannot write, and the pipe stays.
TEST(Writers, APipeAtTheNameHoldsNoWriter) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.what);
    Sandbox box;
    std::remove(box.Path(writer.file).c_str());
    ASSERT_EQ(mkfifo(box.Path(writer.file).c_str(), 0644), 0);
    const RunResult run = RunEnding(box, "", writer);
    EXPECT_EQ(run.status, writer.status) << run.output;
    struct stat info;
    ASSERT_EQ(lstat(box.Path(writer.file).c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
  }
}

// A pipe whose reader takes nothing: the exported page fills it and its write
// waits. A termination signal then ends the run as at any other moment.
TEST(Writers, ATerminationSignalEndsAWriteThatWaits) {
  const Writer& page = Writers()[0];
  Sandbox box;
  box.Write("script.txt", page.script);
  const std::string pipe = box.Path(page.file);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int capacity = fcntl(reader, F_GETPIPE_SZ);
  const pid_t program = StartProgram(box, {"--headless", "--script", "script.txt"});
  ASSERT_GT(program, 0);
  int held = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (held < capacity && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ioctl(reader, FIONREAD, &held);
  }
  EXPECT_EQ(held, capacity) << "the page never filled the pipe";
  kill(program, SIGTERM);
  EXPECT_EQ(WaitForEnd(program, 10), 0);
  close(reader);
}

// Under a file-size limit (ulimit -f) a write fails with "File too large" as
// on a full disk, instead of the program being ended by the limit's signal:
// the page's message, the shot's and the command's line, and no temporary left.
TEST(Writers, AFileSizeLimitFailsTheWriteAndLeavesNoTemporary) {
  Sandbox box;
  const struct {
    Writer writer;
    std::string line;  // empty: none (the page says so in its message box)
  } cases[] = {
      {Writers()[0], ""},
      {Writers()[4],
       "headless: cannot write the shot " + box.Path("shot.png") + ": File too large\n"},
      {Writers()[5], "ornamenta: cannot write out.png: File too large\n"},
      {{"the batch page", "out.ps", "render --group p4 --ps out.ps", "", 1},
       "ornamenta: cannot write out.ps: write failure (101)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer.what);
    box.Write("script.txt", c.writer.script);
    const std::string before = box.Names();
    // In blocks of 512 bytes: far less than any of these files.
    const RunResult run = RunEnding(box, "ulimit -f 2 && ", c.writer);
    EXPECT_EQ(run.status, c.writer.status);
    EXPECT_EQ(run.output, c.line);
    EXPECT_EQ(box.Names(), before);
  }
}

}  // namespace
