// Fuzz target: the configuration reader over any file.
#include <cstdint>
#include <iostream>

#include "scratch.h"
#include "shell/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > MaxFuzzInput) {
    return 0;
  }
  // Nearly every input lacks keys, and each lack is a line on standard error.
  static const bool quiet = (std::cerr.rdbuf(nullptr), true);
  (void)quiet;
  ReadConfigFrom(ScratchFile("tilmap.cfg", data, size));
  return 0;
}
