// The headless backend: no window, and input from a script. It turns the
// script into events (a scripted backend: the virtual clock and the pace at
// which the events reach the program are kept above it) and writes the
// frames it asks for as PNG shots.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/png.h"

namespace {

constexpr TimeOfDay StartTimeOfDay = {12, 0, 0, 0};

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

// One script line (neither blank nor a comment) as an event, with the file
// of a shot as the line names it; empty result on success, else why it
// cannot be read.
std::string ParseCommand(const std::string& line, HostEvent& event, std::string& shot) {
  const std::vector<std::string> words = Words(line);
  const std::string& verb = words[0];
  long long a = 0;
  long long b = 0;
  if (verb == "move" || verb == "press" || verb == "click") {
    event.type = verb == "move"    ? HostEventType::Move
                 : verb == "press" ? HostEventType::Press
                                   : HostEventType::Click;
    if (words.size() < 3 || !ParseNumber(words[1], 0, ScreenWidth - 1, a) ||
        !ParseNumber(words[2], 0, ScreenHeight - 1, b)) {
      return verb + " needs X (0..639) and Y (0..479)";
    }
    event.x = static_cast<int>(a);
    event.y = static_cast<int>(b);
    event.placed = true;
    const bool buttonOk = verb == "move" ? words.size() == 3 : ParseButton(words, 3, event.button);
    return buttonOk ? "" : "unexpected words after the position";
  }
  if (verb == "release") {
    event.type = HostEventType::Release;
    return ParseButton(words, 1, event.button) ? "" : "release takes left, right or middle";
  }
  if (verb == "key") {
    event.type = HostEventType::Key;
    if (words.size() != 2 || !KeyOfName(words[1], event.keys)) {
      return "unknown key name";
    }
    return "";
  }
  if (verb == "type") {
    event.type = HostEventType::Key;
    // The rest of the line after one separator, spaces included.
    event.keys = line.size() > 5 ? line.substr(line.find("type") + 5) : "";
    if (event.keys.empty()) {
      return "type needs text";
    }
    return "";
  }
  if (verb == "wait") {
    event.type = HostEventType::Pause;
    if (words.size() != 2 || !ParseNumber(words[1], 0, 86400000, a)) {
      return "wait needs milliseconds (0..86400000)";
    }
    event.ms = static_cast<uint32_t>(a);
    return "";
  }
  if (verb == "clock") {
    event.type = HostEventType::SetClock;
    long long second = 0;
    const std::string& time = words.size() == 2 ? words[1] : "";
    if (time.size() != 8 || time[2] != ':' || time[5] != ':' ||
        !ParseNumber(time.substr(0, 2), 0, 23, a) || !ParseNumber(time.substr(3, 2), 0, 59, b) ||
        !ParseNumber(time.substr(6, 2), 0, 59, second)) {
      return "clock needs HH:MM:SS";
    }
    event.ms = static_cast<uint32_t>(((a * 60 + b) * 60 + second) * 1000);
    return "";
  }
  if (verb == "shot") {
    event.type = HostEventType::Shot;
    if (words.size() != 2) {
      return "shot needs one file name";
    }
    shot = words[1];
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

// One line's event; empty on success, else why this run cannot use it.
std::string ParseLine(const std::string& line, bool pointer, HostEvent& event, std::string& shot) {
  const std::string reason = ParseCommand(line, event, shot);
  // Without a mouse nobody reads the button of a click, so its release, and
  // everything after it, would wait for ever. (Move, press and release just
  // go unseen.)
  if (reason.empty() && !pointer && event.type == HostEventType::Click) {
    return "click needs a mouse, and this run has none";
  }
  return reason;
}

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// The script's commands one by one: the lines that are neither blank nor
// comments, without the blanks before them and a CR at their end.
class ScriptLines {
 public:
  // An editor's UTF-8 mark at the start is no part of the first line.
  explicit ScriptLines(std::string text) : text_(std::move(text)) { Rewind(); }

  // Back to the first command.
  void Rewind() {
    at_ = text_.rfind(ByteOrderMark, 0) == 0 ? sizeof ByteOrderMark - 1 : 0;
    lines_ = 0;
  }

  // The next command and its line number; false after the last.
  bool Next(std::string& line, int& number) {
    while (at_ < text_.size()) {
      const size_t end = std::min(text_.find('\n', at_), text_.size());
      line = text_.substr(at_, end - at_);
      at_ = end + 1;
      number = ++lines_;
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      const size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line[first] != '#') {
        line.erase(0, first);
        return true;
      }
    }
    return false;
  }

 private:
  std::string text_;
  size_t at_ = 0;
  int lines_ = 0;
};

// Whether every command of the script can be used; else why the first that
// cannot be is refused. Leaves the lines rewound.
bool CheckScript(ScriptLines& lines, bool pointer, std::string& error) {
  std::string line;
  int number = 0;
  while (lines.Next(line, number)) {
    HostEvent event;
    std::string shot;
    const std::string reason = ParseLine(line, pointer, event, shot);
    if (!reason.empty()) {
      // The reason may quote the line too.
      error = Escaped("line " + std::to_string(number) + " \"" + line + "\": " + reason);
      return false;
    }
  }
  lines.Rewind();
  return true;
}

// The host takes this many of a script's events at a time, when it has run
// short: a long script is kept as its text, never as all its events at once.
constexpr size_t EventsAtATime = 64;

class HeadlessBackend : public HostBackend {
 public:
  explicit HeadlessBackend(bool endWhenExhausted) : endWhenExhausted_(endWhenExhausted) {}

  // Shots are named from the folder the script was given in, even once the
  // program works in its data folder.
  bool Feed(std::string text, std::string& error) {
    ScriptLines lines(std::move(text));
    if (!CheckScript(lines, pointerAvailable_, error)) {
      return false;
    }
    std::error_code ignored;
    scripts_.push_back(FedScript{std::move(lines), std::filesystem::current_path(ignored)});
    return true;
  }

  void SetPointerAvailable(bool available) { pointerAvailable_ = available; }

  bool Scripted() const override { return true; }

  // The script's next events (the host asks again when it runs short); once
  // it is all taken, with endWhenExhausted, that it is all.
  void PollEvents(std::vector<HostEvent>& events, uint32_t) override {
    size_t taken = 0;
    std::string line;
    int number = 0;
    while (taken < EventsAtATime && !scripts_.empty()) {
      if (!scripts_.front().lines.Next(line, number)) {
        scripts_.pop_front();
        continue;
      }
      HostEvent event;
      std::string shot;
      ParseLine(line, pointerAvailable_, event, shot);
      if (event.type == HostEventType::Shot) {
        const std::filesystem::path path(shot);
        shots_.push_back(path.is_absolute() ? shot : (scripts_.front().folder / path).string());
      }
      events.push_back(std::move(event));
      ++taken;
    }
    if (scripts_.empty() && endWhenExhausted_) {
      HostEvent end;
      end.type = HostEventType::Quit;
      events.push_back(end);
    }
  }

  // Only the shots ask for frames: each is written as a palette PNG,
  // without the cursor.
  void Present(const Frame& frame) override {
    const std::string path = shots_.front();
    shots_.pop_front();
    std::string error;
    if (!WriteColourPng(path, frame.colours, ScreenWidth, ScreenHeight, frame.palette, error)) {
      std::fprintf(stderr, "headless: cannot write the shot %s: %s\n", path.c_str(), error.c_str());
      ExitProgram(2);
    }
  }

  uint32_t NowMs() override { return 0; }

  TimeOfDay LocalTime() override { return StartTimeOfDay; }

  void Tone(unsigned) override {}

  bool HasPointer() override { return pointerAvailable_; }

 private:
  struct FedScript {
    ScriptLines lines;
    std::filesystem::path folder;  // the current folder when it was fed
  };

  const bool endWhenExhausted_;
  bool pointerAvailable_ = true;
  std::deque<FedScript> scripts_;  // fed, not yet all taken
  std::deque<std::string> shots_;  // the files of the shots taken, not yet written
};

HeadlessBackend* InstalledHeadless() {
  return dynamic_cast<HeadlessBackend*>(&CurrentHost().Backend());
}

}  // namespace

std::unique_ptr<Host> MakeHeadlessHost(const std::string& scriptText, bool endWhenExhausted,
                                       std::string& error) {
  auto backend = std::make_unique<HeadlessBackend>(endWhenExhausted);
  if (!backend->Feed(scriptText, error)) {
    return nullptr;
  }
  return std::make_unique<Host>(std::move(backend));
}

bool HeadlessFeed(std::string scriptLines, std::string& error) {
  HeadlessBackend* backend = InstalledHeadless();
  if (backend == nullptr) {
    error = "the installed host is not headless";
    return false;
  }
  return backend->Feed(std::move(scriptLines), error);
}

void HeadlessSetPointerAvailable(bool available) {
  if (HeadlessBackend* backend = InstalledHeadless()) {
    backend->SetPointerAvailable(available);
  }
}
