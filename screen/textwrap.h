#pragma once
// Text cut into lines of a width, as the group information view shows it: at
// a comma or a blank outside brackets where it can, so that a point such as
// "(1/2, 1/4)" stays whole.

#include <string>
#include <vector>

// At most count lines of at most width characters from the front of the
// text, appended to lines; gives what is left of the text.
std::string WrapFront(std::string text, size_t width, size_t count,
                      std::vector<std::string>& lines);
// All of the text in lines of at most width characters (one empty line for
// no text).
std::vector<std::string> Wrapped(const std::string& text, size_t width);
