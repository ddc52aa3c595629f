// The group database: the key search, the lattice and count, the operation
// lines and their coordinate notation.
#include "engine/groupdb.h"

#include <algorithm>
#include <cstdlib>

#include "platform/dos.h"

namespace {

// Reads lines from the top until one holds the key; false when the file ends
// first. The reader then stands at the line after the key line.
bool SeekKeyLine(DosTextReader& file, const std::string& key) {
  for (;;) {
    const std::string line = file.ReadLine();
    if (line.find(key) != std::string::npos) {
      return true;
    }
    if (file.Eof()) {
      return false;
    }
  }
}

// The run time's conversion of a whole text to a number: optional sign,
// digits, optional fraction and exponent; anything else is not a number.
bool DecimalValue(const std::string& text, long double& value) {
  size_t pos = 0;
  const auto digits = [&]() {
    const size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      ++pos;
    }
    return pos > start;
  };
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    ++pos;
  }
  if (!digits()) {
    return false;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    if (!digits()) {
      return false;
    }
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      ++pos;
    }
    if (!digits()) {
      return false;
    }
  }
  if (pos != text.size()) {
    return false;
  }
  value = std::strtold(text.c_str(), nullptr);
  return true;
}

// Coefficient of one letter in a component: -1 behind a minus sign, +1 when
// it occurs otherwise, 0 when it does not occur.
float Coefficient(const std::string& component, char lower, char upper) {
  const std::string minusLower = std::string("-") + lower;
  const std::string minusUpper = std::string("-") + upper;
  if (component.find(minusLower) != std::string::npos ||
      component.find(minusUpper) != std::string::npos) {
    return -1.0f;
  }
  if (component.find(lower) != std::string::npos || component.find(upper) != std::string::npos) {
    return 1.0f;
  }
  return 0.0f;
}

// The translation of a component: the four characters from two before the
// first slash, trimmed to start with a sign or digit and end with a digit.
// A window that holds none of those characters is empty and gives 0.
float Translation(const std::string& component) {
  const size_t slash = component.find('/');
  if (slash == std::string::npos) {
    return 0.0f;
  }
  const size_t start = slash >= 2 ? slash - 2 : 0;
  std::string window = component.substr(start, 4);
  const size_t first = window.find_first_of("123456789+-");
  if (first == std::string::npos) {
    return 0.0f;
  }
  window.erase(0, first);
  const size_t last = window.find_last_of("123456789");
  if (last == std::string::npos) {
    return 0.0f;
  }
  window.erase(last + 1);
  return ParseFraction(window);
}

}  // namespace

bool FindGroupEntry(const std::string& dosPath, const std::string& key) {
  DosTextReader file;
  return file.Open(dosPath) && SeekKeyLine(file, key);
}

void LoadGroup(const std::string& key) { LoadGroupFrom(GroupDatabasePath, key); }

void LoadGroupFrom(const std::string& dosPath, const std::string& key) {
  DosTextReader file;
  const bool opened = file.Open(dosPath);
  ReportRefusal(dosPath, file.Refusal());
  if (!opened || !SeekKeyLine(file, key)) {
    State.Lattice = LatticeParams{0.0f, 0.0f, 0.0f};
    State.OpCount = 0;
    return;
  }
  State.Lattice.a = static_cast<float>(file.ReadReal());
  State.Lattice.b = static_cast<float>(file.ReadReal());
  State.Lattice.gamma = static_cast<float>(file.ReadReal());
  file.SkipLine();
  const int count = static_cast<int>(file.ReadInteger() & 0xFF);
  file.SkipLine();
  // Only the tables' 15 slots are filled; the lines beyond them are left unread.
  State.OpCount = static_cast<uint8_t>(std::min(count, MaxOps));
  for (int p = 1; p <= State.OpCount; ++p) {
    State.OpText[p] = file.ReadLine();
  }
  for (int p = 1; p <= State.OpCount; ++p) {
    ParseSymOp(State.OpText[p], State.Ops[p]);
  }
}

void ParseSymOp(const std::string& line, SymOp& op) {
  std::string rest = line;
  float x[2];
  float y[2];
  float t[2];
  for (int r = 0; r < 2; ++r) {
    std::string component;
    const size_t comma = rest.find(',');
    if (comma != std::string::npos) {
      component = rest.substr(0, comma);
      rest.erase(0, comma + 1);
    }
    x[r] = Coefficient(component, 'x', 'X');
    y[r] = Coefficient(component, 'y', 'Y');
    t[r] = Translation(component);
  }
  op = SymOp{x[0], y[0], x[1], y[1], t[0], t[1]};
}

float ParseFraction(const std::string& text) {
  const size_t slash = text.find('/');
  const std::string numeratorText = slash == std::string::npos ? "" : text.substr(0, slash);
  const std::string denominatorText = slash == std::string::npos ? text : text.substr(slash + 1);
  long double numerator = 0.0L;
  long double denominator = 0.0L;
  if (!DecimalValue(numeratorText, numerator)) {
    numerator = 0.0L;
  }
  // A missing or zero denominator gives 0 rather than an infinite translation.
  if (!DecimalValue(denominatorText, denominator) || denominator == 0.0L) {
    return 0.0f;
  }
  return static_cast<float>(numerator / denominator);
}
