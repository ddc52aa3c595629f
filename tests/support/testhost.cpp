// The headless host of in-process tests, fuzz targets and benchmarks.
#include "testhost.h"

#include <string>

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"

void InstallTestHost() {
  std::string error;  // a script without lines cannot be wrong
  InstallHost(MakeHeadlessHost("", false, error));
  InitGraph();
}

uint32_t HeadlessNowMs() { return CurrentHost().NowMs(); }
