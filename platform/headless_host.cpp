// The headless host: no window, a virtual clock, and input from a script.
// Waits and retraces advance the clock at once and every mouse or keyboard
// poll adds 1 ms, so a run is instant and the same every time.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/png.h"

namespace {

constexpr int64_t MsPerDay = 24LL * 60 * 60 * 1000;
constexpr int64_t StartTimeOfDayMs = 12LL * 60 * 60 * 1000;
// Without a pointer nothing ever polls the mouse: a program that has only
// looked at the keyboard for this many polls in a row without drawing is idle.
constexpr int IdleKeyboardPolls = 1000;

enum class CommandType { Move, Press, Release, Click, Key, Type, Wait, Clock, Shot };

struct Command {
  CommandType type;
  int x = 0;
  int y = 0;
  int button = 0;
  std::string text;  // keys to deliver, or the shot's file
  uint32_t milliseconds = 0;
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (true) {
    pos = text.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) {
      return words;
    }
    const size_t end = std::min(text.find_first_of(" \t", pos), text.size());
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
}

bool ParseNumber(const std::string& word, long long low, long long high, long long& value) {
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

bool ParseButton(const std::vector<std::string>& words, size_t index, int& button) {
  if (index >= words.size()) {
    button = 0;
    return true;
  }
  static const char* const Names[] = {"left", "right", "middle"};
  for (int i = 0; i < 3; ++i) {
    if (words[index] == Names[i]) {
      button = i;
      return index + 1 == words.size();
    }
  }
  return false;
}

// A single printable character stands for itself; longer names are read
// without regard to case.
bool KeyOfName(const std::string& name, std::string& keys) {
  if (name.size() == 1) {
    keys = name;
    return std::isprint(static_cast<unsigned char>(name[0])) != 0;
  }
  keys = KeysOfName(Lower(name));
  return !keys.empty();
}

// One script line (neither blank nor a comment); empty result on success,
// else why it cannot be read.
std::string ParseCommand(const std::string& line, Command& command) {
  const std::vector<std::string> words = Words(line);
  const std::string& verb = words[0];
  long long a = 0;
  long long b = 0;
  if (verb == "move" || verb == "press" || verb == "click") {
    command.type = verb == "move"    ? CommandType::Move
                   : verb == "press" ? CommandType::Press
                                     : CommandType::Click;
    if (words.size() < 3 || !ParseNumber(words[1], 0, ScreenWidth - 1, a) ||
        !ParseNumber(words[2], 0, ScreenHeight - 1, b)) {
      return verb + " needs X (0..639) and Y (0..479)";
    }
    command.x = static_cast<int>(a);
    command.y = static_cast<int>(b);
    const bool buttonOk =
        verb == "move" ? words.size() == 3 : ParseButton(words, 3, command.button);
    return buttonOk ? "" : "unexpected words after the position";
  }
  if (verb == "release") {
    command.type = CommandType::Release;
    return ParseButton(words, 1, command.button) ? "" : "release takes left, right or middle";
  }
  if (verb == "key") {
    command.type = CommandType::Key;
    if (words.size() != 2 || !KeyOfName(words[1], command.text)) {
      return "unknown key name";
    }
    return "";
  }
  if (verb == "type") {
    command.type = CommandType::Type;
    // The rest of the line after one separator, spaces included.
    command.text = line.size() > 5 ? line.substr(line.find("type") + 5) : "";
    if (command.text.empty()) {
      return "type needs text";
    }
    return "";
  }
  if (verb == "wait") {
    command.type = CommandType::Wait;
    if (words.size() != 2 || !ParseNumber(words[1], 0, 86400000, a)) {
      return "wait needs milliseconds (0..86400000)";
    }
    command.milliseconds = static_cast<uint32_t>(a);
    return "";
  }
  if (verb == "clock") {
    command.type = CommandType::Clock;
    long long second = 0;
    const std::string& time = words.size() == 2 ? words[1] : "";
    if (time.size() != 8 || time[2] != ':' || time[5] != ':' ||
        !ParseNumber(time.substr(0, 2), 0, 23, a) || !ParseNumber(time.substr(3, 2), 0, 59, b) ||
        !ParseNumber(time.substr(6, 2), 0, 59, second)) {
      return "clock needs HH:MM:SS";
    }
    command.milliseconds = static_cast<uint32_t>(((a * 60 + b) * 60 + second) * 1000);
    return "";
  }
  if (verb == "shot") {
    command.type = CommandType::Shot;
    if (words.size() != 2) {
      return "shot needs one file name";
    }
    // Named from the folder the script was given in, even once the program
    // works in its data folder.
    std::error_code error;
    const std::filesystem::path shot = std::filesystem::absolute(words[1], error);
    command.text = error ? words[1] : shot.string();
    return "";
  }
  return "unknown command \"" + verb + "\"";
}

// A message about a script line with its control characters escaped, so that
// none can hide the rest of it (a carriage return) or end it early (a NUL).
std::string Escaped(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\0') {
      shown += "\\0";
    } else if (code < 32 || code == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", code);
      shown += hex;
    } else {
      shown += c;
    }
  }
  return shown;
}

// One line's command; empty on success, else why this run cannot use it.
std::string ParseLine(const std::string& line, bool pointer, Command& command) {
  const std::string reason = ParseCommand(line, command);
  // Without a mouse nobody reads the button of a click, so its release, and
  // everything after it, would wait for ever. (Move, press and release just
  // go unseen.)
  if (reason.empty() && !pointer && command.type == CommandType::Click) {
    return "click needs a mouse, and this run has none";
  }
  return reason;
}

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

bool ParseScript(const std::string& text, bool pointer, std::vector<Command>& commands,
                 std::string& error) {
  // An editor's UTF-8 mark at the start is no part of the first line.
  size_t start = text.rfind(ByteOrderMark, 0) == 0 ? sizeof ByteOrderMark - 1 : 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') {
      continue;
    }
    line.erase(0, first);
    Command command;
    const std::string reason = ParseLine(line, pointer, command);
    if (!reason.empty()) {
      // The reason may quote the line too.
      error = Escaped("line " + std::to_string(number) + " \"" + line + "\": " + reason);
      return false;
    }
    commands.push_back(command);
  }
  return true;
}

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(bool endWhenExhausted) : endWhenExhausted_(endWhenExhausted) {}

  bool Feed(const std::string& text, std::string& error) {
    std::vector<Command> commands;
    if (!ParseScript(text, pointerAvailable_, commands, error)) {
      return false;
    }
    script_.insert(script_.end(), commands.begin(), commands.end());
    return true;
  }

  void Poll(PollKind kind) override {
    const bool exhausted = Exhausted();
    ++now_;
    if (endWhenExhausted_ && exhausted && kind != PollKind::Keyboard) {
      ExitProgram(0);
    }
    if (exhausted && kind == PollKind::KeyWait) {
      std::fprintf(stderr, "headless: the program waits for a key and the script has none left\n");
      ExitProgram(3);
    }
    NoteIdleKeyboard(kind, exhausted);
    Service(true);
    // A click counts as seen by the press-count call, which every waiting loop
    // makes: a position read alone (which loops make after it) would let the
    // button go before the loop's next press-count call could see it.
    if (kind == PollKind::Presses && clickButton_ >= 0 && (buttons & (1 << clickButton_)) != 0) {
      clickSeen_ = true;
    }
    // After the release the pointer stays where the click was until the
    // program has read the position (or looks at the press record or waits
    // for a key instead): the loop acts where the cursor is then.
    if (kind != PollKind::Keyboard) {
      afterClick_ = false;
    }
  }

  uint32_t NowMs() override { return now_; }

  void WaitUntil(uint32_t deadline) override {
    Service(false);
    // A script wait that runs out inside this one is honoured on time, so
    // that what follows it (a shot, a clock) happens at its moment.
    while (waitStarted_ && Before(now_, waitDeadline_) && !Before(deadline, waitDeadline_)) {
      now_ = waitDeadline_;
      Service(false);
    }
    if (Before(now_, deadline)) {
      now_ = deadline;
    }
    Service(false);
  }

  TimeOfDay Clock() override {
    const int64_t ms = (clockBaseMs_ + static_cast<uint32_t>(now_ - clockSetAt_)) % MsPerDay;
    return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
            static_cast<int>(ms / 1000 % 60), static_cast<int>(ms / 10 % 100)};
  }

  void Tone(unsigned) override {}

  bool HasPointer() override { return pointerAvailable_; }

  void SetPointerAvailable(bool available) { pointerAvailable_ = available; }

 private:
  static bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

  bool Exhausted() const { return script_.empty() && clickButton_ < 0 && !afterClick_; }

  void NoteIdleKeyboard(PollKind kind, bool exhausted) {
    if (pointerAvailable_ || !endWhenExhausted_ || !exhausted || kind != PollKind::Keyboard ||
        ScreenVersion() != idleScreenVersion_) {
      idleScreenVersion_ = ScreenVersion();
      idleKeyboardPolls_ = 0;
      return;
    }
    if (++idleKeyboardPolls_ >= IdleKeyboardPolls) {
      ExitProgram(0);
    }
  }

  // Carries out the script as far as it can go now. Input is delivered only
  // at a poll, one command per poll, so that the program sees each one.
  void Service(bool atPoll) {
    if (atPoll && clickSeen_) {
      ReleaseButton(clickButton_);
      clickButton_ = -1;
      clickSeen_ = false;
      afterClick_ = true;
      return;
    }
    while (!script_.empty() && clickButton_ < 0) {
      const Command& command = script_.front();
      if (command.type == CommandType::Wait) {
        if (!waitStarted_) {
          waitStarted_ = true;
          waitDeadline_ = now_ + command.milliseconds;
        }
        if (Before(now_, waitDeadline_)) {
          return;
        }
        waitStarted_ = false;
      } else if (command.type == CommandType::Clock) {
        clockBaseMs_ = command.milliseconds;
        clockSetAt_ = now_;
      } else if (command.type == CommandType::Shot) {
        TakeShot(command.text);
      } else {
        if (!atPoll || afterClick_) {
          return;
        }
        Deliver(command);
        script_.pop_front();
        return;
      }
      script_.pop_front();
    }
  }

  void Deliver(const Command& command) {
    switch (command.type) {
      case CommandType::Move:
        MovePointer(command.x, command.y);
        break;
      case CommandType::Press:
      case CommandType::Click:
        MovePointer(command.x, command.y);
        PressButton(command.button);
        if (command.type == CommandType::Click) {
          clickButton_ = command.button;
        }
        break;
      case CommandType::Release:
        ReleaseButton(command.button);
        break;
      default:
        keys.insert(keys.end(), command.text.begin(), command.text.end());
        break;
    }
  }

  void TakeShot(const std::string& path) {
    std::vector<uint8_t> colours;
    uint32_t palette[16];
    ComposeColours(*this, false, colours, palette);
    std::string error;
    if (!WriteColourPng(path, colours, ScreenWidth, ScreenHeight, palette, error)) {
      std::fprintf(stderr, "headless: cannot write the shot %s: %s\n", path.c_str(), error.c_str());
      ExitProgram(2);
    }
  }

  const bool endWhenExhausted_;
  bool pointerAvailable_ = true;
  std::deque<Command> script_;
  uint32_t now_ = 0;
  bool waitStarted_ = false;
  uint32_t waitDeadline_ = 0;
  int clickButton_ = -1;  // a click whose release is still to come
  bool clickSeen_ = false;
  bool afterClick_ = false;  // released; the next input waits for the position read
  int64_t clockBaseMs_ = StartTimeOfDayMs;
  uint32_t clockSetAt_ = 0;
  uint32_t idleScreenVersion_ = 0;
  int idleKeyboardPolls_ = 0;
};

HeadlessHost* InstalledHeadless() { return dynamic_cast<HeadlessHost*>(&CurrentHost()); }

}  // namespace

std::unique_ptr<Host> MakeHeadlessHost(const std::string& scriptText, bool endWhenExhausted,
                                       std::string& error) {
  auto host = std::make_unique<HeadlessHost>(endWhenExhausted);
  if (!host->Feed(scriptText, error)) {
    return nullptr;
  }
  return host;
}

bool HeadlessFeed(const std::string& scriptLines, std::string& error) {
  HeadlessHost* host = InstalledHeadless();
  if (host == nullptr) {
    error = "the installed host is not headless";
    return false;
  }
  return host->Feed(scriptLines, error);
}

void HeadlessSetPointerAvailable(bool available) {
  if (HeadlessHost* host = InstalledHeadless()) {
    host->SetPointerAvailable(available);
  }
}

uint32_t HeadlessNowMs() { return CurrentHost().NowMs(); }
