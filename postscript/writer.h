#pragma once
// A small PostScript writer: one output file, one line per operation.

#include <string>

std::string FormatFixed(double value, int width, int decimals);

// path is a DOS path ("PS\\X.PS"), looked up with HostPath. The page goes to a
// temporary file beside it and takes the place of path at PsClose, when no
// failure came; otherwise the temporary is removed and a file at path is left
// as it was.
void PsOpen(const std::string& path, const std::string& title, const std::string& comment);
void PsClose();
void PsWriteLine(const std::string& text);
void PsWriteText(const std::string& text);
void PsDefineRectangle();
void PsRectangle(double x1, double y1, double x2, double y2, double grey, double lineWidth);
void PsSetFont(const std::string& name, double size);
void PsSetGray(double grey);
void PsShowText(double x, double y, double grey, const std::string& text);
void PsPrintZip(double x, double y, double dx, double dy, double finalGrey,
                const std::string& text);
void PsGsave();
void PsGrestore();

// A failing file operation does not end the program: the writer keeps the
// first failure since PsOpen, skips every later write, and the caller asks
// here. Codes as the run time reports them (platform/dos.h): path not found,
// too many open files and access denied when the file cannot be made, disk
// write error when a write or the close fails.
enum class PsStep { None, Create, Write, Close };
struct PsFailure {
  int code;     // 0: no failure
  PsStep step;  // the file operation that failed
};
PsFailure PsError();
