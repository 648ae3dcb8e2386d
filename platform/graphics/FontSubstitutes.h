#pragma once
// The one table of font names the app uses but cannot ship, each mapped to a
// freely licensed face from Debian's font packages (scripts/deps/fonts.txt).
// The registry answers lookups and presence tests for these names with the
// substitute face, unless a real font of that PostScript name is installed or
// registered, which always wins.

#include <span>
#include <string_view>

namespace graphics {

struct FontSubstitute {
    std::string_view name;         // the name the app asks for
    std::string_view postScriptName;  // the PostScript name of the face that stands in
    std::string_view package;      // the Debian package that installs it
};

std::span<const FontSubstitute> fontSubstitutes();

}  // namespace graphics
