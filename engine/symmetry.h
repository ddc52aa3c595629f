#pragma once
// What the operations of a group entry make of the plane: the group they form
// together with all whole-cell translations, its facts, its symmetry elements
// inside one cell, and each operation in words. Shared by check-database, the
// elements drawn over a rendering and the group information.
//
// Everything is in cell (fractional) coordinates of the drawn lattice, as the
// renderer applies the operations on the screen. One cell holds:
// - a rotation centre for each point of the half-open cell [0,1) x [0,1)
//   about which some element of the group rotates; its order is that of the
//   largest rotation about it (a centre of order 4 is not listed again as one
//   of order 2);
// - a mirror or glide line for each class of lines that whole-cell
//   translations carry into each other: the lines w1 x + w2 y = c + k for all
//   whole k. A line is a mirror when some element reflects in it; otherwise,
//   when elements glide along it, a glide line with the glide that is left
//   modulo the group's translations along the line.
// Angles are counted anticlockwise as the picture shows them.

#include <string>
#include <vector>

#include "engine/state.h"

struct CellPoint {
  double x;
  double y;
};

struct RotationCentre {
  CellPoint at;  // in [0,1) x [0,1)
  int order;     // 2, 3, 4 or 6
};

// The lines w1 x + w2 y = c + k (k whole): w1 and w2 whole numbers without a
// common factor, the first one that is not 0 positive, and c in [0, 1).
struct SymmetryLine {
  int w1;
  int w2;
  double c;
  CellPoint glide;  // along the line; (0, 0) for a mirror
};

struct GroupFacts {
  std::string symbol;       // p2mg
  std::string fullSymbol;   // p 2 m g
  std::string shortSymbol;  // pmg
  std::string orbifold;     // 22*
  std::string latticeType;  // oblique, rectangular, centred rectangular, square, hexagonal
  int pointGroupOrder = 0;  // the number of different matrices among the operations
};

// One operation of the entry: its line as written and what it does on the
// screen, in words ("rotation by 120 degrees about (1/3, 2/3)").
struct OperationWords {
  std::string line;
  std::string words;
};

struct SymmetryAnalysis {
  bool isGroup = false;  // the facts and elements below are filled only then
  // In words: "the operations form p2mg", "the operations form p4mm, not
  // p4gm", with the operations that repeat others named after it (the group
  // is the one the distinct operations form); or why they form no group.
  std::string verdict;
  LatticeParams lattice{};  // the entry's lattice as read, on which the elements lie
  GroupFacts facts;
  std::vector<RotationCentre> centres;  // by falling order, then by y, then by x
  std::vector<SymmetryLine> mirrors;
  std::vector<SymmetryLine> glides;
  // The group's translations besides whole cells, in [0,1) x [0,1): where
  // they take a cell's corner (1/2, 1/2 for cm and c2mm on their centred cell).
  std::vector<CellPoint> centrings;
  // In entry order; the words of one that does not keep the lattice say why.
  std::vector<OperationWords> operations;
};

// The group the program state holds, as LoadGroup left it, under the symbol
// of its key; the state is left as it was.
SymmetryAnalysis AnalyseLoadedGroup(const std::string& symbol);
// The entry of the symbol in a database file; the state is left as it was.
SymmetryAnalysis AnalyseGroupEntry(const std::string& dosPath, const std::string& symbol);

// Texts for people: a number as a small fraction where it is one ("1/3",
// "-1/2", "0"), else in decimals; a point "(1/3, 2/3)"; a line "x = 1/4",
// "x - y = 1/2"; and the analysis as lines of text (the facts, the centres,
// the mirrors, the glides; or the verdict when there is no group).
std::string FractionText(double value);
std::string PointText(CellPoint point);
std::string LineText(const SymmetryLine& line);
std::vector<std::string> AnalysisLines(const SymmetryAnalysis& analysis);
