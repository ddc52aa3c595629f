// The batch commands. They set up the same state the interactive program has
// after selecting a group (configuration, motif, group entry), draw with the
// renderer into the framebuffer of a headless host, and take the pattern
// window from there, so the files hold exactly what the screen would show.
#include "shell/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "engine/elementsdraw.h"
#include "engine/groupcheck.h"
#include "engine/groupdb.h"
#include "engine/picture.h"
#include "engine/picturesvg.h"
#include "engine/state.h"
#include "engine/symmetry.h"
#include "motif/motiffile.h"
#include "platform/carefulfile.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "platform/png.h"
#include "postscript/export.h"
#include "screen/mainscreen.h"
#include "shell/config.h"
#include "shell/datahome.h"
#include "shell/identifycommand.h"

const char BatchUsage[] =
    "\n"
    "batch commands (no window; the settings, database and motif are read as at start):\n"
    "  ornamenta render --group SYMBOL [--config FILE] [--database FILE] [--motif FILE]\n"
    "                   [--png OUT.png] [--svg OUT.svg] [--ps OUT.ps] [--grey] [--elements]\n"
    "                   [--scale N] [--size WxH] [--fill] [--tile] [--dpi N] [--no-grid]\n"
    "                   [--data DIR]\n"
    "      the motif in one group (p1 .. p6mm) as the program draws it after selecting\n"
    "      that group: --png writes the 513 x 417 pattern window, --svg the same picture\n"
    "      as a vector file, --ps the page that \"Col\" writes (with --grey, the page of\n"
    "      \"B/W\"); at least one of the three\n"
    "  ornamenta sheet [--config FILE] [--database FILE] [--motif FILE] --png OUT.png\n"
    "                  [--elements] [--scale N] [--fill] [--dpi N] [--no-grid] [--data DIR]\n"
    "      the motif in all 17 groups on one PNG, five columns, each window with its\n"
    "      group symbol beneath\n"
    "  ornamenta check-database [--data DIR] [FILE]\n"
    "      checks every group entry of a database (default system/tilmap.dat), one line\n"
    "      per group, and beneath it what the operations form: the group's symbols,\n"
    "      its rotation centres, mirror and glide lines in one cell, each operation in\n"
    "      words; exit status 1 when any entry is wrong\n"
    "  ornamenta identify PICTURE [--json] [--png OUT.png] [--database FILE]\n"
    "                    [--data DIR]\n"
    "      the symmetry group of a PNG or JPEG picture of a periodic pattern: the\n"
    "      group's symbol alone on the first line, then its lattice, the score of\n"
    "      every candidate rotation, mirror and glide, and the reasoning; --json the\n"
    "      same as one JSON object, --png the picture with the lattice and the\n"
    "      group's elements drawn over it; exit status 1 when no group is sure (no\n"
    "      repeat, fewer than about 2 x 2 cells, or two groups scoring close)\n"
    "\n"
    "  --config FILE      settings (default system/tilmap.cfg)\n"
    "  --database FILE    group database (default system/tilmap.dat)\n"
    "  --elements         the symmetry elements drawn over the pattern: mirror lines\n"
    "                     solid, glide lines dashed, rotation centres as lens,\n"
    "                     triangle, square or hexagon (orders 2, 3, 4, 6)\n"
    "  --scale N          the picture at N times the resolution (1 to 64): every length\n"
    "                     N times larger, every motif dot an N x N block (sheet: 1\n"
    "                     to 6)\n"
    "  --size WxH         the picture's size in pixels, up to 16384 x 16384 (default:\n"
    "                     the window's 513 x 417 times the scale)\n"
    "  --fill             every cell that reaches the picture instead of the configured\n"
    "                     range: no empty corners\n"
    "  --tile             the smallest seamless repeat tile of the pattern; the lattice\n"
    "                     is adjusted by at most 1 % to close it in whole pixels (a line\n"
    "                     says by how much); with --size, that picture of the repeat\n"
    "  --dpi N            the resolution for print, 1 to 10000 pixels per inch: written\n"
    "                     into the PNG, and the SVG's size given in millimetres\n"
    "  --no-grid          no lattice grid, whatever the settings say\n"
    "  --ps               always the window's page: it takes no --size, --fill, --tile\n"
    "  --motif FILE       a motif file, path as given (default: the configuration's start\n"
    "                     motif in the MOTIF directory)\n"
    "  --data DIR         the data folder the defaults are read from, as for the program\n"
    "                     (files named on the command line are found from the current\n"
    "                     directory)\n"
    "\n"
    "exit status: 0 done, 1 a file could not be read or written, 2 a bad command line;\n"
    "output files are written whole or not at all; a failed command leaves none.\n";

namespace {

namespace fs = std::filesystem;

constexpr int ExitDone = 0;
constexpr int ExitFile = 1;
constexpr int ExitUsage = 2;

constexpr int WindowWidth = PatternRight - PatternLeft + 1;   // 513
constexpr int WindowHeight = PatternBottom - PatternTop + 1;  // 417

// The sheet: panels in five columns with a margin around each and the group
// symbol on a band beneath it.
constexpr int SheetColumns = 5;
constexpr int SheetRows = (GroupCount + SheetColumns - 1) / SheetColumns;
constexpr int SheetMargin = 10;
constexpr int LabelBand = 14;
constexpr int SheetBackground = 8;  // dark grey, as behind the program's own panels
constexpr int LabelColour = 15;
constexpr int CellWidth = WindowWidth + SheetMargin;
constexpr int CellHeight = WindowHeight + LabelBand + SheetMargin;
constexpr int SheetWidth = SheetColumns * CellWidth + SheetMargin;
constexpr int SheetHeight = SheetRows * CellHeight + SheetMargin;

struct BatchOptions {
  std::string command;
  std::string group;
  std::string config;    // empty: the data folder's
  std::string database;  // empty: the data folder's
  std::string motif;     // empty: the configuration's start motif
  std::string png;
  std::string ps;
  std::string svg;
  bool grey = false;
  bool elements = false;
  std::string scaleText;
  std::string sizeText;
  std::string dpiText;
  bool fill = false;
  bool tile = false;
  bool noGrid = false;
  PictureRequest picture;        // from the texts above
  std::string databaseArgument;  // check-database's optional FILE
  std::string data;              // empty: the current directory or the user's data folder
};

int Complain(int status, const std::string& text) {
  std::fprintf(stderr, "ornamenta: %s\n", text.c_str());
  return status;
}

// Reads the input whole, as its reader will, and complains (exit status 1)
// when it cannot be read; ExitDone when it can.
int CheckReadable(const std::string& what, const std::string& path) {
  std::string bytes;
  int code = 0;
  std::string refusal;
  if (!path.empty() && ReadHostFile(HostPath(path), bytes, code, refusal)) {
    return ExitDone;
  }
  const std::string why = refusal.empty() ? "" : " (" + refusal + ")";
  return Complain(ExitFile, "cannot read the " + what + " " + path + why);
}

// Whether two paths name one file, each looked up as the program looks paths
// up: the same device and inode when both exist, else the same absolute path
// once normalised.
bool SameFile(const std::string& a, const std::string& b) {
  const std::string first = HostPath(a);
  const std::string second = HostPath(b);
  struct stat firstInfo;
  struct stat secondInfo;
  if (stat(first.c_str(), &firstInfo) == 0 && stat(second.c_str(), &secondInfo) == 0) {
    return firstInfo.st_dev == secondInfo.st_dev && firstInfo.st_ino == secondInfo.st_ino;
  }
  std::error_code ignored;
  return fs::weakly_canonical(fs::absolute(first, ignored), ignored) ==
         fs::weakly_canonical(fs::absolute(second, ignored), ignored);
}

// False with the reason when an output of the command names one of its
// inputs, which writing it would destroy.
bool OutputsSpare(const BatchOptions& options, const std::string& what, const std::string& input,
                  std::string& error) {
  for (const auto& [option, output] :
       {std::pair{"--png", options.png}, {"--ps", options.ps}, {"--svg", options.svg}}) {
    if (!output.empty() && SameFile(output, input)) {
      error = std::string(option) + " " + output + " names the " + what + " " + input +
              ", which the command reads";
      return false;
    }
  }
  return true;
}

int GroupNumber(const std::string& symbol) {
  for (int g = 1; g <= GroupCount; ++g) {
    if (symbol == GroupNames[g]) {
      return g;
    }
  }
  return 0;
}

// The options of the commands, where each value goes (or which flag they
// set), and which command takes it; everything else is a usage error.
struct OptionRule {
  const char* name;
  std::string BatchOptions::*value;
  bool BatchOptions::*flag;
  bool render;
  bool sheet;
  bool check;
};
const OptionRule Options[] = {
    {"--group", &BatchOptions::group, nullptr, true, false, false},
    {"--config", &BatchOptions::config, nullptr, true, true, false},
    {"--database", &BatchOptions::database, nullptr, true, true, false},
    {"--motif", &BatchOptions::motif, nullptr, true, true, false},
    {"--png", &BatchOptions::png, nullptr, true, true, false},
    {"--ps", &BatchOptions::ps, nullptr, true, false, false},
    {"--svg", &BatchOptions::svg, nullptr, true, false, false},
    {"--grey", nullptr, &BatchOptions::grey, true, false, false},
    {"--elements", nullptr, &BatchOptions::elements, true, true, false},
    {"--scale", &BatchOptions::scaleText, nullptr, true, true, false},
    {"--size", &BatchOptions::sizeText, nullptr, true, false, false},
    {"--fill", nullptr, &BatchOptions::fill, true, true, false},
    {"--tile", nullptr, &BatchOptions::tile, true, false, false},
    {"--dpi", &BatchOptions::dpiText, nullptr, true, true, false},
    {"--no-grid", nullptr, &BatchOptions::noGrid, true, true, false},
    {"--data", &BatchOptions::data, nullptr, true, true, true},
};

bool TakenBy(const OptionRule& option, const std::string& command) {
  return command == "render" ? option.render : command == "sheet" ? option.sheet : option.check;
}

const OptionRule* FindOption(const std::string& command, const std::string& name) {
  for (const OptionRule& option : Options) {
    if (name == option.name && TakenBy(option, command)) {
      return &option;
    }
  }
  return nullptr;
}

// False with a one-line reason when an option word or its value cannot be used.
bool TakeOption(int argc, char** argv, int& i, BatchOptions& options, std::string& error) {
  const std::string argument = argv[i];
  const OptionRule* option = FindOption(options.command, argument);
  if (option == nullptr) {
    error = options.command + ": unknown argument \"" + argument + "\" (see ornamenta --help)";
    return false;
  }
  if (option->flag != nullptr) {
    options.*(option->flag) = true;
    return true;
  }
  if (i + 1 >= argc || std::strlen(argv[i + 1]) == 0) {
    error = argument + " needs a value";
    return false;
  }
  options.*(option->value) = argv[++i];
  return true;
}

// False with a one-line reason when the options, each fine alone, do not go
// together.
bool CheckCombination(const BatchOptions& options, std::string& error) {
  if (options.command == "render") {
    if (options.group.empty()) {
      error = "render needs --group SYMBOL";
      return false;
    }
    if (GroupNumber(options.group) == 0) {
      error = "unknown group symbol \"" + options.group + "\" (p1, p2, pm, ... p6mm)";
      return false;
    }
    if (options.png.empty() && options.ps.empty() && options.svg.empty()) {
      error = "render needs --png OUT.png, --svg OUT.svg or --ps OUT.ps";
      return false;
    }
  }
  if (options.command == "sheet" && options.png.empty()) {
    error = "sheet needs --png OUT.png";
    return false;
  }
  return true;
}

// A whole number low..high written in digits alone.
bool ParseWhole(const std::string& text, int low, int high, int& value) {
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  value = std::stoi(text);
  return value >= low && value <= high;
}

// The picture options as numbers; false with a one-line reason when one is
// out of range or they do not go together.
bool ParsePicture(BatchOptions& options, std::string& error) {
  PictureRequest& picture = options.picture;
  if (!options.scaleText.empty() &&
      !ParseWhole(options.scaleText, 1, MaxPictureScale, picture.scale)) {
    error = "--scale takes a whole number from 1 to " + std::to_string(MaxPictureScale) +
            ", not \"" + options.scaleText + "\"";
    return false;
  }
  const std::string& size = options.sizeText;
  const size_t x = size.find('x');
  if (!size.empty() &&
      (x == std::string::npos || !ParseWhole(size.substr(0, x), 1, MaxPictureSide, picture.width) ||
       !ParseWhole(size.substr(x + 1), 1, MaxPictureSide, picture.height))) {
    error = "--size takes WIDTHxHEIGHT, each from 1 to " + std::to_string(MaxPictureSide) +
            " pixels, not \"" + size + "\"";
    return false;
  }
  if (!options.dpiText.empty() && !ParseWhole(options.dpiText, 1, MaxPictureDpi, picture.dpi)) {
    error = "--dpi takes a whole number from 1 to " + std::to_string(MaxPictureDpi) + ", not \"" +
            options.dpiText + "\"";
    return false;
  }
  picture.fill = options.fill;
  picture.tile = options.tile;
  picture.elements = options.elements;
  if (!options.ps.empty()) {
    for (const auto& [given, name] :
         {std::pair{!size.empty(), "--size"}, {options.fill, "--fill"}, {options.tile, "--tile"}}) {
      if (given) {
        error = std::string(name) +
                " cannot go with --ps: the page is always the window's (use --png or --svg)";
        return false;
      }
    }
  }
  return true;
}

// The sheet: the window's layout times the scale.
int SheetScaleLimit() { return MaxPictureSide / SheetWidth; }

// False with a one-line reason when the picture would be larger than any
// output may be.
bool CheckPictureSize(const BatchOptions& options, std::string& error) {
  const PictureRequest& picture = options.picture;
  const int scale = picture.scale;
  if (options.command == "sheet" && scale > SheetScaleLimit()) {
    error = "the sheet at scale " + std::to_string(scale) + " would be " +
            std::to_string(SheetWidth * scale) + " x " + std::to_string(SheetHeight * scale) +
            " pixels; the largest scale for a sheet is " + std::to_string(SheetScaleLimit());
    return false;
  }
  if (options.command == "render" && picture.width == 0 && !picture.tile &&
      WindowWidth * scale > MaxPictureSide) {
    error = "the window at scale " + std::to_string(scale) + " would be " +
            std::to_string(WindowWidth * scale) + " x " + std::to_string(WindowHeight * scale) +
            " pixels, more than " + std::to_string(MaxPictureSide) + "; give --size WxH";
    return false;
  }
  return true;
}

// False with a one-line reason when the command's outputs name one file or
// one of its inputs; with the paths as the data folder sees them.
bool CheckOutputs(const BatchOptions& options, std::string& error) {
  const std::pair<const char*, std::string> outputs[] = {
      {"--png", options.png}, {"--ps", options.ps}, {"--svg", options.svg}};
  for (size_t a = 0; a < 3; ++a) {
    for (size_t b = a + 1; b < 3; ++b) {
      if (!outputs[a].second.empty() && !outputs[b].second.empty() &&
          SameFile(outputs[a].second, outputs[b].second)) {
        error = std::string(outputs[a].first) + " and " + outputs[b].first +
                " name the same file " + outputs[b].second;
        return false;
      }
    }
  }
  // The start motif is known only once the configuration is read.
  return OutputsSpare(options, "configuration", options.config, error) &&
         OutputsSpare(options, "group database", options.database, error) &&
         (options.motif.empty() || OutputsSpare(options, "motif", options.motif, error));
}

// False with a one-line reason when the command line cannot be used.
bool ParseBatchArguments(int argc, char** argv, BatchOptions& options, std::string& error) {
  options.command = argv[1];
  std::set<std::string> given;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (options.command == "check-database" && argument != "--data") {
      if (argument.rfind("--", 0) == 0 || !options.databaseArgument.empty()) {
        error = "check-database takes one optional FILE, not \"" + argument + "\"";
        return false;
      }
      options.databaseArgument = argument;
      continue;
    }
    // A second value would silently win over the first.
    if (FindOption(options.command, argument) != nullptr && !given.insert(argument).second) {
      error = argument + " is given twice";
      return false;
    }
    if (!TakeOption(argc, argv, i, options, error)) {
      return false;
    }
  }
  return CheckCombination(options, error) && ParsePicture(options, error) &&
         CheckPictureSize(options, error);
}

// The files named on the command line are the start folder's; the default
// inputs are the data folder's.
void ResolvePaths(BatchOptions& options) {
  for (std::string BatchOptions::*path :
       {&BatchOptions::config, &BatchOptions::database, &BatchOptions::motif, &BatchOptions::png,
        &BatchOptions::ps, &BatchOptions::svg, &BatchOptions::databaseArgument}) {
    options.*path = FromStartFolder(options.*path);
  }
  options.config = options.config.empty() ? "system/tilmap.cfg" : options.config;
  options.database = options.database.empty() ? "system/tilmap.dat" : options.database;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One output file of a command and how to write it to a given path.
struct Output {
  std::string path;
  std::function<bool(const std::string& path, std::string& error)> write;
};

// Removes the temporaries of every output; false with the path that failed and why.
bool GiveUp(const std::vector<Replacement>& replacements, const std::string& path,
            const std::string& reason, std::string& failed, std::string& error) {
  for (const Replacement& replacement : replacements) {
    AbandonReplacement(replacement);
  }
  failed = path;
  error = reason;
  return false;
}

// Every output is written whole to a temporary of its own (see
// BeginReplacement), and only when all are written do they take the places of
// their paths, together (see ReplaceTogether), so that a command that fails
// leaves none of its outputs behind and every file that was at their paths as
// it was. Every path is checked before any output is written. False with the
// failed path and reason.
bool WriteOutputs(const std::vector<Output>& outputs, std::string& failed, std::string& error) {
  std::vector<Replacement> replacements(outputs.size());
  int hostError = 0;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (!BeginReplacement(outputs[i].path, replacements[i], hostError)) {
      return GiveUp(replacements, outputs[i].path, std::strerror(hostError), failed, error);
    }
  }
  for (size_t i = 0; i < outputs.size(); ++i) {
    std::string reason;
    if (!outputs[i].write(replacements[i].temporary, reason)) {
      return GiveUp(replacements, outputs[i].path, reason, failed, error);
    }
  }
  size_t at = 0;
  if (!ReplaceTogether(replacements, at, hostError)) {
    failed = outputs[at].path;
    error = std::strerror(hostError);
    return false;
  }
  return true;
}

// The settings, the motif and the screen, as after start-up but before any
// group is drawn. Returns an exit status.
int PrepareState(const BatchOptions& options) {
  int status = CheckReadable("configuration", options.config);
  if (status == ExitDone) {
    status = CheckReadable("group database", options.database);
  }
  if (status != ExitDone) {
    return status;
  }
  // No window: the headless host that the first use installs, with nothing
  // to carry out, and a black screen.
  InitGraph();
  ResetProgramState();
  ReadConfigFrom(options.config);
  if (options.noGrid) {
    std::fill(std::begin(State.GridFlags), std::end(State.GridFlags), 0);
  }
  if (options.motif.empty()) {
    const std::string path = HostPath("MOTIF\\" + State.MotifName);
    std::string error;
    if (!OutputsSpare(options, "start motif", path, error)) {
      return Complain(ExitUsage, error);
    }
    status = CheckReadable("start motif", path);
    if (status == ExitDone) {
      ReadMotifFile(State.MotifName);
    }
    return status;
  }
  status = CheckReadable("motif", options.motif);
  if (status == ExitDone) {
    State.MotifName = BaseName(options.motif);
    ReadMotifPath(options.motif);
  }
  return status;
}

// A line saying why a group's elements are not drawn; none when why is empty.
void SayElementsLeftOut(int group, const std::string& why) {
  if (!why.empty()) {
    Complain(ExitDone, std::string(GroupNames[group]) + ": no symmetry elements drawn, " + why);
  }
}

// The group drawn as the command loop draws it after a click on its name,
// and with --elements its symmetry elements over it; when its operations form
// no group there are none, and a line says so. Returns the analysis of the
// elements (empty without --elements); windowLeftOut says why the window has
// none although they form a group.
SymmetryAnalysis RenderGroup(const BatchOptions& options, int group, std::string& windowLeftOut) {
  State.CurrentGroup = static_cast<uint8_t>(group);
  LoadGroupFrom(options.database, GroupKey(group));
  RenderPattern();
  SymmetryAnalysis analysis;
  windowLeftOut.clear();
  if (options.elements) {
    analysis = AnalyseLoadedGroup(GroupNames[group]);
    SayElementsLeftOut(group, analysis.isGroup ? "" : analysis.verdict);
    windowLeftOut = DrawSymmetryElements(analysis);
  }
  return analysis;
}

// Colour numbers of a part of the screen, copied into a picture, every pixel
// a scale x scale block there.
void CopyScreen(int left, int top, int width, int height, std::vector<uint8_t>& out, int outWidth,
                int outX, int outY, int scale = 1) {
  const uint8_t* screen = ScreenPixels();
  for (int y = 0; y < height * scale; ++y) {
    const uint8_t* row = screen + (top + y / scale) * ScreenWidth + left;
    uint8_t* to = &out[static_cast<size_t>(outY + y) * outWidth + outX];
    for (int x = 0; x < width * scale; ++x) {
      to[x] = row[x / scale] & 15;
    }
  }
}

// A PNG output of colour numbers that are ready when it is written, in the
// colours the user sees.
Output PngOutput(const std::string& path, const std::vector<uint8_t>& colours, int width,
                 int height) {
  return {path, [&colours, width, height](const std::string& file, std::string& error) {
            uint32_t palette[16];
            PresentedPalette(palette);
            return WriteColourPng(file, colours, width, height, palette, error);
          }};
}

// A line on standard error, when it is a terminal, that follows a picture
// taking longer than a second; rewritten in place, ended when it is done.
class Progress {
 public:
  Progress(int width, int height) : width_(width), height_(height) {}
  ~Progress() {
    if (shown_) {
      std::fprintf(stderr, "\n");
    }
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  void Rows(int done) {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    if (!terminal_ || elapsed < std::chrono::seconds(1)) {
      return;
    }
    shown_ = true;
    std::fprintf(stderr, "\rornamenta: drawing %d x %d pixels: %3d %%", width_, height_,
                 static_cast<int>(100LL * done / height_));
    std::fflush(stderr);
  }

 private:
  int width_;
  int height_;
  bool terminal_ = isatty(STDERR_FILENO) != 0;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A band of rows holds about this many bytes: a picture of any size is drawn
// in a few tens of megabytes.
constexpr long BandBytes = 32L << 20;

int BandRows(int width, int height) {
  return static_cast<int>(std::clamp<long>(BandBytes / width, 1, height));
}

// A resolution in the PNG's units.
uint32_t PixelsPerMetre(int dpi) { return static_cast<uint32_t>(std::lround(dpi / 0.0254)); }

// A picture of the scene, drawn band by band as it is written.
Output PicturePngOutput(const std::string& path, const PictureScene& scene) {
  return {path, [&scene](const std::string& file, std::string& error) {
            uint32_t palette[16];
            PresentedPalette(palette);
            Progress progress(scene.width, scene.height);
            return WriteColourPngInBands(
                file, scene.width, scene.height, BandRows(scene.width, scene.height), palette,
                [&](int top, int rows, uint8_t* out) {
                  DrawPictureBand(scene, top, rows, out);
                  progress.Rows(top + rows);
                },
                error, PixelsPerMetre(scene.dpi));
          }};
}

int WriteOrComplain(const std::vector<Output>& outputs) {
  std::string failed;
  std::string error;
  if (!WriteOutputs(outputs, failed, error)) {
    return Complain(ExitFile, "cannot write " + failed + ": " + error);
  }
  return ExitDone;
}

// Whether the PNG is a picture of its own rather than the window (which has
// no resolution to give).
bool OwnPicture(const PictureRequest& picture) {
  return picture.scale != 1 || picture.width != 0 || picture.fill || picture.tile ||
         picture.dpi != 0;
}

// The scene of the loaded group for the picture options; with --tile on the
// lattice's exact period, which a line reports when it had to be adjusted.
// Returns an exit status.
int PictureOf(const BatchOptions& options, const SymmetryAnalysis& analysis, PictureScene& scene) {
  TilePeriod period;
  std::string error;
  if (options.picture.tile && !FindTilePeriod(options.picture.scale, period, error)) {
    return Complain(ExitFile, options.group + ": " + error);
  }
  scene = BuildPictureScene(options.picture, period, analysis);
  if (!PictureIsBounded(scene, error)) {
    return Complain(ExitFile, options.group + ": " + error);
  }
  if (options.picture.tile && period.change >= RoundingChange) {
    char change[32];
    std::snprintf(change, sizeof change, "%.2g", period.change * 100);
    Complain(ExitDone, options.group + ": the lattice is adjusted by " + change +
                           " % to repeat on " + std::to_string(period.width) + " x " +
                           std::to_string(period.height) + " whole pixels");
  }
  return ExitDone;
}

int Render(const BatchOptions& options) {
  int status = PrepareState(options);
  if (status != ExitDone) {
    return status;
  }
  const int group = GroupNumber(options.group);
  std::string windowLeftOut;
  const SymmetryAnalysis analysis = RenderGroup(options, group, windowLeftOut);
  std::vector<uint8_t> window(WindowWidth * WindowHeight);
  CopyScreen(PatternLeft, PatternTop, WindowWidth, WindowHeight, window, WindowWidth, 0, 0);
  PictureScene scene;
  const bool ownPicture = OwnPicture(options.picture) && !options.png.empty();
  const bool picture = ownPicture || !options.svg.empty();
  if (picture) {
    status = PictureOf(options, analysis, scene);
    if (status != ExitDone) {
      return status;
    }
  }
  // One line, for the picture when it leaves them out, else for the window.
  const bool windowShown = (!options.png.empty() && !ownPicture) || !options.ps.empty();
  SayElementsLeftOut(group, picture && !scene.elementsLeftOut.empty() ? scene.elementsLeftOut
                            : windowShown                             ? windowLeftOut
                                                                      : "");
  std::vector<Output> outputs;
  if (ownPicture) {
    outputs.push_back(PicturePngOutput(options.png, scene));
  } else if (!options.png.empty()) {
    outputs.push_back(PngOutput(options.png, window, WindowWidth, WindowHeight));
  }
  if (!options.svg.empty()) {
    outputs.push_back({options.svg, [&scene](const std::string& file, std::string& error) {
                         return WritePictureSvg(scene, file, error);
                       }});
  }
  if (!options.ps.empty()) {
    State.ColourOutput = !options.grey;
    outputs.push_back({options.ps, WritePatternPage});
  }
  return WriteOrComplain(outputs);
}

// The symbol centred on a label band drawn with the screen's own font in a
// scratch strip of the screen, where it is copied from.
void DrawSheetLabel(const std::string& symbol) {
  SetViewport(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  SetFillColor(SheetBackground);
  Bar(PatternLeft, PatternTop, PatternRight, PatternTop + LabelBand - 1);
  SetColor(LabelColour);
  const int textWidth = 8 * static_cast<int>(symbol.size());
  OutTextXY(PatternLeft + (WindowWidth - textWidth) / 2, PatternTop + (LabelBand - 8) / 2, symbol);
}

// Where a group's panel lies on the sheet at scale 1.
int PanelX(int group) { return SheetMargin + ((group - 1) % SheetColumns) * CellWidth; }
int PanelY(int group) { return SheetMargin + ((group - 1) / SheetColumns) * CellHeight; }

int WindowSheet(const BatchOptions& options) {
  std::vector<uint8_t> sheet(SheetWidth * SheetHeight, SheetBackground);
  for (int g = 1; g <= GroupCount; ++g) {
    std::string leftOut;
    RenderGroup(options, g, leftOut);
    SayElementsLeftOut(g, leftOut);
    CopyScreen(PatternLeft, PatternTop, WindowWidth, WindowHeight, sheet, SheetWidth, PanelX(g),
               PanelY(g));
    DrawSheetLabel(GroupNames[g]);
    CopyScreen(PatternLeft, PatternTop, WindowWidth, LabelBand, sheet, SheetWidth, PanelX(g),
               PanelY(g) + WindowHeight);
  }
  return WriteOrComplain({PngOutput(options.png, sheet, SheetWidth, SheetHeight)});
}

// The picture of one panel of a sheet.
PictureRequest SheetPanel(const BatchOptions& options) {
  PictureRequest panel = options.picture;
  panel.width = WindowWidth * panel.scale;
  panel.height = WindowHeight * panel.scale;
  return panel;
}

// One row of panels of a sheet of pictures, with the margin above it, into
// out (rows of the band of CellHeight x scale rows); the band after the last
// row of panels is the bottom margin alone.
void DrawSheetRow(const BatchOptions& options, int row, int rows, uint8_t* out) {
  const int scale = options.picture.scale;
  const int width = SheetWidth * scale;
  std::vector<uint8_t> band(static_cast<size_t>(width) * CellHeight * scale, SheetBackground);
  const PictureRequest panel = SheetPanel(options);
  std::vector<uint8_t> pixels(static_cast<size_t>(panel.width) * panel.height);
  for (int g = row * SheetColumns + 1; g <= std::min(GroupCount, (row + 1) * SheetColumns); ++g) {
    std::string windowLeftOut;
    const SymmetryAnalysis analysis = RenderGroup(options, g, windowLeftOut);
    const PictureScene scene = BuildPictureScene(panel, TilePeriod{}, analysis);
    SayElementsLeftOut(g, scene.elementsLeftOut);
    DrawPictureBand(scene, 0, panel.height, pixels.data());
    const int x = PanelX(g) * scale;
    for (int y = 0; y < panel.height; ++y) {
      std::copy_n(&pixels[static_cast<size_t>(y) * panel.width], panel.width,
                  &band[static_cast<size_t>(SheetMargin * scale + y) * width + x]);
    }
    DrawSheetLabel(GroupNames[g]);
    CopyScreen(PatternLeft, PatternTop, WindowWidth, LabelBand, band, width, x,
               (SheetMargin + WindowHeight) * scale, scale);
  }
  std::copy_n(band.begin(), static_cast<size_t>(width) * rows, out);
}

// Every group's panel within the bounds of a picture; else the exit status,
// with a line naming the group.
int CheckSheetPanels(const BatchOptions& options) {
  for (int g = 1; g <= GroupCount; ++g) {
    State.CurrentGroup = static_cast<uint8_t>(g);
    LoadGroupFrom(options.database, GroupKey(g));
    std::string error;
    if (!PictureIsBounded(BuildPictureScene(SheetPanel(options), TilePeriod{}, SymmetryAnalysis{}),
                          error)) {
      return Complain(ExitFile, std::string(GroupNames[g]) + ": " + error);
    }
  }
  return ExitDone;
}

// The sheet at a scale or with --fill: each panel a picture of its own, the
// sheet drawn and written a row of panels at a time.
int PictureSheet(const BatchOptions& options) {
  const int status = CheckSheetPanels(options);
  if (status != ExitDone) {
    return status;
  }
  const int scale = options.picture.scale;
  const int width = SheetWidth * scale;
  const int height = SheetHeight * scale;
  const int bandRows = CellHeight * scale;
  return WriteOrComplain({{options.png, [&](const std::string& file, std::string& error) {
                             uint32_t palette[16];
                             PresentedPalette(palette);
                             Progress progress(width, height);
                             return WriteColourPngInBands(
                                 file, width, height, bandRows, palette,
                                 [&](int top, int rows, uint8_t* out) {
                                   DrawSheetRow(options, top / bandRows, rows, out);
                                   progress.Rows(top + rows);
                                 },
                                 error, PixelsPerMetre(options.picture.dpi));
                           }}});
}

int Sheet(const BatchOptions& options) {
  const int status = PrepareState(options);
  if (status != ExitDone) {
    return status;
  }
  return OwnPicture(options.picture) ? PictureSheet(options) : WindowSheet(options);
}

std::string Describe(const GroupCheckReport& report, const std::string& symbol) {
  char lattice[96];
  std::snprintf(lattice, sizeof lattice, "a=%g b=%g gamma=%g, %d operations",
                static_cast<double>(report.lattice.a), static_cast<double>(report.lattice.b),
                static_cast<double>(report.lattice.gamma), report.opCount);
  std::string line = symbol + std::string(6 - symbol.size(), ' ');
  if (!report.found) {
    return line + "missing: " + report.faults.front();
  }
  line += std::string(lattice) + ": ";
  if (report.ok) {
    return line + "right";
  }
  line += "WRONG";
  for (const std::string& fault : report.faults) {
    line += "; " + fault;
  }
  return line;
}

// Beneath a group's line, indented: what its operations form and each
// operation in words.
void PrintAnalysis(const SymmetryAnalysis& analysis) {
  const std::string indent(6, ' ');
  for (const std::string& line : AnalysisLines(analysis)) {
    std::printf("%s%s\n", indent.c_str(), line.c_str());
  }
  for (size_t k = 0; k < analysis.operations.size(); ++k) {
    std::printf("%soperation %zu (%s): %s\n", indent.c_str(), k + 1,
                analysis.operations[k].line.c_str(), analysis.operations[k].words.c_str());
  }
}

int CheckDatabase(const BatchOptions& options) {
  const std::string path =
      options.databaseArgument.empty() ? options.database : options.databaseArgument;
  if (CheckReadable("group database", path) != ExitDone) {
    return ExitFile;
  }
  bool allRight = true;
  for (int g = 1; g <= GroupCount; ++g) {
    const GroupCheckReport report = CheckGroupEntry(path, GroupNames[g]);
    allRight = allRight && report.ok;
    std::printf("%s\n", Describe(report, GroupNames[g]).c_str());
    if (report.found) {
      PrintAnalysis(AnalyseGroupEntry(path, GroupNames[g]));
    }
  }
  return allRight ? ExitDone : ExitFile;
}

}  // namespace

bool IsBatchCommand(const std::string& word) {
  return word == "render" || word == "sheet" || word == "check-database" || word == "identify";
}

int RunBatchCommand(int argc, char** argv) {
  if (std::strcmp(argv[1], "identify") == 0) {
    return RunIdentify(argc, argv);
  }
  BatchOptions options;
  std::string error;
  if (!ParseBatchArguments(argc, argv, options, error)) {
    return Complain(ExitUsage, error);
  }
  if (!EnterDataFolder(options.data, error)) {
    return Complain(ExitFile, error);
  }
  ResolvePaths(options);
  if (!CheckOutputs(options, error)) {
    return Complain(ExitUsage, error);
  }
  if (options.command == "render") {
    return Render(options);
  }
  if (options.command == "sheet") {
    return Sheet(options);
  }
  return CheckDatabase(options);
}
