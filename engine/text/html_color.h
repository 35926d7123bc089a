#pragma once

#include <string_view>

#include "engine/math/color.h"

namespace engine {

// Reads an HTML colour: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" in hexadecimal digits of either case
// (alpha 1 when left out), or one of the names red, cyan, blue, darkblue, lightblue, purple, yellow,
// lime, fuchsia, white, silver, grey, black, orange, brown, maroon, green, olive, navy, teal, aqua,
// magenta (in any case, with their usual web values). On failure returns false and leaves color as it was.
bool parseHtmlColor(std::string_view text, Color& color);

}  // namespace engine
