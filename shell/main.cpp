// The entry of ornamenta: reads the command line, installs the window or the
// headless host, and runs the program.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/carefulfile.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "shell/batch.h"
#include "shell/datahome.h"
#include "shell/startup.h"

namespace {

const char Usage[] =
    "usage: ornamenta [--scale N] [--data DIR]\n"
    "       ornamenta --headless --script FILE [--no-mouse] [--data DIR]\n"
    "\n"
    "  (no options)       open the program in a window\n"
    "  --scale N          show the screen N times enlarged (default: the largest that fits)\n"
    "  --headless         run without a window, on a virtual clock, driven by a script\n"
    "  --script FILE      the script of a headless run\n"
    "  --no-mouse         a headless run without a mouse\n"
    "  --data DIR         work in DIR (made and filled with the shipped files when it\n"
    "                     lacks them); default: the current directory when it holds\n"
    "                     system/tilmap.cfg or system/tilmap.dat, else\n"
    "                     $XDG_DATA_HOME/ornamenta (~/.local/share/ornamenta)\n"
    "  -h, --help         print this text\n"
    "  --version          print the program's version\n";

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool noMouse = false;
  int scale = 0;  // 0: the largest that fits
  std::string script;
  std::string data;  // empty: the current directory or the user's data folder
};

// False with a one-line reason when the command line cannot be used.
bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    // A second value would silently win over the first.
    if (!given.insert(argument).second) {
      error = argument + " is given twice";
      return false;
    }
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--no-mouse") {
      options.noMouse = true;
    } else if (argument == "--script" && hasValue) {
      options.script = argv[++i];
    } else if (argument == "--data" && hasValue && argv[i + 1][0] != '\0') {
      options.data = argv[++i];
    } else if (argument == "--scale" && hasValue) {
      const std::string value = argv[++i];
      char* end = nullptr;
      const long scale = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || scale < 1 || scale > 16) {
        error = "--scale needs a whole number from 1 to 16, not \"" + value + "\"";
        return false;
      }
      options.scale = static_cast<int>(scale);
    } else if (argument == "--script" || argument == "--scale" || argument == "--data") {
      error = argument + " needs a value";
      return false;
    } else {
      error = "unknown argument \"" + argument + "\" (see ornamenta --help)";
      return false;
    }
  }
  if (options.headless != !options.script.empty()) {
    error = "--headless and --script FILE go together";
    return false;
  }
  if (options.noMouse && !options.headless) {
    error = "--no-mouse is for headless runs";
    return false;
  }
  return true;
}

// The host the options ask for; exits with the right status when it cannot start.
std::unique_ptr<Host> StartHost(const Options& options) {
  std::string error;
  if (options.headless) {
    return MakeHeadlessHost("", true, error);
  }
  std::unique_ptr<Host> host = MakeWindowHost(options.scale, error);
  if (!host) {
    std::fprintf(stderr, "ornamenta: %s\n", error.c_str());
    std::exit(1);
  }
  return host;
}

// The whole script, read before the run starts and with the mouse settled, so
// that what a run without one cannot do is refused up front; exit status 2
// when the script cannot be read or a line of it cannot be used.
void FeedScript(const Options& options) {
  std::string text;
  int code = 0;
  std::string refusal;
  if (!ReadHostFile(options.script, text, code, refusal)) {
    const std::string why = refusal.empty() ? "" : " (" + refusal + ")";
    std::fprintf(stderr, "ornamenta: cannot read the script %s%s\n", options.script.c_str(),
                 why.c_str());
    std::exit(2);
  }
  std::string error;
  if (!HeadlessFeed(std::move(text), error)) {
    std::fprintf(stderr, "ornamenta: script %s, %s\n", options.script.c_str(), error.c_str());
    std::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) then fails a write with EFBIG, as a full
  // disk does, and the writer cleans up and says so, instead of the limit's
  // signal ending the program on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc > 1 && IsBatchCommand(argv[1])) {
    // No poll of the console takes a termination request here: a signal ends
    // the command at once, its temporaries removed.
    RemoveTemporariesOnTerminationSignals();
    ExitProgram(RunBatchCommand(argc, argv));
  }
  Options options;
  std::string error;
  if (!ParseArguments(argc, argv, options, error)) {
    std::fprintf(stderr, "ornamenta: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(Usage, stdout);
    std::fputs(BatchUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::puts("ornamenta " ORN_VERSION);
    return 0;
  }
  // Before the host starts: the window's library then leaves these signals to us.
  CatchTerminationSignals();
  if (options.headless) {
    InstallHost(StartHost(options));
    HeadlessSetPointerAvailable(!options.noMouse);
    FeedScript(options);  // read, and its shots named, from the folder the run started in
  }
  if (!EnterDataFolder(options.data, error)) {
    std::fprintf(stderr, "ornamenta: %s\n", error.c_str());
    ExitProgram(1);
  }
  if (!options.headless) {
    InstallHost(StartHost(options));
  }
  ExitProgram(RunOrnamenta());
}
