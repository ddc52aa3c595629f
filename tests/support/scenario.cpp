// Helpers for tests that drive the whole program headless: sandbox
// directories, runs of the binary, shots read back as colour numbers and
// golden images.
#include "scenario.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/png.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t StandardColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A run that hangs fails after this long instead of holding up the suite.
constexpr int RunTimeLimitSeconds = 120;
// The leash of RunGuarded: far more than any refusal takes, far less than an
// endless read of /dev/zero needs to get anywhere.
constexpr int GuardSeconds = 5;
constexpr int GuardKilobytes = 512 * 1024;

int NearestColour(uint32_t rgb) {
  int best = 0;
  long bestDistance = -1;
  for (int colour = 0; colour < 16; ++colour) {
    long distance = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const long difference = static_cast<long>((rgb >> shift) & 0xFF) -
                              static_cast<long>((StandardColours[colour] >> shift) & 0xFF);
      distance += difference * difference;
    }
    if (bestDistance < 0 || distance < bestDistance) {
      best = colour;
      bestDistance = distance;
    }
  }
  return best;
}

bool ReadColours(const std::string& path, std::vector<uint8_t>& pixels, int& width, int& height) {
  std::vector<uint32_t> rgb;
  std::string error;
  if (!ReadPng(path, rgb, width, height, error)) {
    return false;
  }
  pixels.resize(rgb.size());
  for (size_t i = 0; i < rgb.size(); ++i) {
    pixels[i] = static_cast<uint8_t>(NearestColour(rgb[i]));
  }
  return true;
}

}  // namespace

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

Sandbox::Sandbox() {
  char pattern[] = "/tmp/ornamenta-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  dir = made;
  const fs::path source = ORN_SOURCE_DIR;
  for (const char* folder : {"system", "MOTIF"}) {
    fs::copy(source / folder, fs::path(dir) / folder, fs::copy_options::recursive);
  }
  fs::create_directory(fs::path(dir) / "PS");
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

std::string Sandbox::Path(const std::string& relative) const { return dir + "/" + relative; }

void Sandbox::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Sandbox::Read(const std::string& relative) const {
  std::ifstream file(Path(relative), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool Sandbox::Exists(const std::string& relative) const {
  std::error_code ignored;
  return fs::exists(Path(relative), ignored);
}

RunResult RunCommand(const std::string& commandLine) {
  RunResult result{-1, ""};
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (pipe == nullptr) {
    result.output = "cannot start " + commandLine;
    return result;
  }
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.append(buffer, got);
  }
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

RunResult RunGuarded(const Sandbox& box, const std::string& arguments) {
  return RunCommand("cd " + Quoted(box.dir) + " && ulimit -v " + std::to_string(GuardKilobytes) +
                    " && timeout -k 1 " + std::to_string(GuardSeconds) + " " + Quoted(ORN_BINARY) +
                    " " + arguments + " 2>&1");
}

RunResult RunScript(const Sandbox& box, const std::string& script, const std::string& extraArgs) {
  box.Write("script.txt", script);
  const std::string command = "cd " + Quoted(box.dir) + " && timeout -k 5 " +
                              std::to_string(RunTimeLimitSeconds) + " " + Quoted(ORN_BINARY) +
                              " --headless --script script.txt " + extraArgs + " 2>&1";
  return RunCommand(command);
}

std::string SettingsWithRange(int low, int high) {
  const std::vector<std::string> lines = {
      "[start motif]", "random.mtf", "[start with grid 0-no 1-yes]", "1", "[grid factor]", "30",
      "[motif factor]", "3", "[left]", std::to_string(low), "[right]", std::to_string(high),
      "[top]", std::to_string(low), "[bottom]", std::to_string(high), "[paper color 0-15]",
      "15"};
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

std::string GroupEntryText(const std::string& symbol, const std::string& lattice,
                           const std::vector<std::string>& ops) {
  std::string text =
      "*" + symbol + "*\r\n" + lattice + "\r\n" + std::to_string(ops.size()) + "\r\n";
  for (const std::string& op : ops) {
    text += op + "\r\n";
  }
  return text;
}

std::vector<uint32_t> LoadPng(const std::string& path, int& width, int& height) {
  std::vector<uint32_t> rgb;
  std::string error;
  width = height = 0;
  ReadPng(path, rgb, width, height, error);
  return rgb;
}

std::vector<uint8_t> ReadShot(const std::string& pngPath) {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  if (!ReadColours(pngPath, pixels, width, height) || width != 640 || height != 480) {
    return {};
  }
  return pixels;
}

int ColourOfRgb(uint32_t rgb) {
  for (int colour = 0; colour < 16; ++colour) {
    if (StandardColours[colour] == rgb) {
      return colour;
    }
  }
  return -1;
}

std::string CompareWithGolden(const std::vector<uint8_t>& pixels, int width, int height,
                              const std::string& name) {
  const std::string base = std::string(ORN_SOURCE_DIR) + "/tests/golden/" + name;
  const char* update = std::getenv("ORN_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    fs::create_directories(fs::path(base).parent_path());
    return WriteColourPng(base + ".png", pixels, width, height) ? ""
                                                                : "cannot write " + base + ".png";
  }
  std::vector<uint8_t> golden;
  int goldenWidth = 0;
  int goldenHeight = 0;
  std::ostringstream report;
  if (!ReadColours(base + ".png", golden, goldenWidth, goldenHeight)) {
    report << "no golden image " << base << ".png (ORN_UPDATE_GOLDEN=1 writes it)";
  } else if (goldenWidth != width || goldenHeight != height) {
    report << "golden image is " << goldenWidth << " x " << goldenHeight << ", actual " << width
           << " x " << height;
  } else {
    int differing = 0;
    int left = width;
    int top = height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int expected = golden[y * width + x];
        const int actual = pixels[y * width + x];
        if (expected == actual) {
          continue;
        }
        if (++differing <= 5) {
          report << "(" << x << "," << y << ") expected " << expected << " got " << actual << "; ";
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
    if (differing == 0) {
      return "";
    }
    report << differing << " pixels differ within (" << left << "," << top << ")-(" << right << ","
           << bottom << ")";
  }
  WriteColourPng(base + ".actual.png", pixels, width, height);
  report << "; actual image written to " << base << ".actual.png";
  return report.str();
}

bool WriteColourPng(const std::string& path, const std::vector<uint8_t>& pixels, int width,
                    int height) {
  std::vector<uint32_t> rgb(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgb[i] = StandardColours[pixels[i] & 15];
  }
  std::string error;
  return WritePng(path, rgb, width, height, error);
}
