// Helpers that need nothing of the program: sandbox folders, runs of the
// binary or of code in a child process, and script lines.
#include "scenario.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A run that hangs fails after this long instead of holding up the suite.
constexpr int RunTimeLimitSeconds = 120;
// The leash of RunGuarded and RunInChild: far more than any refusal takes, far
// less than an endless read of /dev/zero needs to get anywhere.
constexpr int GuardSeconds = 5;
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space for its shadow, so no
// limit on it can hold there; the time leash still does.
const std::string GuardMemory = "unlimited";
#else
// 512 * 1024 kilobytes is 512 MB, in the unit ulimit -v takes; RunInChild shifts it left by 10 to
// get bytes.
const std::string GuardMemory = std::to_string(512 * 1024);  // kilobytes
#endif

// Opens up every folder below dir that a test left closed, so that all of it
// can be removed.
void OpenUp(const std::string& dir) {
  // The top folder is opened first, because a closed top folder would stop the walk; every error
  // is ignored so that cleanup never throws.
  std::error_code ignored;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::recursive_directory_iterator entry(dir, fs::directory_options::skip_permission_denied,
                                         ignored);
  // A folder's permissions are set as it is visited, before the walk enters it.
  for (; entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
    // Symlinks are skipped because fs::permissions follows them, and it would otherwise change a
    // target outside the sandbox.
    if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
}

}  // namespace

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    // Each single quote becomes '\'' (close the quote, an escaped quote, reopen), so it's turns
    // into 'it'\''s'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

Sandbox::Sandbox(Contents contents) {
  char pattern[] = "/tmp/ornamenta-test-XXXXXX";
  // mkdtemp fills in the XXXXXX in place and creates the folder for the owner only; no test can go
  // on without it, so a failure aborts.
  const char* made = mkdtemp(pattern);
  if (made == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  dir = made;
  if (contents == ShippedData) {
    const fs::path source = ORN_SOURCE_DIR;
    for (const char* folder : {"system", "MOTIF"}) {
      fs::copy(source / folder, fs::path(dir) / folder, fs::copy_options::recursive);
    }
    fs::create_directory(fs::path(dir) / "PS");
  }
}

Sandbox::~Sandbox() {
  // remove_all cannot delete entries inside folders that a test left unreadable or unwritable, so
  // those folders are opened first.
  OpenUp(dir);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

std::string Sandbox::Path(const std::string& relative) const { return dir + "/" + relative; }

void Sandbox::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  // The temporary stream is flushed and closed at the end of this statement; a file that cannot be
  // opened is skipped without any report.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Sandbox::Read(const std::string& relative) const { return FileBytes(Path(relative)); }

bool Sandbox::Exists(const std::string& relative) const {
  std::error_code ignored;
  return fs::exists(Path(relative), ignored);
}

void Sandbox::MakeDir(const std::string& relative) const { fs::create_directories(Path(relative)); }

std::string Sandbox::Names() const {
  // LC_ALL=C sorts by bytes, so the listing does not depend on the locale.
  return RunCommand("cd " + Quoted(dir) + " && find . | LC_ALL=C sort").output;
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  // For a file that cannot be opened, streaming its buffer fails and leaves the result empty.
  bytes << file.rdbuf();
  return bytes.str();
}

CurrentSandbox::CurrentSandbox(Contents contents)
    : Sandbox(contents), previous_(fs::current_path().string()) {
  fs::current_path(dir);
}

CurrentSandbox::~CurrentSandbox() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

RunResult RunCommand(const std::string& commandLine) {
  // Status -1 stays only when popen fails.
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
  // A killed command gives 128 plus the signal, as shells report it: SIGKILL gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

RunResult RunGuarded(const Sandbox& box, const std::string& arguments) {
  // ulimit -v applies to the shell and so to the program it starts; timeout sends TERM after
  // GuardSeconds and KILL one second later.
  return RunCommand("cd " + Quoted(box.dir) + " && ulimit -v " + GuardMemory + " && timeout -k 1 " +
                    std::to_string(GuardSeconds) + " " + Quoted(ORN_BINARY) + " " + arguments +
                    " 2>&1");
}

RunResult RunScript(const Sandbox& box, const std::string& script, const std::string& extraArgs) {
  box.Write("script.txt", script);
  // The 2>&1 at the end belongs to the program's command, so its errors land in the output too.
  const std::string command = "cd " + Quoted(box.dir) + " && timeout -k 5 " +
                              std::to_string(RunTimeLimitSeconds) + " " + Quoted(ORN_BINARY) +
                              " --headless --script script.txt " + extraArgs + " 2>&1";
  return RunCommand(command);
}

std::string SettingsWithRange(int low, int high, int motifFactor) {
  const std::vector<std::string> lines = {"[start motif]",
                                          "random.mtf",
                                          "[start with grid 0-no 1-yes]",
                                          "1",
                                          "[grid factor]",
                                          "30",
                                          "[motif factor]",
                                          std::to_string(motifFactor),
                                          "[left]",
                                          std::to_string(low),
                                          "[right]",
                                          std::to_string(high),
                                          "[top]",
                                          std::to_string(low),
                                          "[bottom]",
                                          std::to_string(high),
                                          "[paper color 0-15]",
                                          "15"};
  std::string text;
  for (const std::string& line : lines) {
    // Every line ends in CR LF, as DOS text does.
    text += line + "\r\n";
  }
  return text;
}

std::string GroupEntryText(const std::string& symbol, const std::string& lattice,
                           const std::vector<std::string>& ops) {
  // The count line comes from ops.size(), so it always matches the operation lines that follow.
  std::string text =
      "*" + symbol + "*\r\n" + lattice + "\r\n" + std::to_string(ops.size()) + "\r\n";
  for (const std::string& op : ops) {
    text += op + "\r\n";
  }
  return text;
}

RunResult RunInChild(const std::function<void()>& body) {
  // Output still buffered at fork would otherwise be written twice, once by the child as well.
  std::fflush(stdout);
  int fds[2];
  if (pipe(fds) != 0) {
    return {-1, "no pipe"};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // When the alarm fires, SIGALRM's default action kills the child, which then does not exit
    // normally, so status stays -1.
    alarm(GuardSeconds);
    if (GuardMemory != "unlimited") {
      const rlim_t bytes = static_cast<rlim_t>(std::stol(GuardMemory)) << 10;
      const rlimit memory{bytes, bytes};
      // Soft and hard limits are both set, so body cannot raise them again.
      setrlimit(RLIMIT_AS, &memory);
    }
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    body();
    std::fflush(stdout);
    // _exit skips the destructors and atexit handlers of the copied test process; stdio is flushed
    // by hand first because _exit does not flush it.
    _exit(0);
  }
  // The parent must close its own write end, since read returns 0 only once every writer has
  // closed it, and otherwise the loop below would never end.
  close(fds[1]);
  RunResult result{-1, ""};
  char buffer[256];
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
    result.output.append(buffer, static_cast<size_t>(got));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  return result;
}

pid_t StartProgram(const Sandbox& box, const std::vector<std::string>& arguments,
                   const std::function<void(pid_t)>& prepare) {
  // argv points into words, which must live until execv; both are built before the fork.
  std::vector<std::string> words = {ORN_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(&word[0]);
  }
  argv.push_back(nullptr);
  int go[2];
  // The child waits on the go pipe until the parent closes its write end, at which point read
  // returns 0.
  if (pipe(go) != 0) {
    return -1;
  }
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(go[1]);
    char byte;
    // Held until the test has prepared what depends on the process number.
    while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
    }
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    // Signal masks and ignored signals carry over through fork and exec, so they are reset here to
    // give the program the default handling.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      std::signal(signal, SIG_DFL);
    }
    if (chdir(box.dir.c_str()) == 0) {
      execv(argv[0], argv.data());
    }
    // 127 means chdir or execv failed, the status shells use for a command they cannot run.
    _exit(127);
  }
  close(go[0]);
  // prepare runs only when the fork worked; on failure -1 is returned once the pipe is closed.
  if (pid > 0 && prepare) {
    prepare(pid);
  }
  close(go[1]);  // the end of the pipe lets the child go on
  return pid;
}

int WaitForEnd(pid_t pid, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  // WNOHANG returns 0 while the child still runs, so the child is polled every 20 ms; on timeout
  // it is killed and then reaped.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(20000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Click(int x, int y, const std::string& button) {
  // Click(160, 466) gives "press 160 466 left", then "wait 100", then "release left", each on its
  // own line.
  return "press " + std::to_string(x) + " " + std::to_string(y) + " " + button +
         "\nwait 100\nrelease " + button + "\n";
}
