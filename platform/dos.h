#pragma once
// The DOS services the program stands on: paths with backslashes relative to
// the current directory (looked up without regard to case), Pascal-style text
// files, whole binary files, directory search, exit steps and the run time's
// fatal report.

#include <cstdint>
#include <string>
#include <vector>

// "MOTIF\x.mtf" -> the host path of that file; each existing component is
// found without regard to case, a missing one keeps the case given.
std::string HostPath(const std::string& dosPath);

// A text file opened for reading with the run time's rules: CR ends a line and
// an LF after it belongs to it (a bare LF also ends a line), Ctrl-Z ends the
// file, a line keeps at most 255 characters. After the first malformed number
// every later read of the file gives 0 or an empty line. A file that cannot be
// opened reads as empty.
class DosTextReader {
 public:
  bool Open(const std::string& dosPath);  // false when the file cannot be opened
  void Rewind();
  bool Eof() const;
  bool Eoln() const;
  std::string ReadLine();   // the rest of the current line, then moves to the next
  void SkipLine();          // moves to the start of the next line
  long ReadInteger();       // skips blanks and line ends first; malformed: 0 and the error state
  double ReadReal();        // likewise, decimal with optional fraction and exponent
  bool Failed() const;      // a malformed number was met

 private:
  std::string data_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Whole files. Write: false on any failure, with the OS error number in error.
bool ReadWholeFile(const std::string& dosPath, std::string& bytes);
bool WriteWholeFile(const std::string& dosPath, const std::string& bytes, int& error);
bool EraseFile(const std::string& dosPath, int& error);

// Directory search: names of the entries that match a pattern such as
// "MOTIF\*.mtf" (wildcards * and ?, no regard to case), in the order the host
// lists them. Attribute mask 33 (read-only + archive) finds ordinary files only.
constexpr int AttrReadOnly = 0x01;
constexpr int AttrArchive = 0x20;
std::vector<std::string> FindFiles(const std::string& pattern, int attributes);

// Program end. Exit steps run most recently installed first, at every end.
void AddExitStep(void (*step)());
[[noreturn]] void ExitProgram(int status);
// "Runtime error <code> at <location>." on standard output, exit steps first,
// exit status = code. Tests may replace the handler.
[[noreturn]] void RunTimeError(int code, const std::string& location);
using FatalHandler = void (*)(int code, const std::string& location);
void SetFatalHandler(FatalHandler handler);  // nullptr restores the default
