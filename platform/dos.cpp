// The DOS services over the host's file system: backslash paths looked up
// without regard to case, Pascal text files, whole files with DOS error codes,
// directory search, exit steps and the run time's fatal report.
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/carefulfile.h"

namespace {

constexpr size_t MaxLineLength = 255;
constexpr char CtrlZ = 26;

std::vector<void (*)()> ExitSteps;
volatile sig_atomic_t TerminationAsked = 0;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

bool Exists(const std::string& hostPath) {
  struct stat info;
  return lstat(hostPath.c_str(), &info) == 0;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  if (dir.empty()) {
    return name;
  }
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The entry of dir whose name equals name without regard to case; of several
// such entries the byte-wise smallest, so the choice does not depend on the
// order the host lists them in. Empty when there is none.
std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* listing = opendir(dir.empty() ? "." : dir.c_str());
  if (listing == nullptr) {
    return "";
  }
  std::string found;
  while (const dirent* entry = readdir(listing)) {
    const std::string candidate = entry->d_name;
    if (SameIgnoringCase(candidate, name) && (found.empty() || candidate < found)) {
      found = candidate;
    }
  }
  closedir(listing);
  return found;
}

std::string ParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

bool IsDirectory(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

enum class FileStep { Open, Read, Write };

// The DOS error code of a failed host file operation (see dos.h).
int DosErrorOf(int hostError, FileStep step, const std::string& hostPath) {
  switch (hostError) {
    case ENOENT:
      return IsDirectory(ParentOf(hostPath)) ? DosFileNotFound : DosPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosPathNotFound;
    case EMFILE:
    case ENFILE:
      return DosTooManyOpenFiles;
    case EACCES:
    case EROFS:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
      return DosAccessDenied;
    default:
      break;
  }
  switch (step) {
    case FileStep::Read:
      return DosDiskReadError;
    case FileStep::Write:
      return DosDiskWriteError;
    case FileStep::Open:
      break;
  }
  return DosAccessDenied;
}

const std::string NotRegular = "not a regular file";
const std::string Link = "a link";
const std::string TooLarge = "larger than " + std::to_string(MaxFileBytes >> 20) + " MB";

// Why an open file is not read at all: what is not a regular file may never
// end (a device, a pipe) or cannot be read (a folder), and no file of the
// program comes near MaxFileBytes. Empty when it may be read.
std::string RefusalOf(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) {
    return "";  // the read that follows reports the failure
  }
  if (!S_ISREG(info.st_mode)) {
    return NotRegular;
  }
  return static_cast<uint64_t>(info.st_size) > MaxFileBytes ? TooLarge : "";
}

// Reads to the end, or to one byte past MaxFileBytes for a file that grows
// while it is read. The host's errno on failure, else 0.
int ReadAtMostMax(int fd, std::string& bytes) {
  char buffer[65536];
  while (bytes.size() <= MaxFileBytes) {
    const size_t wanted = std::min(sizeof buffer, MaxFileBytes + 1 - bytes.size());
    const ssize_t got = read(fd, buffer, wanted);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return got < 0 ? errno : 0;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return 0;
}

// Wildcards as the directory search knows them: * any run of characters,
// ? exactly one; letters compare without regard to case.
bool MatchesWildcard(const std::string& pattern, const std::string& name) {
  size_t p = 0;
  size_t n = 0;
  size_t starAt = std::string::npos;
  size_t resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(const std::string& text, size_t at) {
  while (at < text.size() && IsDigit(text[at])) {
    ++at;
  }
  return at;
}

size_t SkipSign(const std::string& text, size_t at) {
  return (at < text.size() && (text[at] == '+' || text[at] == '-')) ? at + 1 : at;
}

// A whole integer token: optional sign, at least one digit, nothing else; a
// value beyond the range of long is malformed too.
bool ParseInteger(const std::string& token, long& value) {
  const size_t digitsStart = SkipSign(token, 0);
  if (digitsStart == token.size() || SkipDigits(token, digitsStart) != token.size()) {
    return false;
  }
  const char* first = token.data() + (token[0] == '+' ? 1 : 0);
  return std::from_chars(first, token.data() + token.size(), value).ec == std::errc();
}

// A whole real token: optional sign, digits with an optional point and
// fraction (at least one digit in all), optional exponent with digits. The
// value must lie in the range of a double.
bool ParseReal(const std::string& token, long double& value) {
  const size_t signEnd = SkipSign(token, 0);
  size_t at = SkipDigits(token, signEnd);
  size_t mantissaDigits = at - signEnd;
  if (at < token.size() && token[at] == '.') {
    const size_t fractionEnd = SkipDigits(token, at + 1);
    mantissaDigits += fractionEnd - at - 1;
    at = fractionEnd;
  }
  if (mantissaDigits == 0) {
    return false;
  }
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    const size_t digitsStart = SkipSign(token, at + 1);
    at = SkipDigits(token, digitsStart);
    if (at == digitsStart) {
      return false;
    }
  }
  if (at != token.size()) {
    return false;
  }
  // Converted in extended precision, as the run time does; the caller narrows
  // it once, to the single it stores.
  // strtold rather than from_chars, which not every C++ library has for
  // floating point: the token is checked above, the program never leaves the
  // C locale, and a value beyond the range of long double fails alike.
  errno = 0;
  const long double extended = std::strtold(token.c_str(), nullptr);
  if (errno == ERANGE || extended > DBL_MAX || extended < -DBL_MAX) {
    return false;
  }
  value = extended;
  return true;
}

// Only a flag: nothing else may safely be done inside a signal handler.
void NoteTermination(int) { TerminationAsked = 1; }

void RunExitSteps() {
  while (!ExitSteps.empty()) {
    // Taken off before it runs, so a step that ends the program itself does
    // not run twice.
    void (*step)() = ExitSteps.back();
    ExitSteps.pop_back();
    step();
  }
}

}  // namespace

std::string HostPath(const std::string& dosPath) {
  std::string result;
  size_t at = 0;
  if (!dosPath.empty() && (dosPath[0] == '\\' || dosPath[0] == '/')) {
    result = "/";
    at = 1;
  }
  bool missing = false;  // below a missing component nothing exists
  while (at <= dosPath.size()) {
    size_t end = dosPath.find_first_of("\\/", at);
    if (end == std::string::npos) {
      end = dosPath.size();
    }
    const std::string component = dosPath.substr(at, end - at);
    at = end + 1;
    if (component.empty()) {
      continue;
    }
    std::string name = component;
    if (!missing && component != "." && component != ".." && !Exists(JoinHost(result, component))) {
      name = FindIgnoringCase(result, component);
      if (name.empty()) {
        name = component;
        missing = true;
      }
    }
    result = JoinHost(result, name);
  }
  return result.empty() ? "." : result;
}

bool ReadHostFile(const std::string& hostPath, std::string& bytes, int& error,
                  std::string& refusal) {
  bytes.clear();
  // Without O_NONBLOCK a pipe would hold the open until some writer came.
  const int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    refusal.clear();
    error = DosErrorOf(errno, FileStep::Open, hostPath);
    return false;
  }
  refusal = RefusalOf(fd);
  int hostError = 0;
  if (refusal.empty()) {
    hostError = ReadAtMostMax(fd, bytes);
    refusal = hostError == 0 && bytes.size() > MaxFileBytes ? TooLarge : "";
  }
  close(fd);
  error = !refusal.empty() ? DosAccessDenied
          : hostError != 0 ? DosErrorOf(hostError, FileStep::Read, hostPath)
                           : 0;
  if (error != 0) {
    bytes.clear();
    return false;
  }
  return true;
}

bool DosTextReader::Open(const std::string& dosPath) {
  data_.clear();
  pos_ = 0;
  failed_ = false;
  int error = 0;
  if (!ReadHostFile(HostPath(dosPath), data_, error, refusal_)) {
    return false;
  }
  // Ctrl-Z ends a text file; nothing after it is ever read.
  const size_t end = data_.find(CtrlZ);
  if (end != std::string::npos) {
    data_.resize(end);
  }
  return true;
}

void DosTextReader::Rewind() { pos_ = 0; }

bool DosTextReader::Eof() const { return failed_ || pos_ >= data_.size(); }

bool DosTextReader::Eoln() const { return Eof() || data_[pos_] == '\r' || data_[pos_] == '\n'; }

std::string DosTextReader::ReadLine() {
  const size_t start = pos_;
  while (!Eoln()) {
    ++pos_;
  }
  std::string line = failed_ ? "" : data_.substr(start, std::min(pos_ - start, MaxLineLength));
  SkipLine();
  return line;
}

void DosTextReader::SkipLine() {
  while (!Eoln()) {
    ++pos_;
  }
  if (Eof()) {
    return;
  }
  if (data_[pos_++] == '\r' && pos_ < data_.size() && data_[pos_] == '\n') {
    ++pos_;
  }
}

std::string DosTextReader::ReadToken() {
  while (!Eof() && static_cast<unsigned char>(data_[pos_]) <= ' ') {
    ++pos_;
  }
  const size_t start = pos_;
  while (!Eof() && static_cast<unsigned char>(data_[pos_]) > ' ') {
    ++pos_;
  }
  return data_.substr(start, pos_ - start);
}

long DosTextReader::ReadInteger() {
  const std::string token = ReadToken();
  long value = 0;
  if (token.empty()) {
    return 0;  // the end of the file reads as 0 and is no error
  }
  if (!ParseInteger(token, value)) {
    failed_ = true;
    return 0;
  }
  return value;
}

long double DosTextReader::ReadReal() {
  const std::string token = ReadToken();
  long double value = 0;
  if (token.empty()) {
    return 0;
  }
  if (!ParseReal(token, value)) {
    failed_ = true;
    return 0;
  }
  return value;
}

bool DosTextReader::Failed() const { return failed_; }

const std::string& DosTextReader::Refusal() const { return refusal_; }

void ReportRefusal(const std::string& dosPath, const std::string& refusal) {
  if (!refusal.empty()) {
    std::fprintf(stderr, "ornamenta: %s: %s; read as empty\n", dosPath.c_str(), refusal.c_str());
  }
}

bool ReadWholeFile(const std::string& dosPath, std::string& bytes, int& error) {
  std::string refusal;
  return ReadHostFile(HostPath(dosPath), bytes, error, refusal);
}

bool ReadWholeFile(const std::string& dosPath, std::string& bytes) {
  int error = 0;
  return ReadWholeFile(dosPath, bytes, error);
}

namespace {

// Why a name is not one of the program's own files: what is there is a link
// or not a regular file. Empty when nothing or a regular file is there.
std::string OwnFileRefusal(const std::string& hostPath) {
  struct stat info;
  if (lstat(hostPath.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
    return "";
  }
  return S_ISLNK(info.st_mode) ? Link : NotRegular;
}

bool WriteHostFile(const std::string& hostPath, const std::string& bytes, int& error, Links links) {
  CarefulFile file;
  int hostError = 0;
  if (!BeginCarefulFile(hostPath, file, hostError, links)) {
    error = DosErrorOf(hostError, FileStep::Open, hostPath);
    return false;
  }
  if (!CompleteCarefulFile(file, bytes, hostError)) {
    error = DosErrorOf(hostError, FileStep::Write, hostPath);
    return false;
  }
  error = 0;
  return true;
}

}  // namespace

bool WriteWholeFile(const std::string& dosPath, const std::string& bytes, int& error) {
  return WriteHostFile(HostPath(dosPath), bytes, error, Links::Follow);
}

bool WriteOwnFile(const std::string& dosPath, const std::string& bytes, int& error,
                  std::string& refusal) {
  const std::string hostPath = HostPath(dosPath);
  refusal = OwnFileRefusal(hostPath);
  if (!refusal.empty()) {
    error = DosAccessDenied;
    return false;
  }
  return WriteHostFile(hostPath, bytes, error, Links::Refuse);
}

bool EraseOwnFile(const std::string& dosPath, int& error) {
  if (!OwnFileRefusal(HostPath(dosPath)).empty()) {
    error = DosAccessDenied;
    return false;
  }
  return EraseFile(dosPath, error);
}

int DosCreateErrorOf(int hostError) {
  // Nothing is looked up when a file is made: ENOENT can only mean a missing folder.
  return hostError == ENOENT ? DosPathNotFound : DosErrorOf(hostError, FileStep::Open, "");
}

bool EraseFile(const std::string& dosPath, int& error) {
  const std::string hostPath = HostPath(dosPath);
  if (unlink(hostPath.c_str()) != 0) {
    error = DosErrorOf(errno, FileStep::Open, hostPath);
    return false;
  }
  error = 0;
  return true;
}

std::vector<std::string> FindFiles(const std::string& pattern, int attributes) {
  const size_t slash = pattern.find_last_of("\\/");
  const std::string wildcard = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  const std::string dir =
      slash == std::string::npos ? "." : HostPath(slash == 0 ? "\\" : pattern.substr(0, slash));
  std::vector<std::string> names;
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) {
    return names;
  }
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !MatchesWildcard(wildcard, name)) {
      continue;
    }
    // Names starting with a full stop are the host's hidden files.
    if (name[0] == '.' && (attributes & AttrHidden) == 0) {
      continue;
    }
    struct stat info;
    if (stat(JoinHost(dir, name).c_str(), &info) != 0) {
      continue;
    }
    if (S_ISREG(info.st_mode) || (S_ISDIR(info.st_mode) && (attributes & AttrDirectory) != 0)) {
      names.push_back(name);
    }
  }
  closedir(listing);
  return names;
}

void AddExitStep(void (*step)()) { ExitSteps.push_back(step); }

void ExitProgram(int status) {
  RunExitSteps();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}

void CatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = NoteTermination;
  sigemptyset(&action.sa_mask);
  // The handler is taken off as it runs: a second signal is not caught. No
  // SA_RESTART: a call that waits returns, and the writer sees the request.
  action.sa_flags = SA_RESETHAND;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaction(signal, &action, nullptr);
  }
}

bool TakeTerminationRequest() {
  if (TerminationAsked == 0) {
    return false;
  }
  TerminationAsked = 0;
  return true;
}

bool TerminationRequested() { return TerminationAsked != 0; }
