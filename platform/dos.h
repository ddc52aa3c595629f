#pragma once
// The DOS services the program stands on: paths with backslashes relative to
// the current directory (looked up without regard to case), Pascal-style text
// files, whole binary files, directory search, exit steps and the run time's
// fatal report.

#include <cstdint>
#include <string>
#include <vector>

// "MOTIF\x.mtf" -> the host path of that file; each existing component is
// found without regard to case (an exact match first, else the byte-wise
// smallest of the names that differ only in case), a missing one keeps the case
// given. '/' separates as well; a leading separator starts at the root; an
// empty path is the current directory ".".
std::string HostPath(const std::string& dosPath);

// A text file opened for reading with the run time's rules: CR ends a line and
// an LF after it belongs to it (a bare LF also ends a line), Ctrl-Z ends the
// file, a line keeps at most 255 characters. After the first malformed number
// every later read of the file gives 0 or an empty line and Eof is true, until
// the next Open (Rewind keeps that state, as the run time skips every file
// operation after an I/O error). A file that cannot be opened, or that is
// refused (see ReadHostFile), reads as empty.
//
// Numbers skip every character with a code up to 32 first (blanks, tabs, line
// ends) and then take a token up to the next such character. An integer is an
// optional sign and digits. A real is an optional sign, digits with an optional
// point and fraction (1, 0.75, .5 and 5. all count; at least one digit), and an
// optional exponent E or e with optional sign and digits (1E2, 2.5e-1). Any
// other token, or a value outside the range of the result type, is malformed.
// At the end of the file a number reads as 0 without an error.
class DosTextReader {
 public:
  bool Open(const std::string& dosPath);  // false when the file cannot be opened
  // Why the last Open refused the file, in words; empty when it was not refused.
  const std::string& Refusal() const;
  void Rewind();
  bool Eof() const;
  bool Eoln() const;
  std::string ReadLine();  // the rest of the current line, then moves to the next
  void SkipLine();         // moves to the start of the next line
  long ReadInteger();      // skips blanks and line ends first; malformed: 0 and the error state
  long double ReadReal();  // likewise, decimal with optional fraction and exponent
  bool Failed() const;     // a malformed number was met

 private:
  std::string ReadToken();

  std::string data_;
  size_t pos_ = 0;
  bool failed_ = false;
  std::string refusal_;
};

// One line on standard error that a file was refused and reads as empty;
// nothing when refusal is empty. For readers that otherwise stay silent.
void ReportRefusal(const std::string& dosPath, const std::string& refusal);

// Error codes of failed file operations, as DOS and the run time report them.
// Host errors map so: ENOENT is 2 when the file's directory exists and 3 when
// it does not; ENOTDIR, ENAMETOOLONG and ELOOP are 3; EMFILE and ENFILE are 4;
// EACCES, EROFS, EPERM, EISDIR, EEXIST and ETXTBSY are 5; any other failure is
// 100 while reading, 101 while writing or closing (ENOSPC, EDQUOT, EIO, a
// write that moves nothing), and 5 while opening or erasing.
constexpr int DosFileNotFound = 2;
constexpr int DosPathNotFound = 3;
constexpr int DosTooManyOpenFiles = 4;
constexpr int DosAccessDenied = 5;
constexpr int DosDiskReadError = 100;
constexpr int DosDiskWriteError = 101;

// Whole files: false on any failure, with the code above in error (0 on success).
// A file is written the careful way (platform/carefulfile.h): a write that
// fails leaves the older file of the name as it was.
bool ReadWholeFile(const std::string& dosPath, std::string& bytes);
bool ReadWholeFile(const std::string& dosPath, std::string& bytes, int& error);

// Every read takes only what a file of the program can be: a regular file of
// at most MaxFileBytes. A folder, a device, a pipe or a larger file is refused
// (code DosAccessDenied, and the reason in words in refusal, else empty), a
// pipe without waiting for a writer, so a read ends quickly whatever the path
// names. This one takes a path of the host as it is: no lookup without regard
// to case, and '\' is no separator.
constexpr size_t MaxFileBytes = 16 * 1024 * 1024;
bool ReadHostFile(const std::string& hostPath, std::string& bytes, int& error,
                  std::string& refusal);
bool WriteWholeFile(const std::string& dosPath, const std::string& bytes, int& error);
bool EraseFile(const std::string& dosPath, int& error);
// A file of the program's own (the screen swap files), written the careful
// way too but never through a link: a link, or anything else but a regular
// file, at its name is refused without waiting on it (code DosAccessDenied,
// the reason in words in refusal, else empty) and left as it is. Erasing
// leaves such a name alone likewise.
bool WriteOwnFile(const std::string& dosPath, const std::string& bytes, int& error,
                  std::string& refusal);
bool EraseOwnFile(const std::string& dosPath, int& error);
// The code above for a file that could not be made (a host errno value):
// as for opening, but a missing name means a missing folder (DosPathNotFound).
int DosCreateErrorOf(int hostError);

// Directory search: names of the entries that match a pattern such as
// "MOTIF\*.mtf" (wildcards * and ?, no regard to case), as they are on disk,
// in the order the host lists them; the directory part is found like HostPath,
// and a missing one finds nothing. Ordinary files are always found; hidden
// ones (names starting with a full stop) only with AttrHidden, directories only
// with AttrDirectory. So mask 33 (read-only + archive) finds ordinary files only.
constexpr int AttrReadOnly = 0x01;
constexpr int AttrHidden = 0x02;
constexpr int AttrDirectory = 0x10;
constexpr int AttrArchive = 0x20;
std::vector<std::string> FindFiles(const std::string& pattern, int attributes);

// Program end. Exit steps run most recently installed first, each once, at
// every end that goes through ExitProgram: the entry ends through it too.
void AddExitStep(void (*step)());
[[noreturn]] void ExitProgram(int status);
// Once caught, a termination signal (SIGTERM, SIGINT, SIGHUP) only notes that
// the end was asked for; the console's next poll takes the request and ends
// the run through ExitProgram(0), as a closed window does. A system call that
// waits (a write to a pipe nobody reads) is not taken up again after the
// signal. A second signal before then ends the program at once.
void CatchTerminationSignals();
bool TakeTerminationRequest();  // true once for each request
bool TerminationRequested();    // whether one waits to be taken, leaving it there
