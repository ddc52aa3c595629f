#pragma once
// Shared by the DOS service tests: a scratch directory that is the current
// directory while it lives, and a run of some code in a child process with
// its standard output and exit status captured.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/orn-dos-XXXXXX";
    path_ = mkdtemp(name);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(path_ + "/" + relative, std::ios::binary) << bytes;
  }
  void MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(path_ + "/" + relative);
  }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

struct ChildResult {
  int status;  // exit status; -1 when the child did not exit normally
  std::string output;
};

// Runs body in a forked child whose standard output is captured; a body that
// returns ends the child with status 0. The child is killed after a few
// seconds and held to 512 MB of address space, so that a body that would
// hang or grow without end fails instead.
inline ChildResult RunInChild(const std::function<void()>& body) {
  std::fflush(stdout);
  int fds[2];
  if (pipe(fds) != 0) {
    return {-1, "no pipe"};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(5);
    const rlimit memory{512L << 20, 512L << 20};
    setrlimit(RLIMIT_AS, &memory);
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    body();
    std::fflush(stdout);
    _exit(0);
  }
  close(fds[1]);
  ChildResult result{-1, ""};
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
