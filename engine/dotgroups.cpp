// Dots split where they lie 2 pixels or more apart: first into bands along
// the first axis, then each band along the second.
#include "engine/dotgroups.h"

#include <algorithm>
#include <cmath>

namespace {

// Dots of different groups may never round to the same pixel: sums 2 pixels
// apart round at least 1 pixel apart, with room for every rounding on the way.
constexpr double Gap = 2.0;

using Indices = std::vector<size_t>;

// Splits the dots, sorted by the position, where two neighbours lie a gap apart.
std::vector<Indices> SplitAtGaps(Indices dots, const std::vector<double>& position) {
  std::stable_sort(dots.begin(), dots.end(),
                   [&](size_t a, size_t b) { return position[a] < position[b]; });
  std::vector<Indices> parts;
  for (size_t n = 0; n < dots.size(); ++n) {
    if (n == 0 || position[dots[n]] - position[dots[n - 1]] >= Gap) {
      parts.emplace_back();
    }
    parts.back().push_back(dots[n]);
  }
  return parts;
}

DotBox BoxOf(const Indices& dots, const std::vector<double>& x, const std::vector<double>& y) {
  DotBox box{x[dots[0]], x[dots[0]], y[dots[0]], y[dots[0]]};
  for (const size_t l : dots) {
    box.minX = std::min(box.minX, x[l]);
    box.maxX = std::max(box.maxX, x[l]);
    box.minY = std::min(box.minY, y[l]);
    box.maxY = std::max(box.maxY, y[l]);
  }
  return box;
}

template <typename T>
std::vector<T> Picked(const std::vector<T>& values, const Indices& order) {
  std::vector<T> picked;
  picked.reserve(order.size());
  for (const size_t l : order) {
    picked.push_back(values[l]);
  }
  return picked;
}

}  // namespace

std::vector<DotGroup> GroupDots(std::vector<double>& x, std::vector<double>& y,
                                std::vector<uint8_t>& colours, const DotBox& box, double width,
                                double height) {
  if (box.maxX - box.minX <= width && box.maxY - box.minY <= height) {
    return {DotGroup{0, x.size(), box}};
  }
  Indices finite;
  for (size_t l = 0; l < x.size(); ++l) {
    if (std::isfinite(x[l]) && std::isfinite(y[l])) {
      finite.push_back(l);
    }
  }
  std::vector<DotGroup> groups;
  Indices order;
  for (const Indices& band : SplitAtGaps(finite, x)) {
    for (Indices group : SplitAtGaps(band, y)) {
      std::sort(group.begin(), group.end());
      groups.push_back(DotGroup{order.size(), order.size() + group.size(), BoxOf(group, x, y)});
      order.insert(order.end(), group.begin(), group.end());
    }
  }
  x = Picked(x, order);
  y = Picked(y, order);
  colours = Picked(colours, order);
  return groups;
}
