// The entry of the browser build: the data folder is filled from the shipped
// files (built into the page, where an installation keeps them) as on the
// desktop, the files the user kept from earlier visits go over them, and the
// program runs on the browser's host. The batch commands and the
// headless runs are the desktop program's.
#include <sys/stat.h>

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

// After a kept motif is removed: the shipped file of its name, if any, is
// there again.
void Refill() {
  std::string error;
  if (!EnterDataFolder(DataFolder, error)) {
    std::fprintf(stderr, "ornamenta: %s\n", error.c_str());
  }
}

}  // namespace

int main() {
  // The page's file system applies no umask: made here first, the data
  // folder is the user's alone to write, as on the desktop.
  mkdir(DataFolder, 0755);
  std::string error;
  if (!EnterPageDataFolder(DataFolder, error)) {
    std::fprintf(stderr, "ornamenta: %s\n", error.c_str());
    ExitProgram(1);
  }
  RestoreKeptFiles(DataFolder);
  const ScreenArea pattern{PatternLeft, PatternTop, PatternRight - PatternLeft + 1,
                           PatternBottom - PatternTop + 1};
  InstallHost(MakeBrowserHost(DataFolder, pattern, Refill));
  ExitProgram(RunOrnamenta());
}
