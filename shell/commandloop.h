#pragma once
// The command loop: wait for a click, map it to a command, run it.

// The command codes of the main screen's areas. The three areas of a group
// give the first code of their kind plus the group's number less one.
enum CommandCode {
  NoCode = 0,
  ExportGreyCode = 1,  // "B/W"
  LoadMotifCode = 2,
  EditMotifCode = 3,
  OptionsCode = 4,
  PaperCode = 5,         // the paper swatch
  ExportColourCode = 6,  // "Col"
  GroupCode = 201,
  ExitCode = 222,
  GroupInfoCode = 301,
  RandomCode = 333,
  GridToggleCode = 401,
};

void RunCommandLoop();
// The code of the area at a screen position; NoCode outside every area.
int HitTest(int x, int y);
