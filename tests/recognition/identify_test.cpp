// Recognition of the seventeen groups on pictures the program renders (known
// answers), refusals of pictures without a sure answer, the JSON, the overlay
// drawn where the program draws the elements, and pictures that cannot be read.
#include "recognition/identify.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/state.h"
#include "platform/png.h"
#include "recognition/picturefile.h"
#include "scenario.h"
#include "screens.h"

namespace {

// Renders share one sandbox: the shipped data with the cell grid turned off
// (the grid lines are part of the picture, and their own symmetry is not
// the group's).
class Recognition : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    box_ = new Sandbox();
    std::string config = box_->Read("system/tilmap.cfg");
    const std::string key = "[start with grid 0-no 1-yes]\n";
    config.replace(config.find(key) + key.size(), 1, "0");
    box_->Write("system/tilmap.cfg", config);
  }
  static void TearDownTestSuite() { delete box_; }

  static RunResult Run(const std::string& arguments) {
    return RunCommand("cd '" + box_->dir + "' && '" + std::string(ORN_BINARY) + "' " + arguments +
                      " 2>&1");
  }
  // A group rendered filled to the edges; its path in the sandbox.
  static std::string Render(const std::string& group, const std::string& motif, int scale,
                            const std::string& size, const std::string& extra = "") {
    const std::string name = group + "-" + motif + "-" + std::to_string(scale) + extra + ".png";
    const RunResult run =
        Run("render --group " + group + " --motif MOTIF/" + motif + ".mtf --fill --scale " +
            std::to_string(scale) + " --size " + size + " " + extra + " --png " + name);
    EXPECT_EQ(run.status, 0) << run.output;
    return box_->Path(name);
  }
  static Identification IdentifyFile(const std::string& path) {
    RgbPicture picture;
    std::string error;
    EXPECT_TRUE(ReadPicture(path, picture, error)) << error;
    return Identify(picture);
  }
  static Sandbox* box_;
};
Sandbox* Recognition::box_ = nullptr;

struct RenderCase {
  const char* motif;
  int scale;
  const char* size;
};

TEST_F(Recognition, NamesEachOfTheSeventeenGroups) {
  const RenderCase cases[] = {{"leaf", 2, "700x600"}};
  for (const RenderCase& c : cases) {
    for (int g = 1; g <= GroupCount; ++g) {
      const Identification id = IdentifyFile(Render(GroupNames[g], c.motif, c.scale, c.size));
      EXPECT_TRUE(id.sure) << GroupNames[g] << " " << c.motif << ": " << id.refusal;
      EXPECT_EQ(id.verdict.group, GroupNames[g]) << c.motif << " scale " << c.scale;
    }
  }
}

// Pixels of pseudo-random grey: no repeat at all.
RgbPicture Noise(int width, int height) {
  RgbPicture noise{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  uint32_t state = 12345;
  for (uint8_t& byte : noise.rgb) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 23);
  }
  return noise;
}

TEST_F(Recognition, RefusesWhatHasNoSureAnswer) {
  const Identification noise = Identify(Noise(300, 260));
  EXPECT_FALSE(noise.sure);
  EXPECT_EQ(noise.refusal.rfind("no repeat", 0), 0u) << noise.refusal;
  // One and a half cells of p2 each way.
  const Identification few = IdentifyFile(Render("p2", "leaf", 4, "360x300"));
  EXPECT_FALSE(few.sure);
  EXPECT_NE(few.refusal.find("2 x 2"), std::string::npos) << few.refusal;
}

// Renders whose overlapping motif copies, drawn over each other, truly lack
// a symmetry of their group (or keep it only in part): the claim that decides
// scores between "no" and "yes", and the picture is refused with the two
// groups it lies between instead of being named surely wrong.
TEST_F(Recognition, RefusesWhatADrawingKeepsOnlyInPart) {
  const struct {
    const char* group;
    const char* motif;
    const char* first;
    const char* second;
  } cases[] = {{"p2gg", "spiral", "pg", "p2gg"},
               {"c2mm", "letter", "p2", "p1"},
               {"p6mm", "letter", "p1", "cm"}};
  for (const auto& c : cases) {
    const Identification id = IdentifyFile(Render(c.group, c.motif, 1, "800x600"));
    EXPECT_FALSE(id.sure) << c.group << " " << c.motif << " named " << id.verdict.group;
    const std::string first = std::string("no sure answer: ") + c.first + " (";
    EXPECT_EQ(id.refusal.rfind(first, 0), 0u) << c.group << " " << c.motif << ": " << id.refusal;
    EXPECT_NE(id.refusal.find(std::string(" or ") + c.second + " ("), std::string::npos)
        << c.group << " " << c.motif << ": " << id.refusal;
  }
}

TEST_F(Recognition, CommandPrintsTheGroupFirstOrOneLineWhyNot) {
  Render("p4gm", "leaf", 2, "700x600");
  RunResult run = Run("identify p4gm-leaf-2.png");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.substr(0, 5), "p4gm\n") << run.output;
  EXPECT_NE(run.output.find("4-fold centres on mirrors: no, so p4gm"), std::string::npos);

  std::string error;
  std::vector<uint32_t> noise(200 * 200);
  const RgbPicture grey = Noise(200, 200);
  for (size_t i = 0; i < noise.size(); ++i) {
    noise[i] = grey.rgb[3 * i] * 0x010101u;
  }
  ASSERT_TRUE(WritePng(box_->Path("noise.png"), noise, 200, 200, error)) << error;
  run = RunCommand("cd '" + box_->dir + "' && '" + ORN_BINARY + "' identify noise.png 2>err");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output.find("p"), std::string::npos) << "no symbol line: " << run.output;
  const std::string err = box_->Read("err");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("no repeat"), std::string::npos) << err;
}

TEST_F(Recognition, JsonHoldsGroupLatticeScoresAndReasoning) {
  Render("p31m", "leaf", 2, "700x600");
  const RunResult run =
      RunCommand("cd '" + box_->dir + "' && '" + ORN_BINARY + "' identify --json p31m-leaf-2.png");
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json json = nlohmann::json::parse(run.output);
  EXPECT_EQ(json["group"], "p31m");
  EXPECT_TRUE(json["refusal"].is_null());
  EXPECT_EQ(json["lattice"]["type"], "hexagonal");
  EXPECT_NEAR(
      std::hypot(json["lattice"]["t1"][0].get<double>(), json["lattice"]["t1"][1].get<double>()),
      108, 0.5);  // the shipped lattice, 1.8 x grid factor 30, at scale 2
  EXPECT_GE(json["scores"].size(), 9u);
  EXPECT_EQ(json["groups"][0]["group"], "p31m");
  const std::string reasoning = json["reasoning"];
  EXPECT_NE(reasoning.find("3-fold centres all on mirrors: no, so p31m"), std::string::npos);
}

// The overlay's black pixels (its elements) lie on the program's own
// elements drawn over the same pattern, both at scale 1 (the overlay's for a
// picture of this size), so that glide lines' dashes are alike.
TEST_F(Recognition, OverlayDrawsTheElementsWhereTheProgramDoesThem) {
  for (const char* group : {"p4gm", "p2mg", "p3m1", "c2mm"}) {
    const std::string plain = Render(group, "leaf", 1, "700x600");
    const std::string drawn = Render(group, "leaf", 1, "700x600", "--elements");
    const RunResult run = Run("identify " + plain + " --png overlay.png");
    ASSERT_EQ(run.status, 0) << run.output;
    int width = 0, height = 0, w2 = 0, h2 = 0;
    const std::vector<uint32_t> overlay = LoadPng(box_->Path("overlay.png"), width, height);
    const std::vector<uint32_t> program = LoadPng(drawn, w2, h2);
    ASSERT_EQ(width, w2);
    long black = 0, near = 0;
    for (int y = 2; y < height - 2; ++y) {
      for (int x = 2; x < width - 2; ++x) {
        if (overlay[static_cast<size_t>(y) * width + x] != 0) {
          continue;
        }
        ++black;
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy) {
          for (int dx = -2; dx <= 2 && !found; ++dx) {
            found = program[static_cast<size_t>(y + dy) * width + x + dx] == 0;
          }
        }
        near += found;
      }
    }
    EXPECT_GT(black, 2000) << group;
    EXPECT_GT(near, black * 95 / 100) << group << ": " << near << " of " << black;
  }
}

}  // namespace
