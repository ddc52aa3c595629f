#pragma once
// Helpers that need nothing of the program: sandbox folders, runs of the
// binary (or of any code in a child process) with their exit status and
// output, and the script lines of a click. Program-level tests that run the
// binary need no library of the program at all.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// A fresh temporary folder, removed with everything in it by the destructor,
// whatever permissions a test left on the folders inside. With ShippedData it
// holds copies of system/ and MOTIF/ and an empty PS/, laid out as the
// program's working folder.
struct Sandbox {
  enum Contents { ShippedData, Empty };
  explicit Sandbox(Contents contents = ShippedData);
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;
  std::string dir;
  std::string Path(const std::string& relative) const;  // dir + "/" + relative
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  void MakeDir(const std::string& relative) const;
  // Every name in it, the folders' and hidden ones too, sorted, one a line.
  std::string Names() const;
};

// A sandbox that is the current folder while it lives, for code whose paths
// are relative to the current folder, as all of the program's are.
struct CurrentSandbox : Sandbox {
  explicit CurrentSandbox(Contents contents = Empty);
  ~CurrentSandbox();

 private:
  std::string previous_;
};

// Everything in the file at path; empty when it cannot be read.
std::string FileBytes(const std::string& path);

// A fixture that runs each test with a fresh sandbox as the current folder.
template <Sandbox::Contents contents>
class InSandbox : public ::testing::Test {
 protected:
  CurrentSandbox box_{contents};
};

struct RunResult {
  int status;          // the exit status; 128 + signal when killed
  std::string output;  // what the command printed
};

// The text as one word of a shell command line.
std::string Quoted(const std::string& text);

// Runs a shell command line; its exit status and its standard output.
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

// Runs body in a forked child, standard output captured; a body that returns
// ends the child with status 0 (status -1: it did not exit normally). The
// child is killed after a few seconds and held to 512 MB of address space, so
// that a body that would hang or grow without end fails instead.
RunResult RunInChild(const std::function<void()>& body);

// Starts `ornamenta <arguments>` in the sandbox as a child process, its
// output thrown away and the termination signals at their defaults, and
// returns its process number. The program starts only once prepare, given
// that number, has returned: a test can lay out what depends on it.
pid_t StartProgram(const Sandbox& box, const std::vector<std::string>& arguments,
                   const std::function<void(pid_t)>& prepare = nullptr);

// Waits at most the given time for a started program to end: its status as
// RunResult has it (128 + signal when killed); -1 when it was still running,
// and is then killed.
int WaitForEnd(pid_t pid, int seconds);

// The script lines of a click as a hand makes it: the button held for a tenth
// of a second, so that every poll loop sees it down.
std::string Click(int x, int y, const std::string& button = "left");

// The shipped settings (grid on, factors 30 and 3, white paper) with the cell
// range low..high both ways, and another motif factor if given, as the DOS
// text of system/tilmap.cfg.
std::string SettingsWithRange(int low, int high, int motifFactor = 3);

// One entry of a group database as DOS text: the key line of the symbol, the
// lattice line (such as "1 1.5 90"), the count and the operation lines.
std::string GroupEntryText(const std::string& symbol, const std::string& lattice,
                           const std::vector<std::string>& ops);
