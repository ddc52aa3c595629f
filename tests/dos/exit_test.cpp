// Program end: exit steps, and the orderly end that a termination signal
// asks for.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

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

}  // namespace
