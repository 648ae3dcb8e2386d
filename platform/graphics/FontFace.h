#pragma once
// A real font face as fontconfig knows it: what a font name resolved to.

#include <string>

namespace graphics {

struct FontFace {
    std::string postScriptName;
    std::string family;
    std::string style;
    std::string file;
    int index = 0;  // face index inside a collection file
    bool operator==(const FontFace&) const = default;
};

}  // namespace graphics
