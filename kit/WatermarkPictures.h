#pragma once
// The pictures of the editors' watermark panels: the sixteen rows (none,
// three made from the user's name, twelve ready-made pictures), the three
// name pictures stored in the user defaults, and the tint that paints a
// watermark white or black.
//
// The user's name lives under "CustomWatermarkText" and its three pictures
// (PNG) under "CustomWatermark", "CustomWatermark2" and "CustomWatermark3",
// shared by every editor that offers these watermarks. Row 1 is the name
// alone, row 2 the name over the album name "RIDUD UVUDAR", row 3 the name,
// a bar and the album name.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace velta {

class WatermarkPictures {
public:
    static constexpr const char* kTextKey = "CustomWatermarkText";
    static constexpr const char* kBrand = "RIDUD UVUDAR";

    // The rows' "imageBackground" names, row 0 first.
    static const std::vector<std::string>& rowNames();
    static bool isCustomRow(size_t row) { return row >= 1 && row <= 3; }
    // The defaults key of a custom row's picture; nullptr for other rows.
    static const char* customKey(size_t row);
    // The text a custom row makes of `name`.
    static std::string customText(size_t row, const std::string& name);

    // A custom row's stored picture at the screen's scale; nullptr when none
    // is stored or it cannot be decoded.
    static graphics::ImagePtr storedCustomWatermark(size_t row);
    // Stores `name` and its three pictures (synchronised).
    static void storeCustomWatermarks(const std::string& name);
    static std::optional<std::string> storedName();

    // `text` right-aligned, dark, "SFProDisplay-SemiboldItalic" 12 with the
    // album name in "SFProDisplay-Black" 17 and the first bar in
    // "CircularStd-Book" 18.
    static graphics::ImagePtr generateWatermarkFromText(const std::string& text);
    // `picture` painted in `color` with its own alpha (the system tint
    // leaves it as it is); nullptr without a picture.
    static graphics::ImagePtr imageWithTint(graphics::Color color, const graphics::ImagePtr& picture);
    // The dark ink of the name pictures.
    static graphics::Color ink();
};

}  // namespace velta
