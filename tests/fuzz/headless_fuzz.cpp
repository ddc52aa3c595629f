// Fuzz target: the headless script reader over any text. A script that reads
// is then carried out for a while under a program that keeps polling, and
// the pointer must stay on the screen throughout.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "scratch.h"

namespace {

constexpr int Rounds = 200;

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

// Keys, pointer, presses and a short delay, over and over: every poll the
// host's script is serviced at.
void Drive() {
  for (int round = 0; round < Rounds; ++round) {
    while (KeyPressed()) {
      ReadKey();
    }
    const PointerState pointer = PollPointer();
    if (pointer.x < 0 || pointer.x > 639 || pointer.y < 0 || pointer.y > 479) {
      Fail("pointer off the screen at " + std::to_string(pointer.x) + "," +
           std::to_string(pointer.y));
    }
    TakeButtonPresses();
    Delay(static_cast<unsigned>(round % 7) * 10);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > MaxFuzzInput) {
    return 0;
  }
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::unique_ptr<Host> host = MakeHeadlessHost(script, false, error);
  if (host == nullptr) {
    if (error.rfind("line ", 0) != 0) {
      Fail("a refused script without the line named: " + error);
    }
    return 0;
  }
  // A shot writes a file wherever the script says: such scripts are only read.
  if (script.find("shot") != std::string::npos) {
    return 0;
  }
  InstallHost(std::move(host));
  Drive();
  return 0;
}
