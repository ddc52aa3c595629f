// The PostScript writer: lines of a page description into one buffered file,
// with the first file failure kept for the caller instead of ending the run.
// The page is written beside its name and takes the name's place only once it
// is whole, so a failure leaves an older page of the name as it was.
#include "postscript/writer.h"

#include <cstdio>

#include "platform/carefulfile.h"
#include "platform/dos.h"

namespace {

// Large blocks: the sample data of a page is over a megabyte of short texts.
constexpr size_t FlushThreshold = 1 << 16;

CarefulFile Output;
std::string Pending;
PsFailure Failure = {0, PsStep::None};

void Fail(int code, PsStep step) {
  if (Failure.code == 0) {
    Failure = {code, step};
  }
}

void Flush() {
  int hostError = 0;
  if (Failure.code == 0 && !WriteAllBytes(Output.fd, Pending.data(), Pending.size(), hostError)) {
    Fail(DosDiskWriteError, PsStep::Write);
  }
  Pending.clear();
}

// Once a write has failed, nothing more goes to the file.
void Append(const std::string& text) {
  if (Output.fd < 0 || Failure.code != 0) {
    return;
  }
  Pending += text;
  if (Pending.size() >= FlushThreshold) {
    Flush();
  }
}

// A text placed between parentheses: backslash and both parentheses escaped,
// so any name displays as typed and cannot end the string early.
std::string PsString(const std::string& text) {
  std::string out = "(";
  for (char c : text) {
    if (c == '\\' || c == '(' || c == ')') {
      out += '\\';
    }
    out += c;
  }
  return out + ")";
}

std::string F6(double v) { return FormatFixed(v, 6, 3); }
std::string F4(double v) { return FormatFixed(v, 4, 2); }

}  // namespace

std::string FormatFixed(double value, int width, int decimals) {
  if (value == 0) {
    value = 0;  // no minus sign for a negative zero
  }
  long double v = value;
  int length = std::snprintf(nullptr, 0, "%.*Lf", decimals, v);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(&text[0], text.size(), "%.*Lf", decimals, v);
  text.pop_back();
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  }
  return text;
}

void PsOpen(const std::string& path, const std::string& title, const std::string& comment) {
  Failure = {0, PsStep::None};
  Pending.clear();
  int hostError = 0;
  if (!BeginCarefulFile(HostPath(path), Output, hostError)) {
    Fail(DosCreateErrorOf(hostError), PsStep::Create);
    return;
  }
  PsWriteLine("%!  " + title);
  PsWriteLine("%   " + comment);
  PsWriteLine("%%BoundingBox 0 0 598 840");
}

// Closing always releases the file. A page with a failure is dropped, and one
// that does not reach the disk whole is a failure of the close.
void PsClose() {
  if (Output.fd < 0) {
    return;
  }
  PsWriteLine("showpage");
  Flush();
  int hostError = 0;
  if (Failure.code != 0) {
    AbandonCarefulFile(Output);
  } else if (!FinishCarefulFile(Output, hostError)) {
    Fail(DosDiskWriteError, PsStep::Close);
  }
}

void PsWriteLine(const std::string& text) { Append(text + "\r\n"); }

void PsWriteText(const std::string& text) { Append(text); }

void PsDefineRectangle() {
  PsWriteLine("/rectangle");
  PsWriteLine("{/width  exch def");
  PsWriteLine(" /col    exch def");
  PsWriteLine(" /y2     exch def");
  PsWriteLine(" /x2     exch def");
  PsWriteLine(" /y1     exch def");
  PsWriteLine(" /x1     exch def");
  PsWriteLine("width setlinewidth col setgray newpath  x1 y1 moveto");
  PsWriteLine("x2 y1 lineto x2 y2 lineto x1 y2 lineto x1 y1 lineto closepath stroke } def");
}

void PsRectangle(double x1, double y1, double x2, double y2, double grey, double lineWidth) {
  PsWriteLine(F6(x1) + " " + F6(y1) + " " + F6(x2) + " " + F6(y2) + " " + F6(grey) + " " +
              F6(lineWidth) + " rectangle");
}

void PsSetFont(const std::string& name, double size) {
  PsWriteLine("/" + name + " findfont " + F4(size) + " scalefont setfont");
}

void PsSetGray(double grey) {
  if (grey <= 1) {
    PsWriteLine(F4(grey) + " setgray");
  }
}

void PsShowText(double x, double y, double grey, const std::string& text) {
  PsSetGray(grey);
  PsGsave();
  PsWriteLine(F6(x) + " " + F6(y) + " moveto " + PsString(text) + " show");
  PsGrestore();
}

void PsPrintZip(double x, double y, double dx, double dy, double finalGrey,
                const std::string& text) {
  PsGsave();
  PsWriteLine("/printZip");
  PsWriteLine("{0 0 moveto " + PsString(text) + " show} def");
  PsWriteLine(F6(x) + " " + F6(y) + " translate");
  PsWriteLine(".95 -.05 0");
  PsWriteLine("{setgray printZip " + F6(dx) + " " + F6(dy) + " translate} for");
  PsWriteLine(F4(finalGrey) + " setgray printZip");
  PsGrestore();
}

void PsGsave() { PsWriteLine("gsave"); }

void PsGrestore() { PsWriteLine("grestore"); }

PsFailure PsError() { return Failure; }
