// The program's one global record, the group symbols and the shared
// pseudo-random generator.
#include "engine/state.h"

#include "platform/console.h"

const char* const GroupNames[GroupCount + 1] = {"",     "p1",   "p2",   "pm",   "pg", "cm",
                                                "p2mm", "p2mg", "p2gg", "c2mm", "p4", "p4mm",
                                                "p4gm", "p3",   "p3m1", "p31m", "p6", "p6mm"};

ProgramState State;
uint32_t RandomSeed = 0;

// GroupKey(2) gives "*p2*", the symbol wrapped as a key.
std::string GroupKey(int group) { return std::string("*") + GroupNames[group] + "*"; }

void ResetProgramState() {
  State = ProgramState{};
  RandomSeed = 0;
}

uint16_t RandomDraw(uint16_t n) {
  RandomSeed = RandomSeed * 134775813u + 1u;  // wraps modulo 2^32
  // The result is the top 32 bits of seed times n, so a draw always lies in [0, n), and n = 0
  // gives 0.
  return static_cast<uint16_t>((static_cast<uint64_t>(RandomSeed) * n) >> 32);
}

void Reseed() {
  const TimeOfDay now = GetTimeOfDay();
  // Seconds and hundredths fill the high 16 bits, and hours and minutes the low 16 bits:
  // 12:34:56.78 gives (56*256+78)*65536 + (12*256+34).
  RandomSeed =
      (static_cast<uint32_t>(now.second) * 256u + static_cast<uint32_t>(now.hundredth)) * 65536u +
      (static_cast<uint32_t>(now.hour) * 256u + static_cast<uint32_t>(now.minute));
}
