// The group information view. It draws only inside the pattern window, in
// window coordinates: a title band, the diagram on white paper at the left,
// the facts and a key to the symbols at the right, the operations below.
// The window is kept in two image blocks (one is too small for it) while the
// view is open, so that the rest of the screen, the clock included, stays
// live and the window comes back exactly.
#include "screen/groupinfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/elementsdraw.h"
#include "engine/groupdb.h"
#include "engine/reach.h"
#include "engine/state.h"
#include "engine/symmetry.h"
#include "engine/transforms.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "screen/clickwait.h"
#include "screen/mainscreen.h"
#include "toolkit/messages.h"
#include "toolkit/panels.h"

namespace {

constexpr int Black = 0;
constexpr int Cyan = 3;
constexpr int LightGrey = 7;
constexpr int DarkGrey = 8;
constexpr int LightCyan = 11;
constexpr int Yellow = 14;
constexpr int White = 15;
constexpr int CharWidth = 8;

// The panels, as DrawPanel takes them, and where their texts go.
constexpr int PanelLeft = 4;
constexpr int PanelRight = 505;
constexpr int TitleTop = 4;
constexpr int PanelTop = 26;
constexpr int DiagramWidth = 296;
constexpr int DiagramHeight = 232;
constexpr int FactsLeft = PanelLeft + DiagramWidth + 8;
constexpr int FactsText = FactsLeft + 6;
constexpr int FactsValue = FactsText + 12 * CharWidth;
constexpr int FactsChars = (PanelRight - 2 - FactsText) / CharWidth;
constexpr int ValueChars = (PanelRight - 2 - FactsValue) / CharWidth;
constexpr int RowHeight = 12;
constexpr int FactsRows = (DiagramHeight - 16) / RowHeight;
constexpr int KeyRowHeight = 18;
constexpr int ListTop = 266;
constexpr int ListHeight = 146;
constexpr int ListText = 12;
constexpr int ListRight = PanelRight - 1;
constexpr int ListRowHeight = 10;
constexpr int ListFirstRow = ListTop + 20;
constexpr size_t MaxLineChars = 20;
constexpr int ListRows = (ListTop + ListHeight - 2 - CharWidth - ListFirstRow) / ListRowHeight + 1;

// The cells sit this far inside the diagram's paper, leaving room for the
// symbols on their edges and the axis names beyond them.
constexpr int CellMargin = 24;
constexpr double LabelDistance = 14;

// The window's two image blocks: rows PatternTop..SplitRow and the rest.
constexpr int SplitRow = 241;

std::string GroupTitle(int group) {
  return "group " + std::to_string(group) + ": " + GroupNames[group];
}

// The text cut into lines of at most width characters: after the last comma
// outside brackets, else at the last blank outside them, where either lies in
// the second half of the line; else at the width.
std::vector<std::string> Wrapped(std::string text, size_t width) {
  std::vector<std::string> lines;
  while (text.size() > width) {
    size_t comma = 0;
    size_t blank = 0;
    int depth = 0;
    for (size_t k = 0; k <= width; ++k) {
      depth += text[k] == '(' ? 1 : text[k] == ')' ? -1 : 0;
      if (depth == 0 && text[k] == ' ') {
        blank = k;
        comma = k > 0 && text[k - 1] == ',' ? k : comma;
      }
    }
    const size_t cut = comma > width / 2   ? comma
                       : blank > width / 2 ? blank
                                           : std::max<size_t>(width, 1);
    lines.push_back(text.substr(0, cut));
    text.erase(0, std::min(text.size(), text.find_first_not_of(' ', cut)));
  }
  lines.push_back(text);
  return lines;
}

// At most rows of the lines: when there are more, the last row says so.
template <typename Row>
std::vector<Row> Fitted(std::vector<Row> lines, size_t rows, const Row& more) {
  if (lines.size() > rows) {
    lines.resize(rows);
    lines.back() = more;
  }
  return lines;
}

// Lines of text one under another; the y below the last.
int PutLines(int x, int y, int colour, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    PutText(x, y, colour, line);
    y += RowHeight;
  }
  return y;
}

int Nearest(double value) { return static_cast<int>(std::lround(value)); }

void LineBetween(CellPoint a, CellPoint b) {
  Line(Nearest(a.x), Nearest(a.y), Nearest(b.x), Nearest(b.y));
}

CellPoint Unit(CellPoint p) {
  const double length = std::hypot(p.x, p.y);
  return {p.x / length, p.y / length};
}

void PutLabel(CellPoint at, CellPoint away, const std::string& text) {
  const CellPoint d = Unit(away);
  PutText(Nearest(at.x + LabelDistance * d.x) - CharWidth / 2,
          Nearest(at.y + LabelDistance * d.y) - CharWidth / 2, Cyan, text);
}

// The 2 x 2 cells of the entry's lattice as the pattern shows them, scaled
// to fill the diagram's paper; false for a lattice that spans no cells.
bool FitCells(const LatticeParams& lattice, ElementFrame& canvas) {
  const Matrix2 l = LatticeMatrixOf(lattice);
  const double xs[] = {0, 2.0 * l.m11, 2.0 * l.m12, 2.0 * (l.m11 + l.m12)};
  const double ys[] = {0, 2.0 * l.m21, 2.0 * l.m22, 2.0 * (l.m21 + l.m22)};
  const auto [xLow, xHigh] = std::minmax_element(std::begin(xs), std::end(xs));
  const auto [yLow, yHigh] = std::minmax_element(std::begin(ys), std::end(ys));
  const double scale = std::min((DiagramWidth - 2.0 * CellMargin) / (*xHigh - *xLow),
                                (DiagramHeight - 2.0 * CellMargin) / (*yHigh - *yLow));
  if (!std::isfinite(scale) || !(std::fabs(l.m11 * l.m22 - l.m12 * l.m21) > 0)) {
    return false;
  }
  const double middle = PanelLeft + DiagramWidth / 2.0;
  const double centre = PanelTop + DiagramHeight / 2.0;
  canvas.m11 = scale * l.m11;
  canvas.m12 = scale * l.m12;
  canvas.m21 = scale * l.m21;
  canvas.m22 = scale * l.m22;
  canvas.origin = {middle - scale * (*xLow + *xHigh) / 2, centre - scale * (*yLow + *yHigh) / 2};
  canvas.maxX = WindowMaxX;
  canvas.maxY = WindowMaxY;
  canvas.firstI = canvas.firstJ = 0;
  canvas.lastI = canvas.lastJ = 1;
  canvas.scale = 1;
  canvas.maxCells = 4;
  return true;
}

// The cells' edges, and the origin and the two axes named where they leave the cells.
void DrawCells(const ElementFrame& canvas) {
  SetLineThickness(1);
  SetColor(Cyan);
  for (double k = 0; k <= 2; ++k) {
    LineBetween(FramePoint(canvas, {k, 0}), FramePoint(canvas, {k, 2}));
    LineBetween(FramePoint(canvas, {0, k}), FramePoint(canvas, {2, k}));
  }
  const CellPoint origin = FramePoint(canvas, {0, 0});
  const CellPoint first{static_cast<double>(canvas.m11), static_cast<double>(canvas.m21)};
  const CellPoint second{static_cast<double>(canvas.m12), static_cast<double>(canvas.m22)};
  PutLabel(origin, {-first.x - second.x, -first.y - second.y}, "0");
  PutLabel(FramePoint(canvas, {2, 0}), first, "x");
  PutLabel(FramePoint(canvas, {0, 2}), second, "y");
}

// The diagram, or in words why there is none.
void DrawDiagram(const SymmetryAnalysis& analysis) {
  DrawPanel(PanelLeft, PanelTop, DiagramWidth, DiagramHeight, 1, LightCyan, White);
  ElementFrame canvas{};
  if (!analysis.isGroup || !FitCells(analysis.lattice, canvas)) {
    const char* const why[] = {"This entry is not a group,", "so it has no symmetry",
                               "elements to draw."};
    int y = PanelTop + DiagramHeight / 2 - RowHeight * 3 / 2;
    for (const char* line : why) {
      PutCentredText(PanelLeft, PanelLeft + DiagramWidth, y, Black, line);
      y += RowHeight;
    }
    return;
  }
  DrawCells(canvas);
  DrawElementsIn(canvas, analysis, Black, White);
}

constexpr int SampleLeft = FactsText + 4;
constexpr int SampleRight = SampleLeft + 32;

// One row of the key to the symbols, its sample drawn: what it stands for;
// the y of the next row.
int KeyText(int y, const std::string& text) {
  PutText(SampleRight + 12, y - CharWidth / 2, LightCyan, text);
  return y + KeyRowHeight;
}

int KeyLine(int y, bool mirror, const std::string& text) {
  SetColor(White);
  DrawElementLine({SampleLeft, static_cast<double>(y)}, {SampleRight, static_cast<double>(y)},
                  mirror);
  return KeyText(y, text);
}

// The key rows for what the group has, from the middle of the first row; a
// group of translations alone has none.
void DrawKey(int y, const SymmetryAnalysis& analysis) {
  if (analysis.mirrors.empty() && analysis.glides.empty() && analysis.centres.empty()) {
    PutLines(FactsText, y, LightCyan,
             Wrapped("translations only: no mirror or glide lines, no rotations", FactsChars));
  }
  if (!analysis.mirrors.empty()) {
    y = KeyLine(y, true, "mirror line");
  }
  if (!analysis.glides.empty()) {
    y = KeyLine(y, false, "glide line");
  }
  for (const int order : {2, 3, 4, 6}) {
    const auto ofOrder = [order](const RotationCentre& c) { return c.order == order; };
    if (std::any_of(analysis.centres.begin(), analysis.centres.end(), ofOrder)) {
      PutCentreSymbol(order, (SampleLeft + SampleRight) / 2, y, White, Black);
      y = KeyText(y, std::to_string(order) + "-fold rotation");
    }
  }
}

void DrawFacts(const SymmetryAnalysis& analysis) {
  DrawPanel(FactsLeft, PanelTop, PanelRight - FactsLeft, DiagramHeight, 1, LightCyan, Black);
  int y = PanelTop + 8;
  if (analysis.isGroup) {
    const GroupFacts& facts = analysis.facts;
    const std::pair<const char*, std::string> rows[] = {
        {"symbol", facts.symbol},
        {"full symbol", facts.fullSymbol},
        {"orbifold", facts.orbifold},
        {"lattice", facts.latticeType},
        {"point group", "order " + std::to_string(facts.pointGroupOrder)}};
    for (const auto& [label, value] : rows) {
      PutText(FactsText, y, LightGrey, label);
      y = PutLines(FactsValue, y, LightCyan, Wrapped(value, ValueChars));
    }
    y += RowHeight / 2;
  }
  const size_t rowsLeft = static_cast<size_t>(FactsRows - (y - PanelTop - 8) / RowHeight);
  y = PutLines(FactsText, y, Yellow,
               Fitted(Wrapped(analysis.verdict + ".", FactsChars), rowsLeft, std::string("...")));
  if (analysis.isGroup) {
    DrawKey(y + KeyRowHeight / 2, analysis);
  }
}

// A row of the list: the operation as the entry writes it, and its words or
// their continuation.
struct ListRow {
  std::string line;
  std::string words;
};

std::vector<ListRow> OperationRows(const SymmetryAnalysis& analysis, size_t lineChars,
                                   size_t wordsChars) {
  std::vector<ListRow> rows;
  for (const OperationWords& op : analysis.operations) {
    const std::vector<std::string> words = Wrapped(op.words, wordsChars);
    for (size_t k = 0; k < words.size(); ++k) {
      rows.push_back({k == 0 ? op.line.substr(0, lineChars) : "", (k == 0 ? "" : "  ") + words[k]});
    }
  }
  return rows;
}

void DrawOperations(const SymmetryAnalysis& analysis) {
  DrawPanel(PanelLeft, ListTop, PanelRight - PanelLeft, ListHeight, 1, LightCyan, Black);
  PutText(ListText, ListTop + 6, White, "the operations of the entry");
  if (analysis.operations.empty()) {
    PutText(ListText, ListFirstRow, LightGrey, "none: see the reason above");
    return;
  }
  // The column of the lines as written is as wide as the longest, up to a
  // limit that leaves the words their room: a longer line is cut.
  size_t lineChars = 0;
  for (const OperationWords& op : analysis.operations) {
    lineChars = std::min(std::max(lineChars, op.line.size()), MaxLineChars);
  }
  const int wordsLeft = ListText + static_cast<int>(lineChars + 2) * CharWidth;
  const size_t wordsChars = static_cast<size_t>((ListRight - wordsLeft) / CharWidth);
  const std::vector<ListRow> rows =
      Fitted(OperationRows(analysis, lineChars, wordsChars), ListRows, ListRow{"...", ""});
  int y = ListFirstRow;
  for (const ListRow& row : rows) {
    PutText(ListText, y, LightGrey, row.line);
    PutText(wordsLeft, y, LightCyan, row.words);
    y += ListRowHeight;
  }
}

// One of the window's image blocks.
struct WindowBand {
  int top;
  int bottom;
  std::vector<uint8_t> block;
};

}  // namespace

void DrawGroupInfo(const std::string& dosPath, int group) {
  const SymmetryAnalysis analysis = AnalyseGroupEntry(dosPath, GroupNames[group]);
  HideMouse();
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  SetWriteMode(CopyPut);
  FillBox(0, 0, WindowMaxX, WindowMaxY, DarkGrey);
  DrawPanel(PanelLeft, TitleTop, PanelRight - PanelLeft, 15, 1, Cyan, Black);
  PutText(ListText, TitleTop + 4, White, GroupTitle(group));
  const std::string hint = "a click or a key returns";
  PutText(ListRight - static_cast<int>(hint.size()) * CharWidth, TitleTop + 4, LightGrey, hint);
  DrawDiagram(analysis);
  DrawFacts(analysis);
  DrawOperations(analysis);
  SetFullViewport();
  ShowMouse();
}

void ShowGroupInfo(int group) {
  SetFullViewport();
  HideMouse();
  WindowBand bands[] = {{PatternTop, SplitRow, {}}, {SplitRow + 1, PatternBottom, {}}};
  for (WindowBand& band : bands) {
    band.block.assign(ImageSize(PatternLeft, band.top, PatternRight, band.bottom), 0);
    GetImage(PatternLeft, band.top, PatternRight, band.bottom, band.block.data());
  }
  DrawGroupInfo(GroupDatabasePath, group);
  ShowMouse();
  Pause();
  WaitForClickOrKey();
  HideMouse();
  for (const WindowBand& band : bands) {
    PutImage(PatternLeft, band.top, band.block.data(), CopyPut);
  }
  ShowMouse();
  Pause();
}
