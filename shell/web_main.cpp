// The entry of the browser build: the files the user kept from earlier visits
// go into the data folder first, the program fills in the rest from the
// shipped files (built into the page, where an installation keeps them) as on
// the desktop, and runs on the browser's host. The batch commands and the
// headless runs are the desktop program's.
#include <cstdio>
#include <string>

#include "engine/state.h"
#include "platform/browser_host.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "shell/datahome.h"
#include "shell/startup.h"

namespace {

const char DataFolder[] = "/ornamenta";

}  // namespace

int main() {
  RestoreKeptFiles(DataFolder);
  std::string error;
  if (!EnterPageDataFolder(DataFolder, error)) {
    std::fprintf(stderr, "ornamenta: %s\n", error.c_str());
    ExitProgram(1);
  }
  const ScreenArea pattern{PatternLeft, PatternTop, PatternRight - PatternLeft + 1,
                           PatternBottom - PatternTop + 1};
  InstallHost(MakeBrowserHost(DataFolder, pattern));
  ExitProgram(RunOrnamenta());
}
