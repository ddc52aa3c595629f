#pragma once
// A picture of the pattern as a vector file (SVG): the paper as a rectangle,
// the grid as lines, each operation's image of the motif defined once and
// placed by reference at every cell, every dot a square of its colour, and
// the symmetry elements as lines and shapes. Read by browsers and vector
// editors; drawn without smoothing, it gives the PNG's pixels.

#include <cstddef>
#include <string>

#include "engine/picture.h"

// The largest SVG file written: the SVG of a picture that would pass it is
// refused (its PNG has no such limit).
constexpr size_t MaxSvgBytes = size_t{100} << 20;
// The file is written as it is made. False with the host's reason when it
// cannot be written, or when it would pass MaxSvgBytes; an older file of the
// name is then left as it was.
bool WritePictureSvg(const PictureScene& scene, const std::string& path, std::string& error);
