// The Debian package of this build, where the Debian tools are there: it is
// made from the build folder, holds the program and its files in the usual
// places (the licence, the changelog and the compressed manual page among
// them, and of the shared data the tracked files alone), depends on the
// libraries the binary links, passes Debian's package checker without an
// error, and the program unpacked from it tells the package's version and
// draws what the build in the repository draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "outside_fixture.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

bool HaveDebianTools() {
  return RunCommand("command -v dpkg-deb && command -v dpkg-shlibdeps").status == 0;
}

// The package of this build, made in the sandbox (skipped where the Debian
// tools are missing).
class Package : public OutsideRepository {
 protected:
  void SetUp() override {
    OutsideRepository::SetUp();
    if (!HaveDebianTools()) {
      GTEST_SKIP() << "no dpkg-deb or dpkg-shlibdeps here";
    }
    const RunResult pack = RunCommand(Quoted(ORN_CPACK) + " -G DEB --config " +
                                      Quoted(std::string(ORN_BUILD_DIR) + "/CPackConfig.cmake") +
                                      " -B " + Quoted(box_.Path("package")) + " 2>&1");
    ASSERT_EQ(pack.status, 0) << pack.output;
    for (const auto& entry : fs::directory_iterator(box_.Path("package"))) {
      deb_ = entry.path().extension() == ".deb" ? entry.path().string() : deb_;
    }
    ASSERT_NE(deb_, "") << pack.output;
  }

  std::string deb_;
};

TEST_F(Package, HoldsTheProgramAndItsFilesAndComputedDependencies) {
  const std::string& deb = deb_;
  const RunResult contents = RunCommand("dpkg-deb -c " + Quoted(deb));
  ASSERT_EQ(contents.status, 0);
  for (const char* file :
       {"./usr/bin/ornamenta", "./usr/lib/ornamenta/ornamenta-window.so",
        "./usr/share/ornamenta/system/tilmap.cfg", "./usr/share/ornamenta/system/tilmap.dat",
        "./usr/share/ornamenta/MOTIF/random.mtf", "./usr/share/applications/ornamenta.desktop",
        "./usr/share/man/man1/ornamenta.1.gz", "./usr/share/doc/ornamenta/copyright",
        "./usr/share/doc/ornamenta/changelog.gz",
        "./usr/share/icons/hicolor/32x32/apps/ornamenta.png",
        "./usr/share/icons/hicolor/256x256/apps/ornamenta.png"}) {
    EXPECT_NE(contents.output.find(std::string(file) + "\n"), std::string::npos) << file;
  }
  EXPECT_EQ(contents.output.find("/usr/share/man/man1/ornamenta.1\n"), std::string::npos);
  const RunResult depends = RunCommand("dpkg-deb -f " + Quoted(deb) + " Depends");
  ASSERT_EQ(depends.status, 0);
  for (const char* library : {"libc6 ", "libpng16-16 ", "libsdl2-2.0-0 ", "libstdc++6 "}) {
    EXPECT_NE(depends.output.find(library), std::string::npos) << depends.output;
  }

  ASSERT_EQ(RunCommand("dpkg-deb -x " + Quoted(deb) + " " + Quoted(box_.Path("root"))).status, 0);
  // The shared data is the tracked files of the checkout, nothing else.
  const std::string shipped = RunCommand("cd " + Quoted(box_.Path("root/usr/share/ornamenta")) +
                                         " && find . -type f | cut -c3- | sort")
                                  .output;
  EXPECT_EQ(shipped,
            RunCommand("cd " ORN_SOURCE_DIR " && git ls-files system MOTIF | sort").output);
  // The version the program says is the package's.
  const RunResult version = RunOutside(box_.Path("root/usr/bin/ornamenta"), "--version");
  EXPECT_EQ(version.output,
            "ornamenta " + RunCommand("dpkg-deb -f " + Quoted(deb) + " Version").output);
  const RunResult run =
      RunOutside(box_.Path("root/usr/bin/ornamenta"), "render --group p4gm --png out.png");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(RunInRepository("render --group p4gm --png out.png").status, 0);
  EXPECT_TRUE(box_.Read("work/out.png") == box_.Read("out.png"));
}

// Debian's package checker finds no error (its warnings are in the log).
TEST_F(Package, LintianFindsNoError) {
  if (RunCommand("command -v lintian").status != 0) {
    GTEST_SKIP() << "no lintian here";
  }
  const RunResult lintian = RunCommand("lintian " + Quoted(deb_) + " 2>/dev/null");
  std::printf("%s", lintian.output.c_str());
  EXPECT_EQ(lintian.output.find("E: "), std::string::npos) << lintian.output;
  EXPECT_EQ(lintian.status, 0) << lintian.output;
}

}  // namespace
