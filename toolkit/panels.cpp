// Panels and labels: the shadowed panels, caption boxes, dialog frames, bars
// and shadowed or centred texts that every screen of the program is built from.
// Each routine leaves the colour, fill and line thickness as its last step set
// them; callers set their own before they draw.

#include "toolkit/panels.h"

#include "mouse/mouse.h"
#include "platform/arith.h"
#include "platform/graphics.h"

void DrawPanel(int x, int y, int width, int height, int thickness, int frameColour,
               int fillColour) {
  HideMouse();
  SetLineThickness(thickness);
  SetFillColor(0);
  Bar(x + 3, y + 3, x + width + 3, y + height + 3);
  SetColor(frameColour);
  Rectangle(x, y, x + width, y + height);
  SetFillColor(fillColour);
  Bar(x + 1, y + 1, x + width - 2, y + height - 2);
  // The dark inner edge just inside the bottom and right sides.
  SetColor(0);
  MoveTo(x + 1, y + height - 1);
  LineRel(width - 2, 0);
  LineRel(0, 2 - height);
  ShowMouse();
}

void DrawSunkenFrame(int x, int y, int width, int height, int thickness) {
  HideMouse();
  SetLineThickness(thickness);
  SetColor(0);
  MoveTo(x, y + height);
  LineRel(0, -height);
  LineRel(width, 0);
  SetColor(7);
  LineRel(0, height);
  LineRel(-width, 0);
  ShowMouse();
}

void DrawBevel(int x, int y, int width, int height, int topLeftColour, int bottomRightColour) {
  HideMouse();
  SetLineThickness(1);
  SetColor(topLeftColour);
  MoveTo(x + 1, y + height - 1);
  LineRel(0, 2 - height);
  LineRel(width - 2, 0);
  SetColor(bottomRightColour);
  LineRel(0, height - 2);
  LineRel(2 - width, 0);
  ShowMouse();
}

void DrawCaptionBox(int x, int y, int width, int height, int fillColour, int outerColour,
                    int borderColour, int captionColour, const std::string& caption) {
  HideMouse();
  const int middle = static_cast<int>(RoundHalfEven(y + height / 2.0L));
  SetFillColor(0);
  Bar(x + 1, y + 1, x + width + 4, y + height + 4);
  SetFillColor(fillColour);
  SetLineThickness(3);
  SetColor(borderColour);
  Rectangle(x, y, x + width, y + height);
  // Covers the inner half of the thick border: two pixels of it stay outside the body.
  Bar(x + 1, y + 1, x + width - 1, y + height - 1);
  SetLineThickness(1);
  SetColor(outerColour);
  Rectangle(x - 2, y - 2, x + width + 2, y + height + 2);
  PutCentredText(x, x + width, middle - 3, captionColour, caption);
  DrawBevel(x, y, width, height, outerColour, 0);
  ShowMouse();
}

void DrawDialogFrame(int x, int y, int width, int height, int outerColour) {
  HideMouse();
  SetFillColor(0);
  Bar(x + 1, y + 1, x + width + 4, y + height + 4);
  SetFillColor(8);
  SetLineThickness(3);
  SetColor(8);
  Rectangle(x, y, x + width, y + height);
  Bar(x + 1, y + 1, x + width - 1, y + height - 1);
  SetLineThickness(1);
  SetColor(outerColour);
  Rectangle(x - 2, y - 2, x + width + 2, y + height + 2);
  DrawBevel(x, y, width, height, 7, 0);
  DrawSunkenFrame(x + 3, y + 3, width - 6, height - 6, 1);
  ShowMouse();
}

void DrawButton(int x, int y, int width, int height, int captionTop, int frameColour,
                int fillColour, int textColour, const std::string& caption) {
  DrawPanel(x, y, width, height, 1, frameColour, fillColour);
  PutCentredText(x, x + width, y + captionTop, textColour, caption);
}

void DrawDarkBar(int x1, int y1, int x2, int y2) {
  HideMouse();
  SetFillColor(8);
  Bar(x1, y1, x2, y2);
  ShowMouse();
}

void FillBox(int x, int y, int width, int height, int colour) {
  SetFillColor(colour);
  Bar(x, y, x + width, y + height);
}

void PutText(int x, int y, int colour, const std::string& text) {
  HideMouse();
  SetColor(colour);
  OutTextXY(x, y, text);
  ShowMouse();
}

void PutShadowText(int x, int y, int colour, const std::string& text) {
  HideMouse();
  SetColor(0);
  OutTextXY(x + 1, y + 1, text);
  SetColor(colour);
  OutTextXY(x, y, text);
  ShowMouse();
}

void PutCentredText(int x1, int x2, int y, int colour, const std::string& text) {
  HideMouse();
  const long d = RoundHalfEven((x2 - x1 - 8.0L * static_cast<long double>(text.size())) / 2);
  SetColor(0);
  OutTextXY(static_cast<int>(x1 + d + 2), y + 1, text);
  SetColor(colour);
  OutTextXY(static_cast<int>(x1 + d + 1), y, text);
  ShowMouse();
}
