#pragma once
// A colour-filter pack: <name>/<name>.png (the pack's tab picture),
// THUMB/<n>.JPG (the sample scene through look n) and LUT/<n>.png (look n's
// lookup table), n counting from 1.

#include <string>
#include <vector>

#include "resources/packs/ColorLook.h"
#include "resources/packs/PackArchive.h"

namespace packs {

class FilterPackBuilder {
public:
    static constexpr int kThumbSide = 150;
    static constexpr int kIconWidth = 270, kIconHeight = 150;

    static PackArchive build(const std::string& name, const std::vector<ColorLook>& looks);
};

}  // namespace packs
