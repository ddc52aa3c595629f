// The fade at the end of the run, in-process on the test host.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host.h"
#include "platform/palette.h"

namespace {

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

}  // namespace
