#pragma once
// The group read from which symmetries hold, within what the lattice's shape
// allows. Every group that the lattice can carry, in every way it can lie on
// it, is a set of candidate symmetries that must hold while the others must
// not; a group's score is how well its weakest such claim agrees with the
// scores. The reasoning is put as the usual identification flowchart asks
// its questions.

#include <string>
#include <vector>

#include "recognition/symmetryscores.h"

// Scores at or below Low say "no", at or above High "yes"; a claim's
// agreement runs from 0 to 1 between them.
constexpr double ScoreLow = 0.62;
constexpr double ScoreHigh = 0.8;
// A group is sure when every claim it makes is answered clearly (its score at
// least SureScore: a mirror a drawing truly lacks, as where overlapping
// copies hide each other, scores between "no" and "yes") and it leads the
// next group by SureGap.
constexpr double SureScore = 0.75;
constexpr double SureGap = 0.2;

struct RankedGroup {
  std::string group;
  double score;
};

struct GroupVerdict {
  bool sure = false;
  std::string group;                 // the best group, sure or not
  std::string reasoning;             // the flowchart's questions and answers for it
  std::vector<RankedGroup> ranking;  // every group the lattice can carry, best first
};

GroupVerdict ReadGroup(const SymmetryScores& scores);
