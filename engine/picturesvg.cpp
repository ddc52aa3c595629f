// The SVG writer. Coordinates are the PNG's pixels: a dot whose position
// rounds to pixel x in the PNG is the square x' .. x' + scale with x' its
// unrounded position, which an unsmoothed drawing fills from pixel x on, as
// the PNG's block. Lines and symbols lie where the PNG's lie, through the
// middle of their pixels.
#include "engine/picturesvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/carefulfile.h"
#include "platform/palette.h"

namespace {

constexpr int GridColour = 9;

// The file's text as it is made, handed to the careful file's temporary a
// megabyte at a time, its bytes counted against the limit.
class SvgText {
 public:
  explicit SvgText(CarefulFile& file) : file_(file) {}
  SvgText& operator+=(const std::string& text) {
    if (failed_) {
      return *this;
    }
    pending_ += text;
    if (pending_.size() >= ChunkBytes) {
      Flush();
    }
    return *this;
  }
  // False when a write failed or the text passed the limit; the rest is not written.
  bool Flush() {
    if (failed_) {
      return false;
    }
    written_ += pending_.size();
    tooLarge_ = written_ > MaxSvgBytes;
    failed_ = tooLarge_ || !WriteAllBytes(file_.fd, pending_.data(), pending_.size(), hostError_);
    pending_.clear();
    return !failed_;
  }
  // Once failed, nothing more is taken: the rest need not be made.
  bool Failed() const { return failed_; }
  bool TooLarge() const { return tooLarge_; }
  int HostError() const { return hostError_; }

 private:
  static constexpr size_t ChunkBytes = size_t{1} << 20;
  CarefulFile& file_;
  std::string pending_;
  size_t written_ = 0;
  bool failed_ = false;
  bool tooLarge_ = false;
  int hostError_ = 0;
};

// A number as short as it can be written to a thousandth of a pixel.
std::string Number(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s = text;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') {
    s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

std::string Colour(int colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(PresentedRgb(colour & 15)));
  return text;
}

// Each operation's image of the motif, one path for each run of dots of one
// colour, in the dots' order: later dots cover earlier ones as in the PNG.
void AddOperationImages(const PictureScene& scene, SvgText& svg) {
  const std::string side = std::to_string(scene.scale);
  const std::string square = "h" + side + "v" + side + "h-" + side + "z";
  svg += "<defs>\n";
  for (size_t k = 0; k < scene.ops.size(); ++k) {
    const PictureOp& op = scene.ops[k];
    svg += "<g id=\"k" + std::to_string(k + 1) + "\">";
    for (size_t l = 0; l < scene.colours.size(); ++l) {
      if (l == 0 || scene.colours[l] != scene.colours[l - 1]) {
        svg += (l == 0 ? "" : "\"/>") + std::string("<path fill=\"") + Colour(scene.colours[l]) +
               "\" d=\"";
      }
      svg += "M" + Number(op.x[l]) + " " + Number(op.y[l]) + square;
    }
    svg += scene.colours.empty() ? "</g>\n" : "\"/></g>\n";
  }
  svg += "</defs>\n";
}

void AddUses(const PictureScene& scene, SvgText& svg) {
  ForEachCellReaching(scene, 0, scene.height - 1, [&](long i, long j) {
    if (svg.Failed()) {
      return;
    }
    for (size_t k = 0; k < scene.ops.size(); ++k) {
      const CellPosition at = PicturePosition(scene, i, j, scene.ops[k].t);
      if (OperationMeets(scene, scene.ops[k], at, 0, scene.height - 1)) {
        svg += "<use xlink:href=\"#k" + std::to_string(k + 1) + "\" x=\"" + Number(at.x) +
               "\" y=\"" + Number(at.y) + "\"/>\n";
      }
    }
  });
}

// Whether a line of that width between the points may cross the picture.
bool Crosses(const PictureScene& scene, CellPosition from, CellPosition to, double width) {
  return std::max(from.x, to.x) + width >= 0 && std::min(from.x, to.x) - width <= scene.width &&
         std::max(from.y, to.y) + width >= 0 && std::min(from.y, to.y) - width <= scene.height;
}

std::string LineElement(CellPosition from, CellPosition to, double shift) {
  return "<line x1=\"" + Number(from.x + shift) + "\" y1=\"" + Number(from.y + shift) + "\" x2=\"" +
         Number(to.x + shift) + "\" y2=\"" + Number(to.y + shift) + "\"/>\n";
}

// From every cell's corner its edges along both axes, as the PNG's grid.
void AddGrid(const PictureScene& scene, SvgText& svg) {
  svg += "<g stroke=\"" + Colour(scene.paper ^ GridColour) + "\" stroke-width=\"" +
         std::to_string(scene.scale) + "\" stroke-linecap=\"square\">\n";
  const double middle = scene.scale / 2.0;
  ForEachCellReaching(scene, 0, scene.height - 1, [&](long i, long j) {
    if (svg.Failed()) {
      return;
    }
    for (CellPosition end : {PicturePosition(scene, i + 1, j, Vec2{0, 0}),
                             PicturePosition(scene, i, j + 1, Vec2{0, 0})}) {
      CellPosition corner = PicturePosition(scene, i, j, Vec2{0, 0});
      if (ClipToPictureReach(corner, end) && Crosses(scene, corner, end, scene.scale)) {
        svg += LineElement(corner, end, middle);
      }
    }
  });
  svg += "</g>\n";
}

// A centre's symbol of the order, so grown, around (0, 0), in the middle of
// the PNG's block of the centre's pixel.
std::string Symbol(int order, int scale, double grow, int colour) {
  const double middle = scale / 2.0;
  // A hair larger: the PNG takes in the pixels whose middles lie on the edge.
  const std::vector<CellPoint> outline = SymbolOutline(order, grow + 0.01 / scale);
  if (order == 2) {
    return "<ellipse cx=\"" + Number(middle) + "\" cy=\"" + Number(middle) + "\" rx=\"" +
           Number(outline[0].x * scale) + "\" ry=\"" + Number(outline[0].y * scale) + "\" fill=\"" +
           Colour(colour) + "\"/>";
  }
  std::string points;
  for (const CellPoint& corner : outline) {
    points += (points.empty() ? "" : " ") + Number(middle + corner.x * scale) + "," +
              Number(middle + corner.y * scale);
  }
  return "<polygon points=\"" + points + "\" fill=\"" + Colour(colour) + "\"/>";
}

// The ends of a line of the elements as the PNG's thick line covers it, its
// end pixels whole along its major axis; how far that reaches beyond each
// end, along the line; and the width across the line of the PNG's run of
// width pixels across its major axis.
struct StrokeEnds {
  CellPosition from;
  CellPosition to;
  double extend;
  double across;
};

StrokeEnds EndsOf(const ElementSegment& s, int width, int scale) {
  const double dx = s.to.x - s.from.x;
  const double dy = s.to.y - s.from.y;
  const double length = std::hypot(dx, dy);
  const double major = std::max(std::fabs(dx), std::fabs(dy));
  const double extend = length > 0 ? 0.5 / major : 0;  // of the segment, at each end
  // The PNG's line is centred on the middle of its own pixel's block.
  const double shift = scale / 2.0;
  return {{s.from.x - extend * dx + shift, s.from.y - extend * dy + shift},
          {s.to.x + extend * dx + shift, s.to.y + extend * dy + shift},
          extend * length,
          length > 0 ? width * major / length : width};
}

std::string LineOf(const StrokeEnds& ends) {
  return "<line x1=\"" + Number(ends.from.x) + "\" y1=\"" + Number(ends.from.y) + "\" x2=\"" +
         Number(ends.to.x) + "\" y2=\"" + Number(ends.to.y) + "\" stroke-width=\"" +
         Number(ends.across) + "\"";
}

// A glide line in one stroke, its dashes those of the PNG, each reaching as
// far beyond its ends.
std::string GlideElement(const GlideLine& glide, int width, int scale) {
  const StrokeEnds ends = EndsOf(glide.line, width, scale);
  const double dash = glide.period * DashLength / (DashLength + DashGap) + 2 * ends.extend;
  return LineOf(ends) + " stroke-dasharray=\"" + Number(dash) + " " +
         Number(std::max(0.0, glide.period - dash)) + "\" stroke-dashoffset=\"" +
         Number(glide.phase * glide.period) + "\"/>\n";
}

// The elements of the whole picture: the lines in strokes, each order's
// symbol with its ring defined once and placed by reference at its centres.
void AddElements(const PictureScene& scene, SvgText& svg) {
  ElementShapes shapes;
  if (!FindElementShapes(scene.analysis, scene.elementFrame, shapes)) {
    return;
  }
  const int width = ElementLineWidth * scene.scale;
  svg += "<g stroke=\"" + Colour(shapes.colour) + "\">\n";
  for (const GlideLine& glide : shapes.glides) {
    svg += GlideElement(glide, width, scene.scale);
  }
  for (const ElementSegment& mirror : shapes.mirrors) {
    svg += LineOf(EndsOf(mirror, width, scene.scale)) + "/>\n";
  }
  svg += "</g>\n<defs>\n";
  for (const int order : {2, 3, 4, 6}) {
    svg += "<g id=\"c" + std::to_string(order) + "\">" +
           Symbol(order, scene.scale, SymbolRing, scene.paper) +
           Symbol(order, scene.scale, 0, shapes.colour) + "</g>\n";
  }
  svg += "</defs>\n";
  for (const ElementSymbol& centre : shapes.centres) {
    if (svg.Failed()) {
      return;
    }
    svg += "<use xlink:href=\"#c" + std::to_string(centre.order) + "\" x=\"" + Number(centre.at.x) +
           "\" y=\"" + Number(centre.at.y) + "\"/>\n";
  }
}

// The whole file into the text.
void AddPicture(const PictureScene& scene, SvgText& svg) {
  const std::string w = std::to_string(scene.width);
  const std::string h = std::to_string(scene.height);
  // At a resolution the picture has the size a print of its pixels has.
  const auto length = [&scene](int pixels) {
    return scene.dpi == 0 ? std::to_string(pixels) : Number(pixels * 25.4 / scene.dpi) + "mm";
  };
  svg +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "width=\"" +
      length(scene.width) + "\" height=\"" + length(scene.height) + "\" viewBox=\"0 0 " + w + " " +
      h + "\" shape-rendering=\"crispEdges\">\n<rect width=\"" + w + "\" height=\"" + h +
      "\" fill=\"" + Colour(scene.paper) + "\"/>\n";
  if (scene.grid) {
    AddGrid(scene, svg);
  }
  AddOperationImages(scene, svg);
  AddUses(scene, svg);
  if (scene.hasElements) {
    AddElements(scene, svg);
  }
  svg += "</svg>\n";
}

}  // namespace

bool WritePictureSvg(const PictureScene& scene, const std::string& path, std::string& error) {
  CarefulFile file;
  int hostError = 0;
  if (!BeginCarefulFile(path, file, hostError)) {
    error = std::strerror(hostError);
    return false;
  }
  SvgText svg(file);
  AddPicture(scene, svg);
  if (!svg.Flush()) {
    AbandonCarefulFile(file);
    error = svg.TooLarge()
                ? "the SVG of this picture would pass " + std::to_string(MaxSvgBytes >> 20) +
                      " MB (a smaller size or scale, or the PNG, would do)"
                : std::strerror(svg.HostError());
    return false;
  }
  if (!FinishCarefulFile(file, hostError)) {
    error = std::strerror(hostError);
    return false;
  }
  return true;
}
