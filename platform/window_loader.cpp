// MakeWindowHost: finds the window module, loads it, and asks it for a backend.
// The module stays loaded until the program ends.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/window_module.h"

namespace {

// The file name comes from the build, which names the module.
const std::string ModuleName = ORN_WINDOW_MODULE;

// The folder the running program lies in; empty when it cannot be told.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    return "";
  }
  const std::string program(path, static_cast<size_t>(length));
  return program.substr(0, program.rfind('/'));
}

// Where the module is looked for, in order: beside the program (the build
// tree), then in lib/ornamenta beside the program's bin folder (an install).
std::vector<std::string> ModuleFolders(const std::string& programFolder) {
  return {programFolder, programFolder + "/../lib/ornamenta"};
}

}  // namespace

std::unique_ptr<Host> MakeWindowHost(int scale, std::string& error) {
  const std::string programFolder = ProgramFolder();
  if (programFolder.empty()) {
    error = "cannot open a window: the program's own folder cannot be found";
    return nullptr;
  }
  std::string searched;
  for (const std::string& folder : ModuleFolders(programFolder)) {
    const std::string path = folder + "/" + ModuleName;
    searched += (searched.empty() ? "" : " nor in ") + folder;
    if (access(path.c_str(), F_OK) != 0) {
      continue;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      error = std::string("cannot open a window: ") + dlerror();
      return nullptr;
    }
    const auto entry =
        reinterpret_cast<decltype(&OrnamentaWindowHost)>(dlsym(module, "OrnamentaWindowHost"));
    if (entry == nullptr) {
      error = "cannot open a window: " + path + " offers no window host";
      return nullptr;
    }
    std::unique_ptr<HostBackend> backend(entry(scale, error));
    return backend ? std::make_unique<Host>(std::move(backend)) : nullptr;
  }
  error = "cannot open a window: " + ModuleName + " is neither in " + searched;
  return nullptr;
}
