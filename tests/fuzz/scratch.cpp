// The fuzz targets' scratch folder, in memory where the system offers it: a
// file rewritten thousands of times a second must not reach a disk.
#include "scratch.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string Folder;

void RemoveFolder() { std::filesystem::remove_all(Folder); }

std::filesystem::path TemporaryFolder() {
  const std::filesystem::path memory = "/dev/shm";
  std::error_code error;
  return std::filesystem::is_directory(memory, error) ? memory
                                                      : std::filesystem::temp_directory_path();
}

}  // namespace

std::string ScratchPath(const std::string& name) {
  if (Folder.empty()) {
    std::string pattern = (TemporaryFolder() / "ornamenta-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("fuzz: scratch folder");
      std::abort();
    }
    Folder = pattern;
    std::atexit(RemoveFolder);
  }
  return Folder + "/" + name;
}

std::string ScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = ScratchPath(name);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!file.flush()) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}
