// The configuration file: the start settings, each found by its key text
// anywhere in a line and read from what follows that line.
#include "shell/config.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "engine/state.h"
#include "platform/dos.h"

namespace {

// What the program starts with when the file, a key or a value cannot be
// used: the settings of the shipped file.
constexpr const char* DefaultMotifName = "random.mtf";
constexpr uint8_t DefaultStartWithGrid = 1;
constexpr RenderSettings DefaultRender = {30.0f, 3.0f, -2, 8, -2, 8};
constexpr uint8_t DefaultPaperColour = 15;
constexpr const char* DefaultContactEmail = "ornamenta@example.org";
constexpr const char* DefaultContactHomepage = "www.example.org/ornamenta";

enum class ValueType { String, Integer, Real };

// The nine keys, in the order in which they are read.
enum class Setting {
  MotifName,
  StartWithGrid,
  GridFactor,
  MotifFactor,
  Left,
  Right,
  Top,
  Bottom,
  Paper
};
struct KeyEntry {
  const char* key;
  ValueType type;
  Setting setting;
};
const KeyEntry Keys[] = {
    {"[start motif]", ValueType::String, Setting::MotifName},
    {"[start with grid 0-no 1-yes]", ValueType::Integer, Setting::StartWithGrid},
    {"[grid factor]", ValueType::Real, Setting::GridFactor},
    {"[motif factor]", ValueType::Real, Setting::MotifFactor},
    {"[left]", ValueType::Integer, Setting::Left},
    {"[right]", ValueType::Integer, Setting::Right},
    {"[top]", ValueType::Integer, Setting::Top},
    {"[bottom]", ValueType::Integer, Setting::Bottom},
    // No closing bracket: "[paper color]" and "[paper color 0-15]" both match.
    {"[paper color", ValueType::Integer, Setting::Paper},
};

// A value read from the file, of whichever type its key has.
struct Value {
  std::string text;
  long integer = 0;
  float real = 0.0f;
};

void Complain(const std::string& path, const std::string& what) {
  std::cerr << "ornamenta: " << path << ": " << what << "; built-in start value used\n";
}

// Reopens the file and leaves it on the line after the first line that holds
// the key. False when no line holds it (the search must not run past the end).
bool FindConfigKey(DosTextReader& file, const std::string& path, const std::string& key) {
  file.Open(path);  // a fresh open also clears the error state of an earlier bad number
  while (!file.Eof()) {
    if (file.ReadLine().find(key) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Whether anything but blanks and line ends follows, so that a missing number
// is told apart from a number 0.
bool NumberAhead(DosTextReader file) {
  while (!file.Eof()) {
    for (const char c : file.ReadLine()) {
      if (static_cast<unsigned char>(c) > ' ') {
        return true;
      }
    }
  }
  return false;
}

// Reads the value after the key line; false (with its reason) when there is
// none or it is not a number of the key's type.
bool ReadValue(DosTextReader& file, ValueType type, Value& value, std::string& reason) {
  if (type == ValueType::String) {
    if (file.Eof()) {
      reason = "has no value line";
      return false;
    }
    value.text = file.ReadLine();  // taken whole, blanks included
    return true;
  }
  if (!NumberAhead(file)) {
    reason = "has no value";
    return false;
  }
  if (type == ValueType::Integer) {
    value.integer = file.ReadInteger();
    if (file.Failed() || value.integer < std::numeric_limits<int16_t>::min() ||
        value.integer > std::numeric_limits<int16_t>::max()) {
      reason = "has no 16-bit integer value";
      return false;
    }
    return true;
  }
  const long double real = file.ReadReal();
  value.real = static_cast<float>(real);
  if (file.Failed() || !std::isfinite(value.real)) {
    reason = "has no real value";
    return false;
  }
  return true;
}

void Store(Setting setting, const Value& value) {
  RenderSettings& render = State.Render;
  const auto integer16 = static_cast<int16_t>(value.integer);
  switch (setting) {
    case Setting::MotifName:
      State.MotifName = value.text;
      break;
    case Setting::StartWithGrid:
      State.GridFlags[0] = static_cast<uint8_t>(value.integer);  // low 8 bits: 256 counts as 0
      break;
    case Setting::GridFactor:
      render.GridFactor = value.real;
      break;
    case Setting::MotifFactor:
      render.MotifFactor = value.real;
      break;
    case Setting::Left:
      render.CellLeft = integer16;
      break;
    case Setting::Right:
      render.CellRight = integer16;
      break;
    case Setting::Top:
      render.CellTop = integer16;
      break;
    case Setting::Bottom:
      render.CellBottom = integer16;
      break;
    case Setting::Paper:
      State.PaperColour = static_cast<uint8_t>(value.integer);
      break;
  }
}

void SetStartValues() {
  State.DrawColour = 15;
  State.ShownMinute = 100;  // no real minute: the clock draws at its first update
  for (int i = 1; i <= MaxDots; ++i) {
    State.MotifDots[i].x = EmptyDotMark;
    State.MotifDots[i].y = EmptyDotMark;
  }
  State.MotifName = DefaultMotifName;
  State.GridFlags[0] = DefaultStartWithGrid;
  State.Render = DefaultRender;
  State.PaperColour = DefaultPaperColour;
  State.ContactEmail = DefaultContactEmail;
  State.ContactHomepage = DefaultContactHomepage;
}

// Our own optional keys: a string on the next line, silently defaulted.
void ReadOptionalString(DosTextReader& file, const std::string& path, const std::string& key,
                        std::string& field) {
  if (FindConfigKey(file, path, key) && !file.Eof()) {
    field = file.ReadLine();
  }
}

}  // namespace

void ReadConfig() { ReadConfigFrom(ConfigPath); }

void ReadConfigFrom(const std::string& dosPath) {
  SetStartValues();
  DosTextReader file;
  if (file.Open(dosPath)) {
    for (const KeyEntry& entry : Keys) {
      Value value;
      std::string reason;
      if (!FindConfigKey(file, dosPath, entry.key)) {
        Complain(dosPath, std::string("key \"") + entry.key + "\" not found");
      } else if (!ReadValue(file, entry.type, value, reason)) {
        Complain(dosPath, std::string("key \"") + entry.key + "\" " + reason);
      } else {
        Store(entry.setting, value);
      }
    }
    ReadOptionalString(file, dosPath, "[contact email]", State.ContactEmail);
    ReadOptionalString(file, dosPath, "[contact homepage]", State.ContactHomepage);
  } else {
    Complain(dosPath,
             file.Refusal().empty() ? "cannot be read" : "cannot be read (" + file.Refusal() + ")");
  }
  for (int g = 1; g <= GroupCount; ++g) {
    State.GridFlags[g] = State.GridFlags[0] != 0 ? 1 : 0;
  }
}
