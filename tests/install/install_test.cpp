// The installed program: this build installed into a temporary prefix and
// started from a folder of its own with a fresh home must lay its files out in
// the usual places, behave as the program in the repository does, keep the
// user's files in the data folder across starts, and refuse a data folder it
// cannot use in one line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "outside_fixture.h"
#include "scenario.h"
#include "screens.h"

namespace {

namespace fs = std::filesystem;

const char* const SharedFiles[] = {"system/tilmap.cfg", "system/tilmap.dat", "MOTIF/leaf.mtf",
                                   "MOTIF/letter.mtf",  "MOTIF/random.mtf",  "MOTIF/spiral.mtf"};
const int IconSizes[] = {32, 48, 64, 128, 256};
constexpr int IconSource = 64;  // the icon's square of the rendered pattern

// The click on the name of p4gm in the group list, and the rendering after it.
const std::string SelectP4gm = "wait 3000\n" + Click(30, 352) + "wait 3000\n";

class Installed : public OutsideRepository {
 protected:
  void SetUp() override {
    OutsideRepository::SetUp();
    const RunResult install = RunCommand(Quoted(ORN_CMAKE) + " --install " + Quoted(ORN_BUILD_DIR) +
                                         " --prefix " + Quoted(Prefix("")) + " 2>&1");
    ASSERT_EQ(install.status, 0) << install.output;
  }

  std::string Prefix(const std::string& relative) const { return box_.Path("prefix/" + relative); }

  RunResult Run(const std::string& arguments, const std::string& environment = "") const {
    return RunOutside(Prefix("bin/ornamenta"), arguments, environment);
  }

  // The folder as the program names it: without a trailing separator.
  static std::string Unslashed(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
      folder.pop_back();
    }
    return folder;
  }

  // What a folder holds, every path inside it relative to it, sorted.
  static std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      paths.push_back(entry.path().lexically_relative(folder).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }
};

TEST_F(Installed, PutsEveryFileInItsUsualPlace) {
  EXPECT_EQ(fs::status(Prefix("bin/ornamenta")).permissions() & fs::perms::owner_exec,
            fs::perms::owner_exec);
  // Where the program looks for its window module, from its own folder.
  EXPECT_TRUE(fs::is_regular_file(Prefix("lib/ornamenta/ornamenta-window.so")));
  for (const char* file : SharedFiles) {
    EXPECT_TRUE(box_.Read(std::string("prefix/share/ornamenta/") + file) == box_.Read(file))
        << file;
  }
  const std::string desktop = Prefix("share/applications/ornamenta.desktop");
  const RunResult validation = RunCommand("desktop-file-validate " + Quoted(desktop) + " 2>&1");
  EXPECT_EQ(validation.status, 0) << validation.output;
  EXPECT_EQ(validation.output, "");
  // The licence, in Debian's machine-readable form, and the changelog.
  EXPECT_EQ(box_.Read("prefix/share/doc/ornamenta/copyright").rfind("Format: ", 0), 0u);
  EXPECT_NE(box_.Read("prefix/share/doc/ornamenta/copyright").find("\nLicense: Expat\n"),
            std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(Prefix("share/doc/ornamenta/changelog.gz")));
  const std::string manual = Quoted(Prefix("share/man/man1/ornamenta.1.gz"));
  const RunResult page = RunCommand("MANWIDTH=80 man -l " + manual + " 2>&1");
  EXPECT_EQ(page.status, 0) << page.output;
  for (const char* part : {"SYNOPSIS", "BATCH COMMANDS", "HEADLESS SCRIPTS", "FILES", "--data"}) {
    EXPECT_NE(page.output.find(part), std::string::npos) << part << " in\n" << page.output;
  }
  const RunResult warnings = RunCommand("man --warnings -l " + manual + " 2>&1 >/dev/null");
  EXPECT_EQ(warnings.output, "");
}

// Each icon is the corner of the program's own p4gm window with the icon's
// motif, scaled to its size.
TEST_F(Installed, IconsAreThePatternWindowScaled) {
  const RunResult render = RunInRepository("render --group p4gm --motif " ORN_SOURCE_DIR
                                           "/packaging/icon.mtf --png window.png");
  ASSERT_EQ(render.status, 0) << render.output;
  int windowWidth = 0;
  int windowHeight = 0;
  const std::vector<uint32_t> window = LoadPng(box_.Path("window.png"), windowWidth, windowHeight);
  ASSERT_FALSE(window.empty());
  for (const int size : IconSizes) {
    SCOPED_TRACE(size);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> icon =
        LoadPng(Prefix("share/icons/hicolor/" + name + "/apps/ornamenta.png"), width, height);
    ASSERT_EQ(width, size);
    ASSERT_EQ(height, size);
    int wrong = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint32_t expected =
            window[(y * IconSource / size) * windowWidth + x * IconSource / size];
        wrong += icon[y * size + x] != expected ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Installed, HeadlessRunShowsWhatTheRepositoryShows) {
  box_.Write("work/script.txt", std::string(SelectP4gm) + "shot shot.png\n");
  const RunResult run = Run("--headless --script script.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(RunScript(box_, std::string(SelectP4gm) + "shot shot.png\n").status, 0);
  const std::vector<uint8_t> shot = ReadShot(Work("shot.png"));
  ASSERT_FALSE(shot.empty());
  EXPECT_TRUE(shot == ReadShot(box_.Path("shot.png")));
  // The data folder was made and filled, and holds nothing of the run's own.
  for (const char* file : SharedFiles) {
    EXPECT_TRUE(box_.Read(std::string("home/.local/share/ornamenta/") + file) == box_.Read(file))
        << file;
  }
  EXPECT_EQ(Listing(DataHome("PS")), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(DataHome("shot.png")));
}

// Files named on the command line, inputs and outputs, are the start folder's.
TEST_F(Installed, BatchCommandsNameFilesFromTheFolderTheyStartIn) {
  fs::copy_file(box_.Path("MOTIF/leaf.mtf"), Work("leaf.mtf"));
  fs::copy_file(box_.Path("system/tilmap.dat"), Work("my.dat"));
  struct Case {
    std::string outside;     // run in work/
    std::string repository;  // the same, run in the repository
    std::string output;
  };
  const Case cases[] = {
      {"render --group p4gm --png out.png", "render --group p4gm --png out.png", "out.png"},
      {"render --group p1 --motif leaf.mtf --ps out.ps",
       "render --group p1 --motif MOTIF/leaf.mtf --ps out.ps", "out.ps"},
      {"sheet --database my.dat --png sheet.png", "sheet --png sheet.png", "sheet.png"},
  };
  for (const Case& call : cases) {
    SCOPED_TRACE(call.outside);
    const RunResult run = Run(call.outside);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(RunInRepository(call.repository).status, 0);
    EXPECT_TRUE(box_.Read("work/" + call.output) == box_.Read(call.output));
    EXPECT_FALSE(fs::exists(DataHome(call.output)));
  }
  const RunResult check = Run("check-database my.dat");
  EXPECT_EQ(check.status, 0) << check.output;
}

TEST_F(Installed, DataFolderKeepsTheUsersFilesAcrossStarts) {
  ASSERT_EQ(Run("render --group p4gm --png first.png").status, 0);
  const std::string oneDot = "   10   10    4\r\n";
  box_.Write("home/.local/share/ornamenta/MOTIF/random.mtf", oneDot);
  fs::remove(DataHome("system/tilmap.dat"));
  const RunResult second = Run("render --group p4gm --png second.png");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(box_.Read("home/.local/share/ornamenta/MOTIF/random.mtf"), oneDot);
  // What the user removed comes back from the installation.
  EXPECT_TRUE(box_.Read("home/.local/share/ornamenta/system/tilmap.dat") ==
              box_.Read("system/tilmap.dat"));
  box_.Write("MOTIF/random.mtf", oneDot);
  ASSERT_EQ(RunInRepository("render --group p4gm --png second.png").status, 0);
  EXPECT_TRUE(box_.Read("work/second.png") == box_.Read("second.png"));
  EXPECT_TRUE(box_.Read("work/second.png") != box_.Read("work/first.png"));
}

TEST_F(Installed, DataFolderChosenWithTheOption) {
  const RunResult run = Run("render --group p4gm --data chosen --png out.png");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Listing(Work("chosen")),
            (std::vector<std::string>{"MOTIF", "MOTIF/leaf.mtf", "MOTIF/letter.mtf",
                                      "MOTIF/random.mtf", "MOTIF/spiral.mtf", "PS", "system",
                                      "system/tilmap.cfg", "system/tilmap.dat"}));
  EXPECT_TRUE(fs::exists(Work("out.png")));
  EXPECT_FALSE(fs::exists(Home(".local")));
}

// A folder under a regular file cannot be made, even by root; a PS that is a
// file stops the filling after the shared files were copied.
TEST_F(Installed, UnusableDataFolderFailsInOneLineAndLeavesNothing) {
  box_.Write("work/afile", "");
  box_.Write("work/taken/system/tilmap.cfg", box_.Read("system/tilmap.cfg"));
  box_.Write("work/taken/PS", "");
  box_.Write("work/script.txt", "shot shot.png\n");
  struct Case {
    std::string arguments;
    std::string environment;
    std::string folder;  // as the message names it
  };
  const Case cases[] = {
      {"render --group p1 --png out.png --data afile/sub", "", Work("afile/sub")},
      {"--data " + Work("afile/sub") + " --headless --script script.txt", "", Work("afile/sub")},
      {"check-database", "XDG_DATA_HOME=" + Work("afile"), Work("afile/ornamenta")},
      {"render --group p1 --png out.png", "HOME=" + Work("afile"), Work("afile/.local")},
      {"sheet --data taken --png out.png", "", Work("taken")},
  };
  const std::vector<std::string> before = Listing(Work(""));
  for (const Case& call : cases) {
    SCOPED_TRACE(call.arguments);
    const RunResult run = Run(call.arguments, call.environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("data folder " + call.folder), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_EQ(Listing(Work("")), before);
    EXPECT_EQ(Listing(Home("")), std::vector<std::string>{});
  }
}

// The program writes its swap files and temporaries into the data folder: one
// that another user owns, or that every user may write in, is refused, chosen
// or by default. A folder named with --data that holds other things (a home)
// is not filled; an empty one, or one laid out as a data folder, is.
TEST_F(Installed, DataFolderMustBeTheUsersOwnAndForTheProgram) {
  const bool root = geteuid() == 0;
  fs::create_directories(Work("open"));
  fs::permissions(Work("open"), fs::perms::all | fs::perms::sticky_bit);
  fs::create_directories(Work("theirs"));
  fs::create_directories(Work("xdg/ornamenta"));
  if (root) {
    ASSERT_EQ(chown(Work("theirs").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(Work("xdg/ornamenta").c_str(), 65534, 65534), 0);
  }
  box_.Write("home/.profile", "");
  box_.Write("work/script.txt", "");
  box_.Write("work/stuff/notes.txt", "mine");
  fs::create_directories(Work("empty"));
  box_.Write("work/motifs/MOTIF/mine.mtf", "   10   10    4\r\n");
  struct Case {
    std::string arguments;
    std::string environment;
    std::string folder;  // as the message names it
    const char* why;     // empty: the folder is used
    bool needsRoot;      // to give a folder to another user
  };
  const std::string render = "render --group p1 --png out.png ";
  const Case cases[] = {
      {render + "--data open", "", Work("open"), "every user may write in it", false},
      {render + "--data theirs", "", Work("theirs"), "belongs to another user", true},
      {"check-database", "XDG_DATA_HOME=" + Work("xdg"), Work("xdg/ornamenta"),
       "belongs to another user", true},
      {render + "--data stuff", "", Work("stuff"), "not empty", false},
      {"--data " + Home("") + " --headless --script script.txt", "", Home(""), "not empty", false},
      {render + "--data empty", "", Work("empty"), "", false},
      {render + "--data motifs", "", Work("motifs"), "", false},
  };
  for (const Case& call : cases) {
    SCOPED_TRACE(call.arguments);
    if (call.needsRoot && !root) {
      continue;  // only root can give a folder away
    }
    const std::vector<std::string> before = Listing(call.folder);
    const RunResult run = Run(call.arguments, call.environment);
    if (call.why[0] == '\0') {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_TRUE(fs::exists(call.folder + "/system/tilmap.dat"));
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("data folder " + Unslashed(call.folder)), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(call.why), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_EQ(Listing(call.folder), before);
  }
  EXPECT_TRUE(box_.Read("work/motifs/MOTIF/mine.mtf") == "   10   10    4\r\n");
}

TEST_F(Installed, MissingSharedDataFailsInOneLine) {
  if (fs::exists(std::string(ORN_SHARED_INSTALLED) + "/system/tilmap.cfg")) {
    GTEST_SKIP() << "the configured prefix holds an installation, which stands in";
  }
  fs::remove_all(Prefix("share/ornamenta"));
  const RunResult run = Run("render --group p1 --png out.png");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("no shared data"), std::string::npos) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  EXPECT_EQ(Listing(Home("")), std::vector<std::string>{});
  // A data folder that already has its files does without.
  const RunResult complete = Run("render --group p1 --png out.png --data " + box_.dir);
  EXPECT_EQ(complete.status, 0) << complete.output;
}

}  // namespace
