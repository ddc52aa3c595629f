#pragma once
// The picture with what was found drawn over it: the picture faded towards
// white, the cells of the identified group's lattice in thin lines, and its
// symmetry elements in the program's own symbols (mirror lines solid, glide
// lines dashed, rotation centres as lens, triangle, square or hexagon),
// placed where the picture has them.

#include <string>

#include "recognition/identify.h"

// Writes the PNG the careful way; false with a one-line reason. The group's
// elements come from its entry in the group database (a host path).
bool WriteIdentificationOverlay(const RgbPicture& picture, const Identification& identification,
                                const std::string& database, const std::string& path,
                                std::string& error);
