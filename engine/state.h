#pragma once
// The program's one global record, the types several subsystems share, the
// constants, the group symbols and the one pseudo-random generator.

#include <cstdint>
#include <string>

constexpr int MaxDots = 3000;
constexpr int MaxOps = 15;
constexpr int GroupCount = 17;
constexpr int EmptyDotMark = 111;
// The pattern window, (116,34)-(628,450): 513 x 417 pixels.
constexpr int PatternLeft = 116;
constexpr int PatternTop = 34;
constexpr int PatternRight = 628;
constexpr int PatternBottom = 450;

struct MotifDot {
  int8_t x;
  int8_t y;
  int8_t colour;
};

struct Vec2 {
  float v1;
  float v2;
};

struct SymOp {
  float m11, m12;
  float m21, m22;
  float t1, t2;
};

struct RenderSettings {
  float GridFactor;
  float MotifFactor;
  int16_t CellLeft;
  int16_t CellRight;
  int16_t CellTop;
  int16_t CellBottom;
};

struct LatticeParams {
  float a;
  float b;
  float gamma;
};

// Numbered 1..17; entry 0 is empty.
extern const char* const GroupNames[GroupCount + 1];
std::string GroupKey(int group);  // "*" + symbol + "*"

struct ProgramState {
  std::string MotifName;
  RenderSettings Render;
  uint8_t DrawColour;
  uint8_t ShownMinute;
  uint8_t PaperColour;
  uint8_t CurrentGroup;
  uint8_t GridFlags[GroupCount + 1];
  LatticeParams Lattice;
  MotifDot MotifDots[MaxDots + 1];  // 1..DotCount; slot 0 unused
  Vec2 DotCellCoords[MaxDots + 1];  // 1..DotCount; slot 0 unused
  int16_t DotCount;
  uint8_t OpCount;
  std::string OpText[MaxOps + 1];  // 1..OpCount
  SymOp Ops[MaxOps + 1];           // 1..OpCount
  std::string PostScriptName;
  bool ColourOutput;
  // The contact line at the foot of an exported page.
  std::string ContactEmail;
  std::string ContactHomepage;
};

extern ProgramState State;
extern uint32_t RandomSeed;

void ResetProgramState();  // everything zero, as at program start (tests use it too)
uint16_t RandomDraw(uint16_t n);
void Reseed();
