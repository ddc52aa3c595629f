// The pattern page: the pattern window read back from the screen, pixel by
// pixel, into a framed PostScript image with title, group, motif and contact
// lines; when the page cannot be written the user is told why, and an older
// page of the name stays as it was.
#include "postscript/export.h"

#include <sys/stat.h>

#include <cerrno>

#include "engine/state.h"
#include "mouse/mouse.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "postscript/writer.h"
#include "toolkit/messages.h"

namespace {

// The sample text of each screen colour: the EGA colours as RGB, and in grey
// mode the colour number times 16 (so white is F0, not FF).
const char* const ColourSamples[16] = {
    "000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
    "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF",
};
const char* const GreySamples[16] = {
    "00", "10", "20", "30", "40", "50", "60", "70", "80", "90", "A0", "B0", "C0", "D0", "E0", "F0",
};

constexpr int ProgressX = 111;
constexpr int ProgressColour = 10;   // light green
constexpr int BackgroundColour = 8;  // dark grey, the screen behind the line
constexpr size_t MessageWidth = 48;  // characters that fit in the message box

// A missing PS directory is made, whatever the case of a PS already there.
void MakePsDirectory() {
  std::string dir = HostPath("PS");
  struct stat info;
  if (stat(dir.c_str(), &info) != 0 && errno == ENOENT) {
    mkdir(dir.c_str(), 0777);
  }
}

std::string Reason(PsFailure failure) {
  if (failure.step == PsStep::Write) {
    return "write failure";
  }
  if (failure.step == PsStep::Close) {
    return "close failure";
  }
  switch (failure.code) {
    case DosPathNotFound:
      return "path not found";
    case DosTooManyOpenFiles:
      return "too many open files";
    default:
      return "access denied";
  }
}

// "Cannot write PS\X.PS: access denied (5)"; a long path keeps its end, which
// holds the name the user typed.
std::string FailureMessage(const std::string& path, const std::string& reason) {
  const std::string head = "Cannot write ";
  const std::string tail = ": " + reason;
  std::string shown = path;
  const size_t room = MessageWidth - head.size() - tail.size();
  if (shown.size() > room) {
    shown = "..." + shown.substr(shown.size() - (room - 3));
  }
  return head + shown + tail;
}

// One unbroken run of hexadecimal samples, row by row from the top left, with
// the progress line growing left of the window as each row is read.
void WriteSamples(bool colour) {
  const char* const* table = colour ? ColourSamples : GreySamples;
  std::string row;
  for (int y = PatternTop; y <= PatternBottom; ++y) {
    row.clear();
    for (int x = PatternLeft; x <= PatternRight; ++x) {
      row += table[GetPixel(x, y) & 15];
    }
    PsWriteText(row);
    // Set once per row: the same pixel in the same colour for every sample of it.
    PutPixel(ProgressX, y, ProgressColour);
  }
  SetColor(BackgroundColour);
  Line(ProgressX, PatternTop, ProgressX, PatternBottom);
}

// The whole page; the first failure of the file, if any.
PsFailure WritePage(const std::string& path) {
  PsOpen(path, " Created By Quorvel's ORNAMENTA ", " ");
  if (PsError().code != 0) {
    return PsError();  // nothing drawn, nothing created
  }
  PsDefineRectangle();
  PsSetFont("Times-BoldItalic", 30);
  PsPrintZip(100, 760, -2, 0.5, 0.96, "ORNAMENTA");
  PsSetFont("Times-Roman", 15);
  PsShowText(50, 620, 0, std::string("group: ") + GroupNames[State.CurrentGroup]);
  PsShowText(50, 600, 0, "motif: " + State.MotifName);
  PsSetFont("Times-Roman", 5);
  PsShowText(50, 50, 0, "email: " + State.ContactEmail + "  homepage: " + State.ContactHomepage);
  PsWriteLine("/picstr 513 string def");
  PsWriteLine("50 150 translate");
  PsRectangle(-1, -1, 514, 418, 0, 3);
  PsWriteLine("513 417 scale");
  PsWriteLine("513 417 8");
  PsWriteLine("[513 0 0 -417 0 417]");
  if (State.ColourOutput) {
    PsWriteLine("{currentfile picstr readhexstring pop} false 3 colorimage");
  } else {
    PsWriteLine("{currentfile picstr readhexstring pop} image");
  }
  HideMouse();
  WriteSamples(State.ColourOutput);
  PsClose();
  ShowMouse();
  return PsError();
}

}  // namespace

bool WritePatternPage(const std::string& path, std::string& error) {
  const PsFailure failure = WritePage(path);
  if (failure.code == 0) {
    return true;
  }
  error = Reason(failure) + " (" + std::to_string(failure.code) + ")";
  return false;
}

bool ExportPatternPage(const std::string& name) {
  const std::string path = "PS\\" + name;
  MakePsDirectory();
  std::string reason;
  if (WritePatternPage(path, reason)) {
    return true;
  }
  ShowMessage(FailureMessage(path, reason));
  // The key that closed the message was meant for it: left waiting, an Enter
  // would act as a click on the export button under the cursor and start over.
  while (KeyPressed()) {
    ReadKey();
  }
  return false;
}
