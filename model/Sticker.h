#pragma once
// The saved form of one sticker layer of a canvas.
//
// `StickerPath` is either a path relative to Documents/STICKER (a pack
// sticker: "<pack>/Main/<file>") or the name of a picture file the saving
// editor wrote into the draft's folder ("Sticker-<number>.jpg").

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace velta {

class Sticker : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "Sticker";

    std::optional<std::string> StickerPath;
    foundation::Rect StickerBound;
    foundation::Rect StickerFrame;
    foundation::Point StickerCenter;
    foundation::AffineTransform StickerTransform{0, 0, 0, 0, 0, 0};
    bool isColor = false;              // NO: drawn in StickerColor
    bool isBackgroundRemoved = false;  // the layer offers the eraser
    double StickerAlpha = 0;
    std::optional<graphics::Color> StickerColor;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;

    // The sticker's picture when a draft is reopened: Documents/STICKER/
    // <StickerPath> first, else Documents/DRAFT/<draftName>/<StickerPath>.
    // Nothing when neither loads (the layer is then left out). Paths that
    // would leave their folder are never read.
    graphics::ImagePtr loadPicture(std::string_view draftName) const;

    // Writes a picture that has no pack path into the draft folder under a
    // new name "Sticker-<number>.jpg" (PNG data, so cut-outs keep their
    // transparency; an animated picture is written as "Sticker-<number>.gif"
    // and stays animated) and returns that name; nothing when the write fails.
    static std::optional<std::string> writePicture(const graphics::Image& picture,
                                                   const std::filesystem::path& draftFolder);
    // The same for a picture file, copied byte for byte (a GIF is named
    // "Sticker-<number>.gif" and stays animated).
    static std::optional<std::string> copyPictureFile(const std::filesystem::path& source,
                                                      const std::filesystem::path& draftFolder);
};

}  // namespace velta
