// The writers. The JSON is made by nlohmann's library; numbers are rounded to
// what the text shows.
#include "recognition/identifyreport.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

// One row of the score table. ScoreLines gives the text and the JSON the same rows in the same
// order.
struct ScoreLine {
  std::string symmetry;
  double score;
};

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Rounds to the same number of decimals that Fixed prints for that value, for example
// Rounded(3.14159, 2) = 3.14.
double Rounded(double value, int decimals) {
  const double unit = std::pow(10.0, decimals);
  return std::round(value * unit) / unit;
}

// "t1", "t1 + t2", "2 t1 - t2".
std::string AxisName(int a1, int a2) {
  // The coefficient 1 is left out and any other is written as its absolute value. Only a2's sign
  // picks " + " or " - ". Example: (2, -1) gives "2 t1 - t2", and (-1, 0) gives "t1".
  const auto term = [](int k, const char* name) {
    return (std::abs(k) == 1 ? std::string() : std::to_string(std::abs(k)) + " ") + name;
  };
  if (a2 == 0) {
    return term(a1, "t1");
  }
  if (a1 == 0) {
    return term(a2, "t2");
  }
  return term(a1, "t1") + (a2 < 0 ? " - " : " + ") + term(a2, "t2");
}

// Rotations come first, in the order 2, 3, 4, 6, and only those that allows marks. Then, for each
// axis, a centred axis gives one "mirror with glides" row, and any other axis gives a mirror row
// and a glide row.
std::vector<ScoreLine> ScoreLines(const SymmetryScores& s) {
  std::vector<ScoreLine> lines;
  for (const int order : {2, 3, 4, 6}) {
    if (s.allows[order]) {
      lines.push_back({std::to_string(order) + "-fold rotation", s.rotation[order]});
    }
  }
  for (const ReflectionAxis& axis : s.axes) {
    const std::string along = " along " + AxisName(axis.a1, axis.a2);
    if (axis.centred) {
      lines.push_back({"mirror with glides" + along, axis.mirror});
    } else {
      lines.push_back({"mirror" + along, axis.mirror});
      lines.push_back({"glide" + along, axis.glide});
    }
  }
  return lines;
}

// A score at or above ScoreHigh is yes, at or below ScoreLow is no, and anything between is
// unsure.
const char* Verdict(double score) {
  return score >= ScoreHigh ? "yes" : score <= ScoreLow ? "no" : "unsure";
}

double Length(PixelVector v) { return std::hypot(v.x, v.y); }

double AngleDegrees(const FoundLattice& l) {
  // The cosine is clamped so that rounding just past ±1 cannot make acos return NaN.
  const double c = (l.t1.x * l.t2.x + l.t1.y * l.t2.y) / (Length(l.t1) * Length(l.t2));
  return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / 3.14159265358979323846;
}

std::string VectorText(PixelVector v) { return "(" + Fixed(v.x, 2) + ", " + Fixed(v.y, 2) + ")"; }

}  // namespace

// The text stops where the recognition stopped. With no lattice, only the lattice line is written.
// Below MinCells, the text ends after the cell count. When the picture is not periodic, it ends
// after the repeat line. The group's symbol leads only when the answer is sure.
std::string IdentificationText(const Identification& id) {
  std::string text;
  if (id.sure) {
    text += id.verdict.group + "\n";
  }
  const FoundLattice& l = id.lattice;
  if (!id.lattice.found) {
    return text + "lattice: none found\n";
  }
  text += "lattice: t1 = " + VectorText(l.t1) + ", t2 = " + VectorText(l.t2) + " pixels; lengths " +
          Fixed(Length(l.t1), 2) + " and " + Fixed(Length(l.t2), 2) + ", angle " +
          Fixed(AngleDegrees(l), 1) + " degrees";
  if (id.periodic) {
    text += "; " + id.scores.shape;
  }
  text += "\ncells in the picture: " + Fixed(id.cells, 1) + "\n";
  if (id.cells < MinCells) {
    return text;
  }
  text += "repeat (the median cell against the picture): " + Fixed(id.agreement, 2) + "\n";
  if (!id.periodic) {
    return text;
  }
  text += "scores (yes from " + Fixed(ScoreHigh, 2) + ", no up to " + Fixed(ScoreLow, 2) + "):\n";
  for (const ScoreLine& line : ScoreLines(id.scores)) {
    char row[96];
    // The label is padded to 32 columns and the score takes 5 columns with two decimals, so the
    // verdicts line up in one column.
    std::snprintf(row, sizeof row, "  %-32s %5.2f  %s\n", line.symmetry.c_str(), line.score,
                  Verdict(line.score));
    text += row;
  }
  text += "groups:";
  for (size_t k = 0; k < id.verdict.ranking.size(); ++k) {
    const RankedGroup& g = id.verdict.ranking[k];
    // Groups are written in ranking order, separated by ", " after a single leading space, each as
    // its name and its score with two decimals.
    text += (k == 0 ? " " : ", ") + g.group + " " + Fixed(g.score, 2);
  }
  return text + "\nreasoning: " + id.verdict.reasoning + "\n";
}

// ordered_json keeps the keys in the order they are set. Of group and refusal, exactly one is
// null: group when the answer is not sure, refusal when it is. scores and groups are always
// arrays, empty unless the picture is periodic. repeat and reasoning are left out when the text
// would not show them either. dump(2) indents by two spaces.
std::string IdentificationJson(const Identification& id, const std::string& picture) {
  nlohmann::ordered_json out;
  out["picture"] = picture;
  out["group"] = id.sure ? nlohmann::ordered_json(id.verdict.group) : nlohmann::ordered_json();
  out["refusal"] = id.sure ? nlohmann::ordered_json() : nlohmann::ordered_json(id.refusal);
  if (id.lattice.found) {
    const FoundLattice& l = id.lattice;
    out["lattice"] = {{"t1", {Rounded(l.t1.x, 2), Rounded(l.t1.y, 2)}},
                      {"t2", {Rounded(l.t2.x, 2), Rounded(l.t2.y, 2)}},
                      {"angle", Rounded(AngleDegrees(l), 1)},
                      {"cells", Rounded(id.cells, 1)}};
    if (id.periodic) {
      out["lattice"]["type"] = id.scores.shape;
    }
  } else {
    out["lattice"] = nullptr;
  }
  if (id.lattice.found && id.cells >= MinCells) {
    out["repeat"] = Rounded(id.agreement, 2);
  }
  out["scores"] = nlohmann::ordered_json::array();
  out["groups"] = nlohmann::ordered_json::array();
  if (id.periodic) {
    for (const ScoreLine& line : ScoreLines(id.scores)) {
      out["scores"].push_back({{"symmetry", line.symmetry},
                               {"score", Rounded(line.score, 2)},
                               {"verdict", Verdict(line.score)}});
    }
    for (const RankedGroup& g : id.verdict.ranking) {
      out["groups"].push_back({{"group", g.group}, {"score", Rounded(g.score, 2)}});
    }
    out["reasoning"] = id.verdict.reasoning;
  }
  return out.dump(2) + "\n";
}
