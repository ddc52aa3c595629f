// The batch commands' outputs against what is at their names: a file that
// may not be written, permission bits, links, a link planted where a
// temporary could go, the longest names, and a command ended by a signal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "scenario.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The command as a user without privileges: root ignores permission bits, so
// a root test gives the sandbox to nobody and runs it as nobody.
RunResult BatchUnprivileged(const Sandbox& box, const std::string& arguments) {
  std::string command = "cd " + Quoted(box.dir) + " && ";
  if (geteuid() == 0) {
    command += "chown -R 65534:65534 . && setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  return RunCommand(command + Quoted(ORN_BINARY) + " " + arguments + " 2>&1");
}

// A file that may not be written is not replaced; one that may keeps its
// permission bits.
TEST(BatchOutputs, PermissionsAreKept) {
  if (geteuid() == 0 && std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "running as root without setpriv: no way to be denied access";
  }
  const struct {
    const char* option;
    const char* file;
    mode_t mode;
    bool replaced;
  } cases[] = {
      {"--png", "ro.png", 0444, false}, {"--svg", "ro.svg", 0444, false},
      {"--ps", "ro.ps", 0400, false},   {"--png", "own.png", 0600, true},
      {"--svg", "own.svg", 0640, true}, {"--ps", "own.ps", 0604, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.file);
    Sandbox box;
    box.Write(c.file, "older");
    ASSERT_EQ(chmod(box.Path(c.file).c_str(), c.mode), 0);
    const RunResult run =
        BatchUnprivileged(box, std::string("render --group p4 ") + c.option + " " + c.file);
    if (c.replaced) {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_NE(box.Read(c.file), "older");
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output,
                "ornamenta: cannot write " + std::string(c.file) + ": Permission denied\n");
      EXPECT_TRUE(box.Read(c.file) == "older") << "replaced";
    }
    EXPECT_EQ(ModeOf(box.Path(c.file)), c.mode);
  }
}

// An output named by a link writes the file the link leads to, through a
// chain of links too, and makes it when it is not there yet; the links stay.
TEST(BatchOutputs, ALinkWritesTheFileItLeadsTo) {
  Sandbox box;
  box.MakeDir("pictures");
  box.Write("pictures/old.png", "older");
  box.Write("pictures/old.ps", "older");
  const std::string links =
      "ln -s pictures/old.png picture.png && ln -s pictures/new.svg picture.svg && "
      "ln -s pictures/old.ps first.ps && ln -s first.ps page.ps";
  ASSERT_EQ(RunCommand("cd " + Quoted(box.dir) + " && " + links).status, 0);
  const RunResult run =
      RunGuarded(box, "render --group p4 --png picture.png --svg picture.svg --ps page.ps");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(box.Read("pictures/old.png").substr(1, 3), "PNG");
  EXPECT_EQ(box.Read("pictures/new.svg").substr(0, 5), "<?xml");
  EXPECT_EQ(box.Read("pictures/old.ps").substr(0, 2), "%!");
  EXPECT_EQ(RunCommand("cd " + Quoted(box.dir) + " && find . -maxdepth 1 -type l | sort").output,
            "./first.ps\n./page.ps\n./picture.png\n./picture.svg\n");
}

// A name beside an output made from the command's process number could be
// foretold, and a link planted there written through: no such name is used.
TEST(BatchOutputs, ALinkPlantedWhereATemporaryCouldGoIsNeverFollowed) {
  Sandbox box;
  box.Write("precious", "the user's own file");
  const pid_t program = StartProgram(
      box, {"render", "--group", "p4", "--png", "out.png", "--ps", "out.ps"}, [&box](pid_t pid) {
        for (const char* output : {"out.png", "out.ps"}) {
          for (const char* tag : {".part", ".tmp"}) {
            for (const char* count : {"-0", "-1"}) {
              const std::string name = output + std::string(tag) + std::to_string(pid) + count;
              symlink("precious", box.Path(name).c_str());
            }
          }
        }
      });
  ASSERT_GT(program, 0);
  EXPECT_EQ(WaitForEnd(program, 60), 0);
  EXPECT_TRUE(box.Read("precious") == "the user's own file") << "written through the link";
  EXPECT_EQ(box.Read("out.png").substr(1, 3), "PNG");
}

// Names of the longest length a folder takes are outputs like any other.
TEST(BatchOutputs, TheLongestNamesAreWritten) {
  Sandbox box;
  const std::string png = std::string(251, 'p') + ".png";
  const std::string svg = std::string(251, 's') + ".svg";
  const std::string ps = std::string(252, 'q') + ".ps";
  const RunResult run =
      RunGuarded(box, "render --group p4 --png " + png + " --svg " + svg + " --ps " + ps);
  EXPECT_EQ(run.status, 0) << run.output;
  for (const std::string& name : {png, svg, ps}) {
    EXPECT_TRUE(box.Exists(name)) << name.substr(250);
  }
}

// A command ended by Ctrl-C, SIGTERM or SIGHUP while it writes its picture
// ends by that signal and leaves nothing behind.
TEST(BatchOutputs, ATerminationSignalLeavesNoTemporary) {
  const struct {
    std::vector<std::string> arguments;
    int signal;
  } cases[] = {
      {{"render", "--group", "p1", "--fill", "--size", "16384x16384", "--png", "big.png"}, SIGINT},
      {{"render", "--group", "p1", "--fill", "--size", "16384x16384", "--png", "big.png"}, SIGHUP},
      {{"sheet", "--scale", "6", "--fill", "--png", "big.png"}, SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + strsignal(c.signal));
    Sandbox box;
    const std::string before = box.Names();
    const pid_t program = StartProgram(box, c.arguments);
    ASSERT_GT(program, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (box.Names() == before && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(program, c.signal);
    EXPECT_EQ(WaitForEnd(program, 30), 128 + c.signal);
    EXPECT_EQ(box.Names(), before);
  }
}

}  // namespace
