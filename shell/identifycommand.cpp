// The identify command: reads the picture, recognises it, prints the answer,
// and writes the overlay the careful way.
#include "shell/identifycommand.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "recognition/identify.h"
#include "recognition/identifyoverlay.h"
#include "recognition/identifyreport.h"
#include "recognition/picturefile.h"
#include "shell/datahome.h"

namespace {

// The statuses RunIdentify returns; an unsure answer and a failed file both give 1.
constexpr int ExitSure = 0;
constexpr int ExitNone = 1;
constexpr int ExitUsage = 2;

// An empty string means the option was not given: TakeValue detects a repeat by a non-empty value,
// and Database falls back when database is empty.
struct IdentifyOptions {
  std::string picture;
  std::string png;
  std::string database;
  std::string data;
  bool json = false;
};

int Complain(int status, const std::string& text) {
  std::fprintf(stderr, "ornamenta: %s\n", text.c_str());
  return status;
}

// The value after an option; false with the reason when there is none or it
// was given before.
bool TakeValue(int argc, char** argv, int& i, std::string& value, std::string& error) {
  const std::string option = argv[i];
  if (!value.empty()) {
    error = option + " is given twice";
    return false;
  }
  // An empty value is refused, which keeps "empty means not given" true.
  if (i + 1 >= argc || argv[i + 1][0] == '\0') {
    error = option + " needs a value";
    return false;
  }
  // The pre-increment consumes the value, so the loop does not read it again as an argument.
  value = argv[++i];
  return true;
}

bool ParseOptions(int argc, char** argv, IdentifyOptions& options, std::string& error) {
  // Starts at 2 because argv[1] is the word "identify" itself.
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    bool taken = true;
    if (argument == "--json") {
      // error is set on every --json, but it is only read when taken is false, which happens on
      // the second one.
      taken = !options.json;
      options.json = true;
      error = "--json is given twice";
    } else if (argument == "--png") {
      taken = TakeValue(argc, argv, i, options.png, error);
    } else if (argument == "--database") {
      taken = TakeValue(argc, argv, i, options.database, error);
    } else if (argument == "--data") {
      taken = TakeValue(argc, argv, i, options.data, error);
    } else if (argument.rfind("--", 0) == 0 || !options.picture.empty()) {
      error = "identify: unknown argument \"" + argument + "\" (see ornamenta --help)";
      taken = false;
    } else {
      options.picture = argument;
    }
    if (!taken) {
      return false;
    }
  }
  if (options.picture.empty()) {
    error = "identify needs a PICTURE (a PNG or JPEG file)";
    return false;
  }
  return true;
}

// Whether the output would overwrite the picture it is made from.
bool SameFile(const std::string& a, const std::string& b) {
  // A path that does not exist yet, such as a new --png target, gives an error, so the result is
  // false.
  std::error_code ignored;
  return std::filesystem::equivalent(a, b, ignored);
}

// The group database the elements are read from: the one named, else the data folder's.
std::string Database(const IdentifyOptions& options) {
  return options.database.empty() ? "system/tilmap.dat" : options.database;
}

}  // namespace

int RunIdentify(int argc, char** argv) {
  IdentifyOptions options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    return Complain(ExitUsage, error);
  }
  // Compared before any change of directory, so both paths are still relative to the folder the
  // program was started in.
  if (!options.png.empty() && SameFile(options.png, options.picture)) {
    return Complain(ExitUsage, "--png " + options.png + " names the picture " + options.picture +
                                   ", which the command reads");
  }
  // Only the overlay reads the group database.
  if (!options.png.empty() && !EnterDataFolder(options.data, error)) {
    return Complain(ExitNone, error);
  }
  // EnterDataFolder may have changed into the data folder, so relative paths are rejoined to the
  // start folder; an empty database stays empty.
  options.picture = FromStartFolder(options.picture);
  options.png = FromStartFolder(options.png);
  options.database = FromStartFolder(options.database);
  RgbPicture picture;
  if (!ReadPicture(options.picture, picture, error)) {
    return Complain(ExitNone, "cannot read the picture " + options.picture + ": " + error);
  }
  const Identification identification = Identify(picture);
  const std::string answer = options.json ? IdentificationJson(identification, options.picture)
                                          : IdentificationText(identification);
  // Flushed before the overlay is written, so the answer is out even when writing the overlay
  // fails.
  std::fputs(answer.c_str(), stdout);
  std::fflush(stdout);
  if (!options.png.empty() &&
      !WriteIdentificationOverlay(picture, identification, Database(options), options.png, error)) {
    return Complain(ExitNone, "cannot write " + options.png + ": " + error);
  }
  // An unsure answer is still printed and drawn, but it ends with status 1 and the refusal on
  // standard error.
  if (!identification.sure) {
    return Complain(ExitNone, options.picture + ": " + identification.refusal);
  }
  return ExitSure;
}
