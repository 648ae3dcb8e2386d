#pragma once
// A font pack: the font files themselves, directly in <name>/, copied from
// the freely licensed fonts Debian's font packages install
// (scripts/deps/fonts.txt). Fonts are found by PostScript name.

#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "resources/packs/PackArchive.h"

namespace packs {

class FontPackBuilder {
public:
    // Throws std::runtime_error when a font is not installed.
    static PackArchive build(const std::string& name, const std::vector<std::string>& postScriptNames);
    // A picture of a line of sample text in each font, width x height.
    static graphics::ImagePtr sample(const std::vector<std::string>& postScriptNames, int width, int height);
};

}  // namespace packs
