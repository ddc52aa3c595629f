#pragma once
// Helpers for tests that drive the whole program headless, as a user would:
// a sandbox directory with the shipped data files, a run of the binary with a
// script, and shots read back as colour numbers.

#include <cstdint>
#include <string>
#include <vector>

// A fresh temporary directory holding copies of system/ and MOTIF/ and an
// empty PS/; removed by the destructor.
struct Sandbox {
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;
  std::string dir;
  std::string Path(const std::string& relative) const;  // dir + "/" + relative
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
};

struct RunResult {
  int status;          // the program's exit status
  std::string output;  // standard output and standard error together
};

// The text as one word of a shell command line.
std::string Quoted(const std::string& text);

// Runs a shell command line; its exit status (128 + signal when killed) and
// its standard output.
RunResult RunCommand(const std::string& commandLine);

// Runs `ornamenta <arguments>` in the sandbox (standard error with standard
// output) on a short leash: killed after a few seconds and held to 512 MB of
// address space, so that an input the program would wait on or read for ever
// fails the test at once instead of hanging it or filling the machine.
RunResult RunGuarded(const Sandbox& box, const std::string& arguments);

// Writes the script into the sandbox and runs
// `ornamenta --headless --script <script> [extraArgs]` with the sandbox as
// current directory.
RunResult RunScript(const Sandbox& box, const std::string& script,
                    const std::string& extraArgs = "");

// The shipped settings (grid on, factors 30 and 3, white paper) with the cell
// range low..high both ways, as the DOS text of system/tilmap.cfg.
std::string SettingsWithRange(int low, int high);

// One entry of a group database as DOS text: the key line of the symbol, the
// lattice line (such as "1 1.5 90"), the count and the operation lines.
std::string GroupEntryText(const std::string& symbol, const std::string& lattice,
                           const std::vector<std::string>& ops);

// Any PNG read back as 0xRRGGBB pixels; empty, 0 x 0, when it cannot be read.
std::vector<uint32_t> LoadPng(const std::string& path, int& width, int& height);

// A 640 x 480 shot read back as colour numbers (each RGB mapped to the nearest
// of the 16 standard colours); empty when the file cannot be read.
std::vector<uint8_t> ReadShot(const std::string& pngPath);

// The colour number of the standard palette for 0xRRGGBB, or -1.
int ColourOfRgb(uint32_t rgb);

// Compares an image of colour numbers with a golden one stored under
// tests/golden/<name>.png; on a mismatch writes <name>.actual.png next to it
// and returns a description of the first differences, else an empty string.
// With ORN_UPDATE_GOLDEN=1 in the environment the golden file is (re)written.
std::string CompareWithGolden(const std::vector<uint8_t>& pixels, int width, int height,
                              const std::string& name);

// Writes colour numbers as an RGB PNG through the standard palette.
bool WriteColourPng(const std::string& path, const std::vector<uint8_t>& pixels, int width,
                    int height);
