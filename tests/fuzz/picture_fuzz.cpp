// Fuzz target: the batch pictures over structured group entries. The input
// chooses a group, its lattice and operations (written as a database entry
// and read back by the database reader), the settings, a few dots and a
// picture (scale, size, range or --fill or --tile, the grid, the elements);
// the picture is drawn at once and in two bands, which must agree, written
// as an SVG, and the group's information view is drawn from the same entry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/groupdb.h"
#include "engine/picture.h"
#include "engine/picturesvg.h"
#include "engine/state.h"
#include "engine/symmetry.h"
#include "scratch.h"
#include "screen/groupinfo.h"
#include "testhost.h"

namespace {

// Pictures that would visit more cells or place more dots than this are only
// built and measured: drawn they would take seconds, and teach nothing that
// smaller ones do not.
constexpr double MaxFuzzCells = 1 << 16;
constexpr double MaxFuzzDots = 1 << 22;

// The input read front to back; past its end every byte is 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  template <size_t N>
  const char* Pick(const char* const (&choices)[N]) {
    return choices[Next() % N];
  }
  // A number of the lattice: most often one of the table, else any single.
  template <size_t N>
  std::string Number(const char* const (&table)[N]) {
    const uint8_t how = Next();
    if (how < 224) {
      return table[how % N];
    }
    uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) {
      bits = bits << 8 | Next();
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

const char* const Lengths[] = {"1.8",   "1.6",  "1.4",  "2.0",   "1",    "0",   "-1.8", "1e-6",
                               "1e-20", "1e30", "3e38", "0.028", "1e-3", "1e4", "0.5",  "1.7"};
const char* const Angles[] = {"90",  "60", "75",    "120",  "179.9", "179.9999", "0",     "180",
                              "-90", "45", "89.99", "1e-5", "270",   "30",       "179.99"};
// Every operation line of the shipped database.
const char* const Operations[] = {
    "x,y,",         "-x,-y,",         "x,-y,",         "-x,y,",          "x+1/2,-y,",
    "x+1/2,y+1/2,", "-x+1/2,y+1/2,",  "x+1/2,-y+1/2,", "-x+1/2,-y+1/2,", "-x+1/2,y,",
    "-x,y+1/2,",    "-y,x,",          "y,-x,",         "y,x,",           "-y,-x,",
    "y+1/2,x+1/2,", "-y+1/2,-x+1/2,", "-y,x-y,",       "-x+y,-x,",       "x-y,x,",
    "y,-x+y,",      "-x+y,y,",        "x,x-y,",        "x-y,-y,",        "-x,-x+y,"};
// Coordinates and translations of operations of the fuzzer's own making.
const char* const Terms[] = {"x", "-x", "y", "-y", "x-y", "-x+y", "x+y", "2x", "0"};
const char* const Shifts[] = {"", "+1/2", "-1/2", "+1/3", "+2/3", "+1/4", "+1/6", "+1e9"};

std::string OperationLine(Bytes& in) {
  if (in.Next() < 230) {
    return in.Pick(Operations);
  }
  // Read one by one: the operands of + are taken in no fixed order.
  std::string line;
  for (const char* end : {",", ","}) {
    line += in.Pick(Terms);
    line += in.Pick(Shifts);
    line += end;
  }
  return line;
}

// The entry of the group as database text; the count may differ from the
// lines given.
std::string EntryText(Bytes& in, int group) {
  std::string text = std::string("*") + GroupNames[group] + "*\r\n";
  text += in.Number(Lengths) + " ";
  text += in.Number(Lengths) + " ";
  text += in.Number(Angles) + "\r\n";
  const int count = in.Next() % (MaxOps + 2);
  const int lines = in.Next() < 240 ? count : in.Next() % (MaxOps + 2);
  text += std::to_string(count) + "\r\n";
  for (int k = 0; k < lines; ++k) {
    text += OperationLine(in) + "\r\n";
  }
  return text;
}

void SetSettings(Bytes& in, int group) {
  ResetProgramState();
  const float gridFactors[] = {30, 10, 1, 100, 0.5f, 3000, 1e-3f, 45};
  const float motifFactors[] = {3, 1, 10, 100, 32767, 0, -3, 1000};
  const RenderSettings ranges[] = {{0, 0, -2, 8, -2, 8},
                                   {0, 0, 0, 0, 0, 0},
                                   {0, 0, -32768, 32767, -32768, 32767},
                                   {0, 0, 5, -5, 0, 0},
                                   {0, 0, -100, 100, -3, 3}};
  State.Render = ranges[in.Next() % 5];
  State.Render.GridFactor = gridFactors[in.Next() % 8];
  State.Render.MotifFactor = motifFactors[in.Next() % 8];
  State.CurrentGroup = static_cast<uint8_t>(group);
  State.PaperColour = static_cast<uint8_t>(in.Next() & 15);
  State.DotCount = static_cast<int16_t>(in.Next() % 9);
  for (int l = 1; l <= State.DotCount; ++l) {
    State.MotifDots[l] = MotifDot{static_cast<int8_t>(in.Next()), static_cast<int8_t>(in.Next()),
                                  static_cast<int8_t>(in.Next() & 15)};
  }
}

PictureRequest RequestOf(Bytes& in) {
  PictureRequest request;
  const uint8_t flags = in.Next();
  request.fill = (flags & 1) != 0;
  request.tile = (flags & 2) != 0;
  request.elements = (flags & 4) != 0;
  State.GridFlags[State.CurrentGroup] = (flags & 8) != 0;
  const uint8_t scale = in.Next();
  request.scale = 1 + (scale < 192 ? scale % 4 : scale % MaxPictureScale);
  request.width = 1 + in.Next();
  request.height = 1 + in.Next();
  if ((flags & 16) != 0) {
    request.width = request.height = 0;  // the window's size at the scale, or the tile's
  }
  return request;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

// The picture drawn whole and as two bands split at a row the input chose.
void DrawInBands(const PictureScene& scene, uint8_t split) {
  const size_t width = static_cast<size_t>(scene.width);
  std::vector<uint8_t> whole(width * scene.height);
  DrawPictureBand(scene, 0, scene.height, whole.data());
  if (scene.height < 2) {
    return;
  }
  std::vector<uint8_t> banded(whole.size());
  const int rows = 1 + split % (scene.height - 1);
  DrawPictureBand(scene, 0, rows, banded.data());
  DrawPictureBand(scene, rows, scene.height - rows, banded.data() + rows * width);
  if (whole != banded) {
    Fail("the picture drawn in two bands split at row " + std::to_string(rows) +
         " differs from the picture drawn whole");
  }
}

void DrawPicture(Bytes& in, int group) {
  const PictureRequest request = RequestOf(in);
  const uint8_t split = in.Next();
  TilePeriod period;
  std::string error;
  if (request.tile && !FindTilePeriod(request.scale, period, error)) {
    return;
  }
  const PictureScene scene =
      BuildPictureScene(request, period, AnalyseLoadedGroup(GroupNames[group]));
  const PictureWork work = WorkOf(scene);
  if (scene.width > MaxPictureSide || scene.height > MaxPictureSide ||
      static_cast<double>(scene.width) * scene.height > 1 << 20 || work.cells > MaxFuzzCells ||
      work.dots > MaxFuzzDots || !PictureIsBounded(scene, error)) {
    return;
  }
  DrawInBands(scene, split);
  if (!WritePictureSvg(scene, ScratchPath("picture.svg"), error)) {
    Fail("the SVG could not be written: " + error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > MaxFuzzInput) {
    return 0;
  }
  static const bool hosted = (InstallTestHost(), true);
  (void)hosted;
  Bytes in(data, size);
  const int group = 1 + in.Next() % GroupCount;
  const std::string entry = EntryText(in, group);
  const std::string path =
      ScratchFile("tilmap.dat", reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
  SetSettings(in, group);
  LoadGroupFrom(path, GroupKey(group));
  DrawPicture(in, group);
  DrawGroupInfo(path, group);
  return 0;
}
