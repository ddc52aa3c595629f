// The group information view. It draws only inside the pattern window, in
// window coordinates: a title band, the diagram on white paper at the left,
// the facts and a key to the symbols at the right, the operations below.
// Nothing is cut: text longer than its column is wrapped, and what does not
// fit on the first page goes on to further pages of text, which a click or a
// key turns. The window is kept in two image blocks (one is too small for it)
// while the view is open, so that the rest of the screen, the clock
// included, stays live and the window comes back exactly.
#include "screen/groupinfo.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/elementsdraw.h"
#include "engine/groupdb.h"
#include "engine/reach.h"
#include "engine/state.h"
#include "engine/symmetry.h"
#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "screen/clickwait.h"
#include "screen/groupdiagram.h"
#include "screen/mainscreen.h"
#include "screen/textwrap.h"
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
constexpr int FactsText = FactsLeft + 4;
// The longest label, "short symbol", and a little air.
constexpr int FactsValue = FactsText + 12 * CharWidth + 6;
constexpr int FactsChars = (PanelRight - 2 - FactsText) / CharWidth;
constexpr int ValueChars = (PanelRight - 2 - FactsValue) / CharWidth;
constexpr int FactsBottom = PanelTop + DiagramHeight - 4;
constexpr int RowHeight = 12;
constexpr int KeyRowHeight = 18;
constexpr int ListTop = 266;
constexpr int ListHeight = 146;
constexpr int ListText = 12;
constexpr int ListRight = PanelRight - 1;
constexpr int ListRowHeight = 10;
constexpr int ListFirstRow = ListTop + 20;
constexpr size_t MaxLineChars = 20;
constexpr int ListRows = (ListTop + ListHeight - 2 - CharWidth - ListFirstRow) / ListRowHeight + 1;
// A further page: one panel over the diagram, the facts and the list.
constexpr int PageFirstRow = PanelTop + 8;
constexpr int PageRows = (ListTop + ListHeight - 2 - CharWidth - PageFirstRow) / ListRowHeight + 1;
constexpr size_t PageChars = (ListRight - ListText) / CharWidth;

constexpr int SampleLeft = FactsText + 4;
constexpr int SampleRight = SampleLeft + 34;  // three dashes

// The window's two image blocks: rows PatternTop..SplitRow and the rest.
constexpr int SplitRow = 241;

// Lines of text one under another; the y below the last.
int PutLines(int x, int y, int colour, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    PutText(x, y, colour, line);
    y += RowHeight;
  }
  return y;
}

// A row of text: its parts, each at its x and in its colour.
struct Span {
  int x;
  int colour;
  std::string text;
};
using Row = std::vector<Span>;

void PutRows(int y, int rowHeight, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    for (const Span& span : row) {
      PutText(span.x, y, span.colour, span.text);
    }
    y += rowHeight;
  }
}

const Row MoreRow = {{ListText, LightGrey, "more on the next page"}};

// --- The facts and the key ---

std::vector<std::pair<std::string, std::string>> FactRows(const SymmetryAnalysis& analysis) {
  if (!analysis.isGroup) {
    return {};
  }
  const GroupFacts& facts = analysis.facts;
  std::vector<std::pair<std::string, std::string>> rows = {{"symbol", facts.symbol},
                                                           {"full symbol", facts.fullSymbol},
                                                           {"short symbol", facts.shortSymbol},
                                                           {"orbifold", facts.orbifold},
                                                           {"lattice", facts.latticeType}};
  for (const CellPoint& centring : analysis.centrings) {
    rows.push_back({"centring", PointText(centring)});
  }
  rows.push_back({"point group", "order " + std::to_string(facts.pointGroupOrder)});
  return rows;
}

// The y below the facts, drawn or not.
int PutFacts(const SymmetryAnalysis& analysis, bool draw) {
  int y = PanelTop + 8;
  for (const auto& [label, value] : FactRows(analysis)) {
    if (draw) {
      PutText(FactsText, y, LightGrey, label);
    }
    const std::vector<std::string> lines = Wrapped(value, ValueChars);
    y = draw ? PutLines(FactsValue, y, LightCyan, lines)
             : y + RowHeight * static_cast<int>(lines.size());
  }
  return analysis.isGroup ? y + RowHeight / 2 : y;
}

// A row of the key: what its sample shows.
enum class Sample { Mirror, Glide, Centre, Centring };
struct KeyEntry {
  Sample sample;
  int order;
  std::string text;
};

std::vector<KeyEntry> KeyEntries(const SymmetryAnalysis& analysis) {
  std::vector<KeyEntry> entries;
  if (!analysis.mirrors.empty()) {
    entries.push_back({Sample::Mirror, 0, "mirror line"});
  }
  if (!analysis.glides.empty()) {
    entries.push_back({Sample::Glide, 0, "glide line"});
  }
  for (const int order : {2, 3, 4, 6}) {
    const auto ofOrder = [order](const RotationCentre& c) { return c.order == order; };
    if (std::any_of(analysis.centres.begin(), analysis.centres.end(), ofOrder)) {
      entries.push_back({Sample::Centre, order, std::to_string(order) + "-fold rotation"});
    }
  }
  if (!analysis.centrings.empty()) {
    entries.push_back({Sample::Centring, 0, "centring point"});
  }
  return entries;
}

// A group of translations alone says so above its key.
std::vector<std::string> KeyNote(const SymmetryAnalysis& analysis) {
  if (!analysis.isGroup || !analysis.mirrors.empty() || !analysis.glides.empty() ||
      !analysis.centres.empty()) {
    return {};
  }
  return Wrapped("translations only: no mirror or glide lines, no rotations", FactsChars);
}

int KeyHeight(const SymmetryAnalysis& analysis) {
  const int note = static_cast<int>(KeyNote(analysis).size());
  const int entries = static_cast<int>(KeyEntries(analysis).size());
  return note * RowHeight + entries * KeyRowHeight;
}

void PutSample(const KeyEntry& entry, int y) {
  const int middle = (SampleLeft + SampleRight) / 2;
  switch (entry.sample) {
    case Sample::Mirror:
    case Sample::Glide:
      PutLineSample(SampleLeft, SampleRight, y, entry.sample == Sample::Mirror, White);
      break;
    case Sample::Centre:
      PutCentreSymbol(entry.order, middle, y, White, Black);
      break;
    case Sample::Centring:
      PutCentringMark(middle, y, Cyan);
      break;
  }
}

// The key from y: the note, then each entry's sample and what it stands for.
void PutKey(int y, const SymmetryAnalysis& analysis) {
  y = PutLines(FactsText, y, LightCyan, KeyNote(analysis)) + KeyRowHeight / 2;
  for (const KeyEntry& entry : KeyEntries(analysis)) {
    PutSample(entry, y);
    PutText(SampleRight + 12, y - CharWidth / 2, LightCyan, entry.text);
    y += KeyRowHeight;
  }
}

// --- The operations ---

// The rows of the list: each operation as the entry writes it and its words,
// both wrapped in their columns. The column of the lines is as wide as the
// longest, up to a limit that leaves the words their room.
std::vector<Row> OperationRows(const SymmetryAnalysis& analysis) {
  size_t lineChars = 1;
  for (const OperationWords& op : analysis.operations) {
    lineChars = std::min(std::max(lineChars, op.line.size()), MaxLineChars);
  }
  const int wordsLeft = ListText + static_cast<int>(lineChars + 2) * CharWidth;
  const size_t wordsChars = static_cast<size_t>((ListRight - wordsLeft) / CharWidth) - 2;
  std::vector<Row> rows;
  for (const OperationWords& op : analysis.operations) {
    const std::vector<std::string> lines = Wrapped(op.line, lineChars);
    const std::vector<std::string> words = Wrapped(op.words, wordsChars);
    for (size_t k = 0; k < std::max(lines.size(), words.size()); ++k) {
      Row row;
      if (k < lines.size()) {
        row.push_back({ListText, LightGrey, lines[k]});
      }
      if (k < words.size()) {
        row.push_back({wordsLeft + (k == 0 ? 0 : 2 * CharWidth), LightCyan, words[k]});
      }
      rows.push_back(row);
    }
  }
  if (rows.empty()) {
    rows.push_back({{ListText, LightGrey, "none: see the reason above"}});
  }
  return rows;
}

// --- The pages ---

// What each page shows: on the first, the verdict's rows in the facts and
// the list's rows; the further pages' rows after it.
struct Layout {
  std::vector<std::string> verdict;
  std::vector<Row> operations;
  std::vector<std::vector<Row>> more;
};

// The first rows that fit in the room, the last of them saying there is
// more when not all do; the rest are appended to the left-overs.
std::vector<Row> Fitting(const std::vector<Row>& rows, size_t room, std::vector<Row>& rest) {
  if (rows.size() <= room) {
    return rows;
  }
  const size_t shown = room > 0 ? room - 1 : 0;
  rest.insert(rest.end(), rows.begin() + static_cast<long>(shown), rows.end());
  std::vector<Row> fitting(rows.begin(), rows.begin() + static_cast<long>(shown));
  fitting.push_back(MoreRow);
  return fitting;
}

// The verdict's lines in the facts, the last of them saying there is more
// when not all fit; the rest, wrapped to a page's width, appended to the
// left-overs.
std::vector<std::string> FittingVerdict(const SymmetryAnalysis& analysis, std::vector<Row>& rest) {
  const int top = PutFacts(analysis, false);
  const int room = (FactsBottom - KeyHeight(analysis) - top) / RowHeight;
  const std::string verdict = analysis.verdict + ".";
  std::vector<std::string> lines = Wrapped(verdict, FactsChars);
  if (lines.size() <= static_cast<size_t>(std::max(room, 0))) {
    return lines;
  }
  lines.clear();
  const std::string left = WrapFront(verdict, FactsChars, std::max(room - 1, 0), lines);
  if (room > 0) {
    lines.push_back("(more on the next page)");
  }
  for (const std::string& line : Wrapped(left, PageChars)) {
    rest.push_back({{ListText, Yellow, line}});
  }
  return lines;
}

Layout LayOut(const SymmetryAnalysis& analysis) {
  Layout layout;
  std::vector<Row> rest;
  layout.verdict = FittingVerdict(analysis, rest);
  std::vector<Row> operationsRest;
  layout.operations = Fitting(OperationRows(analysis), ListRows, operationsRest);
  if (!operationsRest.empty()) {
    if (!rest.empty()) {
      rest.push_back({});
    }
    rest.push_back({{ListText, White, "the operations of the entry, continued"}});
    rest.insert(rest.end(), operationsRest.begin(), operationsRest.end());
  }
  for (size_t first = 0; first < rest.size(); first += PageRows) {
    const size_t last = std::min(rest.size(), first + PageRows);
    layout.more.emplace_back(rest.begin() + static_cast<long>(first),
                             rest.begin() + static_cast<long>(last));
  }
  return layout;
}

// The title band: the group and what a click or a key does now.
void DrawTitle(int group, int page, int pages) {
  DrawPanel(PanelLeft, TitleTop, PanelRight - PanelLeft, 15, 1, Cyan, Black);
  PutText(ListText, TitleTop + 4, White,
          "group " + std::to_string(group) + ": " + GroupNames[group]);
  const std::string hint = page + 1 < pages ? "a click or a key: page " + std::to_string(page + 2) +
                                                  " of " + std::to_string(pages)
                                            : "a click or a key returns";
  PutText(ListRight - static_cast<int>(hint.size()) * CharWidth, TitleTop + 4, LightGrey, hint);
}

// The diagram, or in words why there is none.
void DrawDiagram(const SymmetryAnalysis& analysis) {
  DrawPanel(PanelLeft, PanelTop, DiagramWidth, DiagramHeight, 1, LightCyan, White);
  if (DrawGroupDiagram(analysis, DiagramBox{PanelLeft, PanelTop, DiagramWidth, DiagramHeight})) {
    return;
  }
  const char* const why[] = {"This entry is not a group,", "so it has no symmetry",
                             "elements to draw."};
  int y = PanelTop + DiagramHeight / 2 - RowHeight * 3 / 2;
  for (const char* line : why) {
    PutCentredText(PanelLeft, PanelLeft + DiagramWidth, y, Black, line);
    y += RowHeight;
  }
}

void DrawFacts(const SymmetryAnalysis& analysis, const Layout& layout) {
  DrawPanel(FactsLeft, PanelTop, PanelRight - FactsLeft, DiagramHeight, 1, LightCyan, Black);
  const int y = PutLines(FactsText, PutFacts(analysis, true), Yellow, layout.verdict);
  if (analysis.isGroup) {
    PutKey(y, analysis);
  }
}

void DrawFirstPage(const SymmetryAnalysis& analysis, const Layout& layout) {
  DrawDiagram(analysis);
  DrawFacts(analysis, layout);
  DrawPanel(PanelLeft, ListTop, PanelRight - PanelLeft, ListHeight, 1, LightCyan, Black);
  PutText(ListText, ListTop + 6, White, "the operations of the entry");
  PutRows(ListFirstRow, ListRowHeight, layout.operations);
}

void DrawFurtherPage(const std::vector<Row>& rows) {
  DrawPanel(PanelLeft, PanelTop, PanelRight - PanelLeft, ListTop + ListHeight - PanelTop, 1,
            LightCyan, Black);
  PutRows(PageFirstRow, ListRowHeight, rows);
}

// One of the window's image blocks.
struct WindowBand {
  int top;
  int bottom;
  std::vector<uint8_t> block;
};

}  // namespace

int DrawGroupInfo(const std::string& dosPath, int group, int page) {
  const SymmetryAnalysis analysis = AnalyseGroupEntry(dosPath, GroupNames[group]);
  const Layout layout = LayOut(analysis);
  const int pages = 1 + static_cast<int>(layout.more.size());
  HideMouse();
  SetViewport(PatternLeft, PatternTop, PatternRight, PatternBottom);
  SetWriteMode(CopyPut);
  FillBox(0, 0, WindowMaxX, WindowMaxY, DarkGrey);
  DrawTitle(group, page, pages);
  if (page == 0) {
    DrawFirstPage(analysis, layout);
  } else {
    DrawFurtherPage(layout.more[static_cast<size_t>(std::min(page, pages - 1) - 1)]);
  }
  SetFullViewport();
  ShowMouse();
  return pages;
}

void ShowGroupInfo(int group) {
  SetFullViewport();
  HideMouse();
  WindowBand bands[] = {{PatternTop, SplitRow, {}}, {SplitRow + 1, PatternBottom, {}}};
  for (WindowBand& band : bands) {
    band.block.assign(ImageSize(PatternLeft, band.top, PatternRight, band.bottom), 0);
    GetImage(PatternLeft, band.top, PatternRight, band.bottom, band.block.data());
  }
  for (int page = 0, pages = 1; page < pages; ++page) {
    pages = DrawGroupInfo(GroupDatabasePath, group, page);
    ShowMouse();
    Pause();
    WaitForClickOrKey();
    HideMouse();
  }
  for (const WindowBand& band : bands) {
    PutImage(PatternLeft, band.top, band.block.data(), CopyPut);
  }
  ShowMouse();
  Pause();
}
