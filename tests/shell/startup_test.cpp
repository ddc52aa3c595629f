// The whole run and the fade at its end, in-process on the headless host.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/dos.h"
#include "platform/host.h"
#include "platform/host_internal.h"  // the host is handed over whole
#include "platform/palette.h"
#include "scenario.h"
#include "testhost.h"

namespace {

const char* const SwapFiles[] = {"v_1", "v_2", "v_3", "vv_1", "vv_2", "vv_3"};

// A click on "motif" once the first pattern is drawn, as a hand makes it.
const std::string OpenEditor = "wait 2500\n" + Click(160, 466) + "wait 1500\n";

TEST(FadeOutTest, EveryEntryButTheFirstGoesBlackOneStepPerRetrace) {
  InstallTestHost();
  WriteDacEntry(0, 10, 20, 30);
  WriteDacEntry(1, 63, 63, 63);
  WriteDacEntry(200, 5, 0, 63);
  const uint32_t start = HeadlessNowMs();
  FadeOut();
  // 63 retraces at 70 per second at least lie between the first pass and the last.
  EXPECT_GE(HeadlessNowMs() - start, 63u * 1000u / 70u);
  for (int index = 0; index <= 255; ++index) {
    uint8_t rgb[3];
    ReadDacEntry(static_cast<uint8_t>(index), rgb[0], rgb[1], rgb[2]);
    const uint8_t expected[3] = {static_cast<uint8_t>(index == 0 ? 10 : 0),
                                 static_cast<uint8_t>(index == 0 ? 20 : 0),
                                 static_cast<uint8_t>(index == 0 ? 30 : 0)};
    EXPECT_EQ(std::memcmp(rgb, expected, 3), 0) << "entry " << index;
  }
}

// A termination signal while the editor is open: the program, headless and
// waiting for input that never comes, ends as a closed window ends it.
TEST(RunTest, TerminationSignalEndsTheRunAndRemovesTheSwapFiles) {
  Sandbox box;
  std::fflush(stdout);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    std::string error;
    if (chdir(box.dir.c_str()) != 0) {
      _exit(99);
    }
    CatchTerminationSignals();
    InstallHost(MakeHeadlessHost(OpenEditor, false, error));
    ExitProgram(RunOrnamenta());
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!box.Exists("vv_3") && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool opened = box.Exists("vv_3");
  kill(program, opened ? SIGTERM : SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  ASSERT_TRUE(opened) << "the editor did not open";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  for (const char* name : SwapFiles) {
    EXPECT_FALSE(box.Exists(name)) << name;
  }
}

}  // namespace
