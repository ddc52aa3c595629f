// Program end: exit steps, and the orderly end that a termination signal
// asks for.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/carefulfile.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "scenario.h"

namespace {

void PrintFirst() { std::printf("first;"); }
void PrintSecond() { std::printf("second;"); }
void PrintAndEnd() {
  std::printf("ending;");
  ExitProgram(9);
}

TEST(ExitSteps, RunMostRecentFirstThenTheProgramEnds) {
  const RunResult result = RunInChild([] {
    AddExitStep(PrintFirst);
    AddExitStep(PrintSecond);
    std::printf("body;");
    ExitProgram(7);
  });
  EXPECT_EQ(result.status, 7);
  EXPECT_EQ(result.output, "body;second;first;");
}

TEST(ExitSteps, AStepThatEndsTheProgramDoesNotRunAgain) {
  const RunResult result = RunInChild([] {
    AddExitStep(PrintFirst);
    AddExitStep(PrintAndEnd);
    ExitProgram(0);
  });
  EXPECT_EQ(result.status, 9);
  EXPECT_EQ(result.output, "ending;first;");
}

// The signal is only noted; the next poll ends the run through the exit
// steps with status 0. A second signal before then ends the program at once.
TEST(TerminationSignal, EndsTheRunAtTheNextPoll) {
  const RunResult once = RunInChild([] {
    CatchTerminationSignals();
    AddExitStep(PrintFirst);
    std::raise(SIGTERM);
    std::printf("body;");
    KeyPressed();
    std::printf("not ended;");
  });
  EXPECT_EQ(once.status, 0);
  EXPECT_EQ(once.output, "body;first;");
  const RunResult twice = RunInChild([] {
    CatchTerminationSignals();
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    std::printf("not ended;");
  });
  EXPECT_EQ(twice.status, -1);
  EXPECT_EQ(twice.output, "");
}

// A run that ends while a file is half written leaves the older file as it
// was and no unfinished copy beside it.
TEST(TerminationSignal, RemovesTheUnfinishedCopyOfAFileBeingWritten) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(::testing::TempDir()) / "ending_while_writing";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string target = (folder / "PAGE.PS").string();
  std::ofstream(target) << "older";
  const RunResult result = RunInChild([&] {
    CatchTerminationSignals();
    CarefulFile file;
    int hostError = 0;
    if (!BeginCarefulFile(target, file, hostError) ||
        !WriteAllBytes(file.fd, "half", 4, hostError)) {
      std::printf("not begun;");
    }
    std::raise(SIGTERM);
    KeyPressed();
    std::printf("not ended;");
  });
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"PAGE.PS"});
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "older");
  fs::remove_all(folder);
}

}  // namespace
