#pragma once
// A small PostScript writer: one output file, one line per operation.

#include <string>

std::string FormatFixed(double value, int width, int decimals);

void PsOpen(const std::string& path, const std::string& title, const std::string& comment);
void PsClose();
void PsWriteLine(const std::string& text);
void PsWriteText(const std::string& text);
void PsDefineRectangle();
void PsRectangle(double x1, double y1, double x2, double y2, double grey, double lineWidth);
void PsSetFont(const std::string& name, double size);
void PsSetGray(double grey);
void PsShowText(double x, double y, double grey, const std::string& text);
void PsPrintZip(double x, double y, double dx, double dy, double finalGrey, const std::string& text);
void PsGsave();
void PsGrestore();
