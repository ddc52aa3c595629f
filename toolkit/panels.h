/*
 * Declares the shadowed panels, frames, bevels, bars and texts that screens are drawn from; each
 * routine leaves colour, fill and line thickness as it set them last, so callers set their own
 * first.
 */
#pragma once
// Panels and labels: the drawing routines every screen is built from.

#include <string>

void DrawPanel(int x, int y, int width, int height, int thickness, int frameColour, int fillColour);
void DrawSunkenFrame(int x, int y, int width, int height, int thickness);
void DrawBevel(int x, int y, int width, int height, int topLeftColour, int bottomRightColour);
void DrawCaptionBox(int x, int y, int width, int height, int fillColour, int outerColour,
                    int borderColour, int captionColour, const std::string& caption);
void DrawDialogFrame(int x, int y, int width, int height, int outerColour);
void DrawButton(int x, int y, int width, int height, int captionTop, int frameColour,
                int fillColour, int textColour, const std::string& caption);
void DrawDarkBar(int x1, int y1, int x2, int y2);
// Unlike the others, it does not hide the mouse cursor while it draws.
void FillBox(int x, int y, int width, int height, int colour);
void PutText(int x, int y, int colour, const std::string& text);
void PutShadowText(int x, int y, int colour, const std::string& text);
// Centres by eight pixels per character: 120 to 520 with six characters gives (400 - 48) / 2 =
// 176, so the text starts at 297 with a black copy one pixel right and down.
void PutCentredText(int x1, int x2, int y, int colour, const std::string& text);
