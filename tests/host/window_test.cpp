// The window host for real: the program under a virtual X server, its window
// (found by its title) compared with headless shots of the same moments
// (before and after real clicks, and letterboxed once made larger), its memory
// and CPU use while idle, a clean and prompt end when it is asked to close at
// any moment, the pace of a rendering over many cells, silence without a sound
// device, and the section sign typed on the desktop.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/png.h"
#include "rgbpng.h"
#include "scenario.h"

namespace {

using Clock = std::chrono::steady_clock;

// The clock field shows the real time in the window and noon headless.
bool InClockField(int x, int y) { return x >= 4 && x <= 90 && y >= 72 && y <= 98; }

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program in dir with extra environment; its output goes to log.
// keepFd stays open in the child.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& dir, const std::string& log, int keepFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) {
    return pid;
  }
  if (chdir(dir.c_str()) != 0) {
    _exit(127);
  }
  for (const std::string& entry : environment) {
    putenv(const_cast<char*>(entry.c_str()));
  }
  FILE* out = std::fopen(log.c_str(), "w");
  if (out != nullptr) {
    dup2(fileno(out), 1);
    dup2(fileno(out), 2);
  }
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepFd) {
      close(fd);
    }
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Waits up to the timeout for the child; its exit status, or -1.
int WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// How long a thread has been runnable but kept waiting for a processor, in
// milliseconds, from its schedstat file in /proc (a process's: its main
// thread's); 0 when that cannot be read.
double WaitingMs(const std::string& schedstat) {
  std::ifstream file(schedstat);
  double running = 0;
  double waiting = 0;
  return file >> running >> waiting ? waiting / 1e6 : 0;
}

std::string SchedstatOf(pid_t pid) { return "/proc/" + std::to_string(pid) + "/schedstat"; }

void Stop(pid_t pid) {
  if (pid > 0 && kill(pid, SIGKILL) == 0) {
    waitpid(pid, nullptr, 0);
  }
}

// VmRSS of a running process, in megabytes; 0 when it cannot be read.
double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stod(line.substr(6)) / 1024;
    }
  }
  return 0;
}

// A virtual X server on a free display, gone with the object.
class XServer {
 public:
  explicit XServer(const std::string& logDir) {
    int fds[2];
    if (pipe(fds) != 0) {
      return;
    }
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1200x24",
                  "-nolisten", "tcp", "-noreset"},
                 {}, logDir, logDir + "/xvfb.log", fds[1]);
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) {
      display_ = ":" + number;
    }
  }
  ~XServer() { Stop(pid_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& Display() const { return display_; }
  pid_t Pid() const { return pid_; }

  // A command of the X tools against this server, its output.
  std::string Run(const std::string& command) const {
    return RunCommand("DISPLAY=" + display_ + " timeout 20 " + command + " 2>/dev/null").output;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
};

uint32_t Word(const std::string& bytes, size_t at, bool bigEndian) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t byte = static_cast<uint8_t>(bytes[at + (bigEndian ? i : 3 - i)]);
    value = value << 8 | byte;
  }
  return value;
}

int Shift(uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// An X window dump of a true-colour window at 32 bits a pixel.
bool ReadXwd(const std::string& path, Picture& picture) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  const std::string bytes = content.str();
  if (bytes.size() < 100) {
    return false;
  }
  const auto header = [&](int field) { return Word(bytes, 4 * field, true); };
  const uint32_t headerSize = header(0);
  const uint32_t width = header(4);
  const uint32_t height = header(5);
  const bool bigEndian = header(7) != 0;
  const uint32_t bitsPerPixel = header(11);
  const uint32_t bytesPerLine = header(12);
  const uint32_t masks[3] = {header(14), header(15), header(16)};
  const uint32_t colours = header(19);
  const size_t start = headerSize + 12 * colours;
  if (bitsPerPixel != 32 || bytes.size() < start + static_cast<size_t>(bytesPerLine) * height) {
    return false;
  }
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.rgb.assign(width * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t pixel = Word(bytes, start + y * bytesPerLine + 4 * x, bigEndian);
      uint32_t rgb = 0;
      for (const uint32_t mask : masks) {
        rgb = rgb << 8 | ((pixel & mask) >> Shift(mask) & 0xFF);
      }
      picture.rgb[y * width + x] = rgb;
    }
  }
  return true;
}

// Where the picture lies in the window: its scale and the black bars left and
// right (barX each) and above and below (barY each).
struct Placement {
  int scale;
  int barX = 0;
  int barY = 0;
};

// Pixels of the window that differ from the shot placed so (outside the clock
// field), or from black in the bars; -1 when the window has not that size.
long Differences(const Picture& window, const Picture& shot, const Placement& place) {
  if (window.width != 640 * place.scale + 2 * place.barX ||
      window.height != 480 * place.scale + 2 * place.barY) {
    return -1;
  }
  long differing = 0;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const int pictureX = x - place.barX;
      const int pictureY = y - place.barY;
      uint32_t expected = 0;
      if (pictureX >= 0 && pictureX < 640 * place.scale && pictureY >= 0 &&
          pictureY < 480 * place.scale) {
        const int shotX = pictureX / place.scale;
        const int shotY = pictureY / place.scale;
        if (InClockField(shotX, shotY)) {
          continue;
        }
        expected = shot.rgb[shotY * 640 + shotX];
      }
      differing += window.rgb[y * window.width + x] != expected ? 1 : 0;
    }
  }
  return differing;
}

// Where the window differs from the shot, in screen pixels, and a few of
// the colours it shows there: enough to tell a late frame from a wrong one
// when the window cannot be looked at.
std::string DescribeDifferences(const Picture& window, const Picture& shot,
                                const Placement& place) {
  if (window.width != 640 * place.scale + 2 * place.barX ||
      window.height != 480 * place.scale + 2 * place.barY) {
    return "the window is " + std::to_string(window.width) + " x " + std::to_string(window.height);
  }
  int left = 640;
  int top = 480;
  int right = -1;
  int bottom = -1;
  std::ostringstream samples;
  int sampled = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint32_t seen =
          window.rgb[(place.barY + y * place.scale) * window.width + place.barX + x * place.scale];
      const uint32_t expected = shot.rgb[y * 640 + x];
      if (InClockField(x, y) || seen == expected) {
        continue;
      }
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
      if (sampled < 6 && (x + y) % 97 == 0) {
        char text[64];
        std::snprintf(text, sizeof text, " (%d,%d) %06x not %06x", x, y, seen, expected);
        samples << text;
        ++sampled;
      }
    }
  }
  if (right < 0) {
    return "no difference at the pixels' corners";
  }
  return "differences within (" + std::to_string(left) + "," + std::to_string(top) + ")-(" +
         std::to_string(right) + "," + std::to_string(bottom) + "):" + samples.str();
}

// A headless shot read back.
Picture ShotIn(const Sandbox& box, const std::string& name) {
  Picture shot;
  std::string error;
  EXPECT_TRUE(ReadPng(box.Path(name), shot.rgb, shot.width, shot.height, error)) << name << error;
  return shot;
}

// The program started in the box with its window on the server at the scale;
// killed with the object unless it has been closed.
class ProgramWindow {
 public:
  // Without a sound device: beeps then go nowhere, as on a machine with none.
  // The environment's other assignments come after the display's.
  ProgramWindow(const XServer& server, const Sandbox& box, int scale,
                const std::vector<std::string>& environment = {"SDL_AUDIODRIVER=dummy"})
      : server_(server), box_(box) {
    // Away from the window, so that no cursor is drawn in it.
    server.Run("xdotool mousemove 1590 1190");
    std::vector<std::string> assignments = {"DISPLAY=" + server.Display()};
    assignments.insert(assignments.end(), environment.begin(), environment.end());
    pid_ = Spawn({ORN_BINARY, "--scale", std::to_string(scale)}, assignments, box.dir,
                 box.Path("program.log"));
    // The title names the program and the motif once the main screen shows it.
    const std::string window =
        server.Run("xdotool search --sync --name '^ORNAMENTA - random\\.mtf$'");
    id_ = window.substr(0, window.find('\n'));
  }
  ~ProgramWindow() { Stop(pid_); }
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  pid_t Pid() const { return pid_; }
  const std::string& Id() const { return id_; }  // empty when no window appeared

  // Waits up to the timeout for the window to show the shot placed so; a
  // failure with what was seen when it does not.
  bool Shows(const Picture& shot, const Placement& place,
             std::chrono::seconds timeout = std::chrono::seconds(30)) const {
    Picture seen;
    long differing = -1;
    if (ShowsWithin(shot, place, timeout, seen, differing)) {
      return true;
    }
    const std::string saved = ::testing::TempDir() + "window_seen.png";
    std::string error;
    WritePng(saved, seen.rgb, seen.width, seen.height, error);
    ADD_FAILURE() << differing << " pixels differ from the headless shot; "
                  << DescribeDifferences(seen, shot, place) << "; the window is in " << saved
                  << "; program output: " << box_.Read("program.log");
    return false;
  }

  // Whether the window shows the shot placed so within the timeout, without
  // a failure when it does not; what was seen last.
  bool ShowsWithin(const Picture& shot, const Placement& place, std::chrono::seconds timeout,
                   Picture& seen, long& differing) const {
    differing = -1;
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
      server_.Run("xwd -silent -id " + id_ + " -out '" + box_.Path("window.xwd") + "'");
      if (ReadXwd(box_.Path("window.xwd"), seen)) {
        differing = Differences(seen, shot, place);
        if (differing == 0) {
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }

  // Makes a tap that xdotool makes in one go. On a heavily loaded machine
  // such a tap is now and then not taken at all (seen about once in ten
  // loaded runs, never with the hand-held clicks); the program then has
  // nothing to do. A window that still shows the moment before after 10 s is
  // made to present its frame again (the pointer crossing it asks for that):
  // a picture that changes only then is a window not kept current, and
  // fails. Otherwise the tap is made once more, and that is recorded.
  void Tap(const std::function<void()>& tap, const Picture& before, const Picture& after,
           const Placement& place) const {
    tap();
    Picture seen;
    long differing = -1;
    if (ShowsWithin(after, place, std::chrono::seconds(10), seen, differing) ||
        Differences(seen, before, place) != 0) {
      return;
    }
    server_.Run("xdotool mousemove --window " + id_ + " " + std::to_string(320 * place.scale) +
                " " + std::to_string(240 * place.scale) + " sleep 0.3 mousemove 1590 1190");
    EXPECT_FALSE(ShowsWithin(after, place, std::chrono::seconds(3), seen, differing))
        << "the tap's picture came to the window only when the pointer crossed it";
    ::testing::Test::RecordProperty("tap_made_again", "yes");
    tap();
  }

  // Asks the program to end with a termination signal and measures how long
  // it took by its own account: the time until it had exited, less the time
  // the scheduler kept it, the display server it waits on, or this test once
  // woken by the exit, waiting for a processor. The promise is about the
  // program; a loaded machine stretches only these waits. Its exit status,
  // or -1 when it had not ended within 10 s (it is then killed).
  int Terminate(double& ownMs, double& wallMs) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    // The program stays a zombie, its pid its own, until it is reaped below.
    std::thread watchdog([&] {
      std::unique_lock<std::mutex> lock(mutex);
      if (!ended.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
        kill(pid_, SIGKILL);
      }
    });
    const std::string program = SchedstatOf(pid_);
    const std::string display = SchedstatOf(server_.Pid());
    const std::string test = "/proc/thread-self/schedstat";
    const double programWaited = WaitingMs(program);
    const double displayWaited = WaitingMs(display);
    const auto asked = Clock::now();
    kill(pid_, SIGTERM);
    const double testWaited = WaitingMs(test);
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    const auto exited = Clock::now();
    const double waited = (WaitingMs(program) - programWaited) +
                          (WaitingMs(display) - displayWaited) + (WaitingMs(test) - testWaited);
    {
      const std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    ended.notify_one();
    watchdog.join();
    wallMs = std::chrono::duration<double, std::milli>(exited - asked).count();
    ownMs = wallMs - waited;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return info.si_code == CLD_EXITED ? WEXITSTATUS(status) : -1;
  }

  // Asks the program to close, as the window's close button does; its exit
  // status, or -1 when it has not ended within 10 s.
  int Close() {
    kill(pid_, SIGTERM);
    const int status = WaitFor(pid_, std::chrono::seconds(10));
    if (status >= 0) {
      pid_ = -1;
    }
    return status;
  }

 private:
  const XServer& server_;
  const Sandbox& box_;
  pid_t pid_ = -1;
  std::string id_;
};

// Where the window lies on the screen; false when that cannot be read.
bool WindowOrigin(const XServer& server, const std::string& id, int& left, int& top) {
  const std::string geometry = server.Run("xdotool getwindowgeometry " + id);
  const size_t at = geometry.find("Position:");
  return at != std::string::npos &&
         std::sscanf(geometry.c_str() + at, "Position: %d,%d", &left, &top) == 2;
}

// A test with a virtual X server of its own (skipped where Xvfb is not
// installed) and the sandbox that the program under it runs in.
class OnVirtualDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb")) {
      GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(OnPath("xdotool") && OnPath("xwd") && OnPath("setxkbmap"))
        << "xdotool, xwd and setxkbmap come with Xvfb's packages";
    server_ = std::make_unique<XServer>(box.dir);
    ASSERT_FALSE(server_->Display().empty()) << box.Read("xvfb.log");
  }
  const XServer& Server() const { return *server_; }

  Sandbox box;

 private:
  std::unique_ptr<XServer> server_;
};

// A test that starts the window at scale 1 and waits until it shows the
// reference run's start.png; the window's place on the screen, for clicks.
class WindowFromStart : public OnVirtualDisplay {
 protected:
  void StartWindow(const Sandbox& reference) {
    window_ = std::make_unique<ProgramWindow>(Server(), box, 1);
    ASSERT_FALSE(window_->Id().empty()) << "no window appeared: " << box.Read("program.log");
    ASSERT_TRUE(window_->Shows(ShotIn(reference, "start.png"), {1}));
    ASSERT_TRUE(WindowOrigin(Server(), window_->Id(), left_, top_));
  }

  std::unique_ptr<ProgramWindow> window_;
  int left_ = 0;
  int top_ = 0;
};

class WindowTest : public OnVirtualDisplay, public ::testing::WithParamInterface<int> {};
using WindowCloseTest = OnVirtualDisplay;
using WindowSpeedTest = OnVirtualDisplay;
using WindowSoundTest = OnVirtualDisplay;
using WindowEndTest = OnVirtualDisplay;
using WindowKeyboardTest = WindowFromStart;
using WindowTitleTest = WindowFromStart;

TEST_P(WindowTest, ShowsWhatTheHeadlessShotShowsAndIdlesQuietly) {
  const int scale = GetParam();

  // The same moments headless: the start screen once "Done !" has gone, the
  // screen after a click on the paper swatch, after a click on the name of
  // group 3 (pm) once its pattern is drawn, and after one more click on the
  // paper swatch.
  Sandbox reference;
  const RunResult run = RunScript(reference,
                                  "wait 4000\nshot start.png\n"
                                  "click 98 80\nwait 1000\nshot paper.png\n"
                                  "click 30 154\nwait 3000\nshot group.png\n"
                                  "click 98 80\nwait 1000\nshot again.png\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const char* const names[4] = {"start.png", "paper.png", "group.png", "again.png"};
  Picture shots[4];
  for (int i = 0; i < 4; ++i) {
    shots[i] = ShotIn(reference, names[i]);
  }
  for (int i = 1; i < 4; ++i) {
    ASSERT_NE(Differences(shots[i - 1], shots[i], {1}), 0) << "each click must show: " << names[i];
  }

  const XServer& server = Server();
  ProgramWindow window(server, box, scale);
  const std::string& id = window.Id();
  ASSERT_FALSE(id.empty()) << "no window appeared: " << box.Read("program.log");

  Placement place{scale};
  if (!window.Shows(shots[0], place)) {
    return;
  }

  // Idle at the command loop: little memory (no graphics driver for a
  // picture this small) and almost no CPU.
  const double megabytes = ResidentMegabytes(window.Pid());
  RecordProperty("resident_megabytes_idle", std::to_string(megabytes));
  EXPECT_LT(megabytes, 50.0);
  const auto CpuTicks = [&] {
    std::ifstream stat("/proc/" + std::to_string(window.Pid()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      ticks += i >= 14 ? std::stol(field) : 0;
    }
    return ticks;
  };
  const long before = CpuTicks();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double seconds = static_cast<double>(CpuTicks() - before) / sysconf(_SC_CLK_TCK);
  EXPECT_LT(seconds, 0.1) << "CPU seconds used in 2 s of idling";

  // Real clicks, then the pointer away. The program looks at the button
  // state, as it always did: a click held as a hand holds it is seen, and so
  // is a tap whose press and release reach the program together (as they do
  // on a busy machine).
  int left = 0;
  int top = 0;
  ASSERT_TRUE(WindowOrigin(server, id, left, top));
  const auto ClickAt = [&](int x, int y, const char* hold) {
    server.Run("xdotool mousemove " + std::to_string(left + place.barX + x * scale + scale / 2) +
               " " + std::to_string(top + place.barY + y * scale + scale / 2) + " mousedown 1 " +
               hold + " mouseup 1 mousemove 1590 1190");
  };
  window.Tap([&] { ClickAt(98, 80, ""); }, shots[0], shots[1], place);
  if (!window.Shows(shots[1], place)) {
    return;
  }
  // The paper command ends with a pause in which clicks are not looked at,
  // as they never were: let it pass before the next click.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ClickAt(30, 154, "sleep 0.1");
  if (!window.Shows(shots[2], place)) {
    return;
  }

  // Made larger, the window shows the picture at the same scale between
  // black bars, and a click lands where it is seen.
  place.barX = 60;
  place.barY = 30;
  server.Run("xdotool windowsize " + id + " " + std::to_string(640 * scale + 2 * place.barX) + " " +
             std::to_string(480 * scale + 2 * place.barY));
  if (!window.Shows(shots[2], place)) {
    return;
  }
  ClickAt(98, 80, "");
  if (!window.Shows(shots[3], place)) {
    return;
  }

  // Asked to close, it ends at once with 0.
  EXPECT_EQ(window.Close(), 0) << box.Read("program.log");
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowTest, ::testing::Values(1, 2));

// Cells -32768..32767 both ways with the grid on: the start-up rendering
// passes over the cells far from the window, and the window is asked to
// close while a rendering of every cell would still be drawing the grid.
TEST_F(WindowCloseTest, EndsAtOnceAfterStartingWithTheWidestCellRange) {
  box.Write("system/tilmap.cfg", SettingsWithRange(-32768, 32767));
  const XServer& server = Server();
  ProgramWindow window(server, box, 1);
  ASSERT_FALSE(window.Id().empty()) << "no window appeared: " << box.Read("program.log");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(window.Close(), 0) << box.Read("program.log");
}

// Cells -50..150 both ways: some forty thousand cells, nearly all off the
// screen, and a look at the keyboard before each. The batch render draws them
// in a fraction of a second; in the window a look at the keyboard must not
// wait either, or the start takes tens of seconds instead of two.
TEST_F(WindowSpeedTest, WideCellRangeIsDrawnWithoutWaitingAtEachCell) {
  const std::string config = SettingsWithRange(-50, 150);
  // Headless, every look takes a virtual millisecond: the start screen once
  // "Done !" has gone is there within a virtual minute.
  Sandbox reference;
  reference.Write("system/tilmap.cfg", config);
  const RunResult run = RunScript(reference, "wait 60000\nshot start.png\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture start = ShotIn(reference, "start.png");

  box.Write("system/tilmap.cfg", config);
  const XServer& server = Server();
  const auto opened = Clock::now();
  ProgramWindow window(server, box, 1);
  ASSERT_FALSE(window.Id().empty()) << "no window appeared: " << box.Read("program.log");
  // With the shipped range the start screen shows within about 2 s; a sleep
  // of a millisecond at each look once made this range take 13 to 40 s.
  EXPECT_TRUE(window.Shows(start, {1}, std::chrono::seconds(8)));
  RecordProperty("seconds_to_start_screen",
                 std::to_string(std::chrono::duration<double>(Clock::now() - opened).count()));
}

// No sound device under the virtual server and no sound system chosen: the
// beep at the end of the start-up rendering is silent, and nothing at all is
// reported.
TEST_F(WindowSoundTest, NoSoundDeviceReportsNothing) {
  const XServer& server = Server();
  ProgramWindow window(server, box, 1, {"SDL_AUDIODRIVER="});
  ASSERT_FALSE(window.Id().empty()) << "no window appeared: " << box.Read("program.log");
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_EQ(window.Close(), 0);
  EXPECT_EQ(box.Read("program.log"), "");
}

// The sanitizer build's options with its leak check at the exit turned off.
// The check scans the whole memory in a process of its own, which a loaded
// machine keeps waiting: it is no part of the program's end, and the other
// window tests have the same exit checked for leaks.
std::string WithoutLeakCheckAtExit() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") + ":detect_leaks=0";
}

// Asked to end at any moment of the start (drawing, the second of "Done !",
// idle), it ends at once with 0, the longest pause included: within 500 ms
// of its own time (Terminate), however loaded the machine.
TEST_F(WindowEndTest, TerminationSignalEndsItPromptlyAtAnyMoment) {
  const XServer& server = Server();
  double slowest = 0;
  double slowestWall = 0;
  for (const int afterMs : {0, 400, 800, 1200, 1600, 2000, 2400}) {
    ProgramWindow window(server, box, 1, {"SDL_AUDIODRIVER=dummy", WithoutLeakCheckAtExit()});
    ASSERT_FALSE(window.Id().empty()) << "no window appeared: " << box.Read("program.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    double ownMs = 0;
    double wallMs = 0;
    EXPECT_EQ(window.Terminate(ownMs, wallMs), 0) << afterMs << " ms after the window appeared";
    EXPECT_LT(ownMs, 500) << afterMs << " ms after the window appeared, " << wallMs
                          << " ms on the wall clock";
    slowest = std::max(slowest, ownMs);
    slowestWall = std::max(slowestWall, wallMs);
  }
  RecordProperty("slowest_end_ms", std::to_string(slowest));
  RecordProperty("slowest_end_wall_ms", std::to_string(slowestWall));
}

// The names in a folder that hold the mark of an unfinished careful write.
std::vector<std::string> TemporariesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos) {
      names.push_back(name);
    }
  }
  return names;
}

// The section sign typed on the desktop reaches a name prompt as the PC's
// code 21: the window shows what a script typing that code shows. Asked to
// end while that page is being written, the program leaves no unfinished
// copy of it behind.
TEST_F(WindowKeyboardTest, SectionSignReachesTheNamePrompt) {
  // The "B/W" button asks for the name of the page.
  Sandbox reference;
  const RunResult run = RunScript(reference,
                                  "wait 4000\nshot start.png\nclick 30 45\nwait 1000\n"
                                  "shot prompt.png\ntype A\x15"
                                  "B\nwait 500\nshot typed.png\n");
  ASSERT_EQ(run.status, 0) << run.output;

  ASSERT_NO_FATAL_FAILURE(StartWindow(reference));
  const XServer& server = Server();
  ProgramWindow& window = *window_;
  const Picture prompt = ShotIn(reference, "prompt.png");
  window.Tap(
      [&] {
        server.Run("xdotool mousemove " + std::to_string(left_ + 30) + " " +
                   std::to_string(top_ + 45) + " click 1 mousemove 1590 1190");
      },
      ShotIn(reference, "start.png"), prompt, {1});
  ASSERT_TRUE(window.Shows(prompt, {1}));
  // Typed on a keyboard with the sign on a key of its own (the German one,
  // Shift+3), as a person there types it: for a sign the keyboard lacks,
  // xdotool lends a key and takes it back before the program may have read it.
  server.Run("setxkbmap de");
  server.Run("xdotool windowfocus " + window.Id() + " sleep 0.2 type 'A\u00a7B'");
  ASSERT_TRUE(window.Shows(ShotIn(reference, "typed.png"), {1}));

  server.Run("xdotool key Return");
  const auto end = Clock::now() + std::chrono::seconds(10);
  bool writing = false;
  while (!writing && Clock::now() < end) {
    writing = !TemporariesIn(box.Path("PS")).empty();
    std::this_thread::sleep_for(std::chrono::milliseconds(writing ? 0 : 5));
  }
  RecordProperty("ended_while_writing", writing ? "yes" : "no");
  EXPECT_EQ(window.Close(), 0) << box.Read("program.log");
  EXPECT_EQ(TemporariesIn(box.Path("PS")), std::vector<std::string>{});
}

// The title follows the motif's name when the editor changes it: "save as"
// (the name typed) and "new motif" name it at once, while the editor is open.
TEST_F(WindowTitleTest, FollowsTheMotifNameInTheEditor) {
  Sandbox reference;
  const RunResult run = RunScript(reference, "wait 4000\nshot start.png\n" + Click(160, 466) +
                                                 "wait 1500\nshot editor.png\n" + Click(560, 364) +
                                                 "wait 1000\nshot prompt.png\n");
  ASSERT_EQ(run.status, 0) << run.output;

  ASSERT_NO_FATAL_FAILURE(StartWindow(reference));
  const XServer& server = Server();
  ProgramWindow& window = *window_;
  const auto ClickAt = [&](int x, int y) {
    server.Run("xdotool mousemove " + std::to_string(left_ + x) + " " + std::to_string(top_ + y) +
               " mousedown 1 sleep 0.1 mouseup 1 mousemove 1590 1190");
  };
  // Waits (up to the X tools' 20 s) for the window to take the title.
  const auto Titled = [&](const std::string& pattern) {
    return server.Run("xdotool search --sync --name '^ORNAMENTA - " + pattern + "$'") ==
           window.Id() + "\n";
  };
  const Picture editor = ShotIn(reference, "editor.png");
  const Picture prompt = ShotIn(reference, "prompt.png");
  window.Tap([&] { ClickAt(160, 466); }, ShotIn(reference, "start.png"), editor, {1});
  ASSERT_TRUE(window.Shows(editor, {1}));
  // The editor ends its drawing with a pause in which clicks are not looked at.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  window.Tap([&] { ClickAt(560, 364); }, editor, prompt, {1});
  ASSERT_TRUE(window.Shows(prompt, {1}));
  server.Run("xdotool windowfocus " + window.Id() + " sleep 0.2 type star");
  server.Run("xdotool key Return");
  EXPECT_TRUE(Titled("STAR\\.mtf")) << "after \"save as\"";
  // "Save as" ends with "Done !" and a pause; a click then is not looked at.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ClickAt(560, 289);
  EXPECT_TRUE(Titled("new\\.mtf")) << "after \"new motif\"";
  EXPECT_EQ(window.Close(), 0) << box.Read("program.log");
}

}  // namespace
