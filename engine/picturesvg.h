#pragma once
// A picture of the pattern as a vector file (SVG): the paper as a rectangle,
// the grid as lines, each operation's image of the motif defined once and
// placed by reference at every cell, every dot a square of its colour, and
// the symmetry elements as lines and shapes. Read by browsers and vector
// editors; drawn without smoothing, it gives the PNG's pixels.

#include <string>

#include "engine/picture.h"

// False with the host's reason when the file cannot be written; an older file
// of the name is then left as it was.
bool WritePictureSvg(const PictureScene& scene, const std::string& path, std::string& error);
