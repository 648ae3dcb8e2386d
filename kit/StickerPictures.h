#pragma once
// Picture helpers of the sticker picker: decoding a sticker file (an
// animated one keeps its frames; a one-colour sticker becomes a template
// drawn in the tint), telling web addresses from local paths, and the
// store's small thumbnail address of a pack preview.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/graphics/Image.h"

namespace velta {

// The picture in `file`, or nullptr when it cannot be read. Only local
// files are read here: a path is never fetched as an address.
graphics::ImagePtr decodeSticker(const std::filesystem::path& file, bool animated, bool oneColour, double scale);

// True for an http or https address (scheme in any case); local paths,
// whatever they contain, are not addresses.
bool isWebAddress(std::string_view text);

// A pack preview's small variant: "Full" becomes "Small", "_GIF" goes, and
// "gif" becomes "jpeg" (".../P_Full_GIF.gif" -> ".../P_Small.jpeg").
std::string smallThumbnailAddress(std::string_view fullAddress);

}  // namespace velta
