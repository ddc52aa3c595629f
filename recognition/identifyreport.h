#pragma once
// The answer of the recognition for people and for programs: as lines of
// text (the group's symbol alone on the first line when it is sure, then the
// lattice, every score and the reasoning) and as one JSON object.

#include <string>

#include "recognition/identify.h"

std::string IdentificationText(const Identification& identification);
std::string IdentificationJson(const Identification& identification, const std::string& picture);
