// The hypotheses and their reasoning.
#include "recognition/flowchart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A claim: a rotation of an order, or a mirror or glide along an axis.
struct Claim {
  // 2, 3, 4 or 6 with axis -1 for a rotation; 0 with an axis index for a mirror or a glide.
  int order = 0;  // a rotation; 0: an axis
  int axis = -1;  // index into the axes
  // For an axis claim, true asks for a glide rather than a mirror.
  bool glide = false;
};

struct Hypothesis {
  std::string group;
  std::vector<Claim> holds;
};

// Linear between ScoreLow and ScoreHigh, clamped to 0..1: 0.71 gives (0.71 - 0.62) / 0.18 = 0.5.
double Agreement(double score) {
  return std::clamp((score - ScoreLow) / (ScoreHigh - ScoreLow), 0.0, 1.0);
}

bool Same(const Claim& a, const Claim& b) {
  return a.order == b.order && a.axis == b.axis && a.glide == b.glide;
}

// Every claim the scores answer.
std::vector<std::pair<Claim, double>> AllClaims(const SymmetryScores& s) {
  // Only rotations the lattice allows are asked about, and glides only on uncentred axes, the same
  // claims the hypotheses can make.
  std::vector<std::pair<Claim, double>> claims;
  for (const int order : {2, 3, 4, 6}) {
    if (s.allows[order]) {
      claims.push_back({Claim{order, -1, false}, s.rotation[order]});
    }
  }
  for (size_t k = 0; k < s.axes.size(); ++k) {
    claims.push_back({Claim{0, static_cast<int>(k), false}, s.axes[k].mirror});
    if (!s.axes[k].centred) {
      claims.push_back({Claim{0, static_cast<int>(k), true}, s.axes[k].glide});
    }
  }
  return claims;
}

// The weakest agreement of the hypothesis with the scores.
double ScoreOf(const Hypothesis& h, const std::vector<std::pair<Claim, double>>& claims) {
  // A claim the hypothesis holds needs a high score, one it leaves out a low one; the weakest
  // agreement is its score. A hypothesis holding only Rotation(2) with rotation[2] = 0.8 and one
  // mirror scoring 0.71 gets min(1, 1 - 0.5) = 0.5.
  double weakest = 1;
  for (const auto& entry : claims) {
    const bool held = std::any_of(h.holds.begin(), h.holds.end(),
                                  [&](const Claim& c) { return Same(c, entry.first); });
    weakest = std::min(weakest, held ? Agreement(entry.second) : 1 - Agreement(entry.second));
  }
  return weakest;
}

Claim Rotation(int order) { return Claim{order, -1, false}; }
Claim Mirror(size_t axis) { return Claim{0, static_cast<int>(axis), false}; }
Claim Glide(size_t axis) { return Claim{0, static_cast<int>(axis), true}; }

bool Perpendicular(const ReflectionAxis& a, const ReflectionAxis& b) {
  // Two reflections of a lattice commute exactly when their axes are at right angles.
  const WholeMatrix& m = a.reflection;
  const WholeMatrix& n = b.reflection;
  // Compares the products m n and n m entry by entry in whole numbers.
  return m.m11 * n.m11 + m.m12 * n.m21 == n.m11 * m.m11 + n.m12 * m.m21 &&
         m.m11 * n.m12 + m.m12 * n.m22 == n.m11 * m.m12 + n.m12 * m.m22 &&
         m.m21 * n.m11 + m.m22 * n.m21 == n.m21 * m.m11 + n.m22 * m.m21 &&
         m.m21 * n.m12 + m.m22 * n.m22 == n.m21 * m.m12 + n.m22 * m.m22;
}

// The groups with at most one axis of reflection, or two at right angles.
void AddFewAxes(const SymmetryScores& s, std::vector<Hypothesis>& out) {
  const auto& axes = s.axes;
  for (size_t k = 0; k < axes.size(); ++k) {
    if (axes[k].centred) {
      // A centred axis gets only the mirror hypothesis, matching AllClaims, which asks no glide
      // question for it.
      out.push_back({"cm", {Mirror(k)}});
    } else {
      out.push_back({"pm", {Mirror(k)}});
      out.push_back({"pg", {Glide(k)}});
    }
    for (size_t l = k + 1; l < axes.size(); ++l) {
      // A pair must be at right angles and alike in centring; a centred pair gives c2mm only, an
      // uncentred pair every mix of mirror and glide.
      if (!Perpendicular(axes[k], axes[l]) || axes[k].centred != axes[l].centred) {
        continue;
      }
      if (axes[k].centred) {
        out.push_back({"c2mm", {Rotation(2), Mirror(k), Mirror(l)}});
        continue;
      }
      out.push_back({"p2mm", {Rotation(2), Mirror(k), Mirror(l)}});
      // p2mg appears twice, once with each axis as the mirror; ReadGroup keeps the better of the
      // two scores.
      out.push_back({"p2mg", {Rotation(2), Mirror(k), Glide(l)}});
      out.push_back({"p2mg", {Rotation(2), Glide(k), Mirror(l)}});
      out.push_back({"p2gg", {Rotation(2), Glide(k), Glide(l)}});
    }
  }
}

void AddSquare(const SymmetryScores& s, std::vector<Hypothesis>& out) {
  // p4 claims Rotation(2) as well, since a quarter turn done twice is a half turn.
  Hypothesis p4{"p4", {Rotation(2), Rotation(4)}};
  Hypothesis p4mm = p4, p4gm = p4;
  p4mm.group = "p4mm";
  p4gm.group = "p4gm";
  for (size_t k = 0; k < s.axes.size(); ++k) {
    p4mm.holds.push_back(Mirror(k));
    // p4mm claims mirrors on every axis; p4gm claims glides on the uncentred axes and mirrors on
    // the centred ones.
    p4gm.holds.push_back(s.axes[k].centred ? Mirror(k) : Glide(k));
  }
  out.insert(out.end(), {p4, p4mm, p4gm});
}

void AddHexagonal(const SymmetryScores& s, std::vector<Hypothesis>& out) {
  Hypothesis p3{"p3", {Rotation(3)}};
  Hypothesis p3m1 = p3, p31m = p3;
  p3m1.group = "p3m1";
  p31m.group = "p31m";
  Hypothesis p6{"p6", {Rotation(2), Rotation(3), Rotation(6)}};
  Hypothesis p6mm = p6;
  p6mm.group = "p6mm";
  for (size_t k = 0; k < s.axes.size(); ++k) {
    (s.axes[k].shortest ? p31m : p3m1).holds.push_back(Mirror(k));
    p6mm.holds.push_back(Mirror(k));
  }
  out.insert(out.end(), {p3, p3m1, p31m, p6, p6mm});
}

std::vector<Hypothesis> Hypotheses(const SymmetryScores& s) {
  // p1 and p2 are always listed, so the ranking holds at least two groups and its front exists.
  std::vector<Hypothesis> out{{"p1", {}}, {"p2", {Rotation(2)}}};
  AddFewAxes(s, out);
  if (s.allows[4]) {
    AddSquare(s, out);
  }
  if (s.allows[3]) {
    AddHexagonal(s, out);
  }
  return out;
}

std::string Number(double value) {
  char text[16];
  // Two decimals, as the reasoning shows every score.
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The best score among the axes' mirrors or glides.
double BestOf(const SymmetryScores& s, bool glide) {
  double best = 0;
  for (const ReflectionAxis& a : s.axes) {
    // With no axes both the mirror and the glide report 0.
    best = std::max(best, glide ? a.glide : a.mirror);
  }
  return best;
}

std::string LargestRotation(const SymmetryScores& s, int order) {
  std::string text = "largest rotation: " + std::to_string(order);
  if (order > 1) {
    text += " (" + Number(s.rotation[order]) + ")";
  }
  // The first allowed order above the one found, tried as 6, 4, 3, 2, is named as ruled out; 3 is
  // never named against 2 nor 2 against 3. For order 1 with 6 allowed, the text names 6.
  for (const int higher : {6, 4, 3, 2}) {
    if (higher > order && s.allows[higher] && (higher != 3 || order != 2) &&
        (higher != 2 || order != 3)) {
      return text + ", not " + std::to_string(higher) + " (" + Number(s.rotation[higher]) + ")";
    }
  }
  return text;
}

std::string YesNo(bool yes, double score) { return (yes ? "yes (" : "no (") + Number(score) + ")"; }

std::string Reasoning(const std::string& g, const SymmetryScores& s) {
  const double mirror = BestOf(s, false);
  const double glide = BestOf(s, true);
  // The four groups without rotation give 1, the others take their second character, so p31m gives
  // 3, while c2mm and p2mg fall to 2.
  const int order = g == "p1" || g == "pm" || g == "pg" || g == "cm" ? 1
                    : g[1] == '4'                                    ? 4
                    : g[1] == '3'                                    ? 3
                    : g[1] == '6'                                    ? 6
                                                                     : 2;
  // Any m in the name counts as mirrors, so p2mg and p4gm take the mirror branches.
  const bool mirrors = g.find('m') != std::string::npos;
  std::string text = LargestRotation(s, order) + "; mirrors: " + YesNo(mirrors, mirror);
  if (order == 4 && mirrors) {
    text += std::string("; 4-fold centres on mirrors: ") + (g == "p4mm" ? "yes" : "no");
  } else if (order == 3 && mirrors) {
    text += std::string("; 3-fold centres all on mirrors: ") + (g == "p3m1" ? "yes" : "no");
  } else if (order == 2 && mirrors) {
    // Among the mirrored order-2 groups only p2mg has mirrors in one direction only.
    text += std::string("; mirrors in two directions: ") + (g == "p2mg" ? "no" : "yes");
    if (g != "p2mg") {
      text += std::string("; 2-fold centres all on mirrors: ") + (g == "p2mm" ? "yes" : "no");
    }
  } else if (order == 1 && mirrors) {
    text += std::string("; glide reflections on axes that are not mirrors: ") +
            (g == "cm" ? "yes" : "no");
  } else if (!mirrors && order <= 2) {
    text += "; glide reflections: " + YesNo(g == "pg" || g == "p2gg", glide);
  }
  return text + ", so " + g;
}

}  // namespace

GroupVerdict ReadGroup(const SymmetryScores& scores) {
  const std::vector<std::pair<Claim, double>> claims = AllClaims(scores);
  GroupVerdict verdict;
  for (const Hypothesis& h : Hypotheses(scores)) {
    const double score = ScoreOf(h, claims);
    // Hypotheses sharing a name, such as both p2mg placements or one per axis, merge into one
    // entry keeping the higher score.
    auto known = std::find_if(verdict.ranking.begin(), verdict.ranking.end(),
                              [&](const RankedGroup& r) { return r.group == h.group; });
    if (known == verdict.ranking.end()) {
      verdict.ranking.push_back({h.group, score});
    } else {
      known->score = std::max(known->score, score);
    }
  }
  // stable_sort keeps the Hypotheses order among equal scores, so a tie goes to the group listed
  // first.
  std::stable_sort(verdict.ranking.begin(), verdict.ranking.end(),
                   [](const RankedGroup& a, const RankedGroup& b) { return a.score > b.score; });
  const RankedGroup& best = verdict.ranking.front();
  const double next = verdict.ranking.size() > 1 ? verdict.ranking[1].score : 0;
  verdict.group = best.group;
  // A best score of 0.9 against 0.65 is sure; 0.9 against 0.75 is not, its lead of 0.15 falling
  // short of SureGap.
  verdict.sure = best.score >= SureScore && best.score - next >= SureGap;
  verdict.reasoning = Reasoning(best.group, scores);
  return verdict;
}
