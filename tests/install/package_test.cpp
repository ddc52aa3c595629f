// The Debian package of this build, where the Debian tools are there: it is
// made from the build folder, holds the program and its files in the usual
// places, depends on the libraries the binary links, and the program unpacked
// from it draws what the build in the repository draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "outside_fixture.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

bool HaveDebianTools() {
  return RunCommand("command -v dpkg-deb && command -v dpkg-shlibdeps").status == 0;
}

using Package = OutsideRepository;

TEST_F(Package, HoldsTheProgramAndItsFilesAndComputedDependencies) {
  if (!HaveDebianTools()) {
    GTEST_SKIP() << "no dpkg-deb or dpkg-shlibdeps here";
  }
  const RunResult pack = RunCommand(Quoted(ORN_CPACK) + " -G DEB --config " +
                                    Quoted(std::string(ORN_BUILD_DIR) + "/CPackConfig.cmake") +
                                    " -B " + Quoted(box_.Path("package")) + " 2>&1");
  ASSERT_EQ(pack.status, 0) << pack.output;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(box_.Path("package"))) {
    deb = entry.path().extension() == ".deb" ? entry.path().string() : deb;
  }
  ASSERT_NE(deb, "") << pack.output;

  const RunResult contents = RunCommand("dpkg-deb -c " + Quoted(deb));
  ASSERT_EQ(contents.status, 0);
  for (const char* file :
       {"./usr/bin/ornamenta", "./usr/lib/ornamenta/ornamenta-window.so",
        "./usr/share/ornamenta/system/tilmap.cfg", "./usr/share/ornamenta/system/tilmap.dat",
        "./usr/share/ornamenta/MOTIF/random.mtf", "./usr/share/applications/ornamenta.desktop",
        "./usr/share/man/man1/ornamenta.1", "./usr/share/icons/hicolor/32x32/apps/ornamenta.png",
        "./usr/share/icons/hicolor/256x256/apps/ornamenta.png"}) {
    EXPECT_NE(contents.output.find(std::string(file) + "\n"), std::string::npos) << file;
  }
  const RunResult depends = RunCommand("dpkg-deb -f " + Quoted(deb) + " Depends");
  ASSERT_EQ(depends.status, 0);
  for (const char* library : {"libc6 ", "libpng16-16 ", "libsdl2-2.0-0 ", "libstdc++6 "}) {
    EXPECT_NE(depends.output.find(library), std::string::npos) << depends.output;
  }

  ASSERT_EQ(RunCommand("dpkg-deb -x " + Quoted(deb) + " " + Quoted(box_.Path("root"))).status, 0);
  const RunResult run =
      RunOutside(box_.Path("root/usr/bin/ornamenta"), "render --group p4gm --png out.png");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(RunInRepository("render --group p4gm --png out.png").status, 0);
  EXPECT_TRUE(box_.Read("work/out.png") == box_.Read("out.png"));
}

}  // namespace
