// The program as the README starts it, in a fresh clone of the repository:
// scripts/run builds and installs it in the clone's build folder and gives it
// a data folder there, so that "random" and "save as" (in a headless run
// through the same start) change nothing that git sees; the README's install
// step then works at once, ships the tracked data only, and the installed
// program runs from an unrelated folder. The clone is of the committed state.
#include <gtest/gtest.h>

#include <string>

#include "outside_fixture.h"
#include "scenario.h"

namespace {

using Clone = OutsideRepository;

// The environment of a build in the clone: the compiler cache where there is
// one, with the clone's own paths taken as relative, so that a second run
// (and a build of the same sources elsewhere) compiles nothing again.
std::string CompilerCache(const std::string& clone) {
  if (RunCommand("command -v ccache >/dev/null").status != 0) {
    return "";
  }
  return "CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=" +
         Quoted(clone) + " CCACHE_NOHASHDIR=1 ";
}

TEST_F(Clone, ScriptsRunChangesNoTrackedFileAndInstallFollows) {
  const std::string clone = box_.Path("clone");
  ASSERT_EQ(RunCommand("git clone -q " + Quoted(ORN_SOURCE_DIR) + " " + Quoted(clone)).status, 0);

  // "random", then the editor: a dot drawn, "save as" STAR, the editor closed.
  box_.Write("script.txt", "wait 3000\n" + Click(50, 30) + "wait 3000\n" + Click(160, 466) +
                               "wait 1500\n" + Click(146, 81) + "wait 500\n" + Click(560, 364) +
                               "wait 1000\ntype star\nkey enter\nwait 2000\n" + Click(506, 40) +
                               "wait 2000\n");
  const RunResult run = RunCommand("cd " + Quoted(clone) + " && env " + CompilerCache(clone) +
                                   "timeout -k 10 1800 scripts/run --headless --script " +
                                   Quoted(box_.Path("script.txt")) + " 2>&1");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(box_.Read("clone/build/data/MOTIF/STAR.mtf"), "");
  EXPECT_NE(box_.Read("clone/build/data/MOTIF/random.mtf"), box_.Read("clone/MOTIF/random.mtf"));
  // Nothing new, changed or even ignored outside the build folder.
  EXPECT_EQ(RunCommand("git -C " + Quoted(clone) + " status --porcelain --ignored").output,
            "!! build/\n");

  const RunResult install =
      RunCommand(Quoted(ORN_CMAKE) + " --install " + Quoted(clone + "/build") + " --prefix " +
                 Quoted(box_.Path("prefix")) + " 2>&1");
  ASSERT_EQ(install.status, 0) << install.output;
  const std::string tracked =
      RunCommand("cd " + Quoted(clone) + " && git ls-files system MOTIF | sort").output;
  const std::string shipped = RunCommand("cd " + Quoted(box_.Path("prefix/share/ornamenta")) +
                                         " && find . -type f | cut -c3- | sort")
                                  .output;
  EXPECT_EQ(shipped, tracked);
  const RunResult outside =
      RunOutside(box_.Path("prefix/bin/ornamenta"), "render --group p4gm --png out.png");
  EXPECT_EQ(outside.status, 0) << outside.output;
  EXPECT_NE(box_.Read("work/out.png"), "");
}

}  // namespace
