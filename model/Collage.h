#pragma once
// The saved state of a collage inside a draft of type 2 (the free collage,
// isFreeCollage YES) or 3 (grid layouts, isFreeCollage NO): its cells, ratio,
// background, layers, grid layout, music and colour filter. Doubles are
// archived as 32-bit floats.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ArchiveForms.h"
#include "model/Photo.h"
#include "model/Sticker.h"
#include "model/Text.h"
#include "platform/foundation/ArchiveValue.h"
#include "platform/graphics/Color.h"

namespace velta {

class Collage : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "Collage";

    std::vector<std::shared_ptr<Photo>> arrayPhotos;
    std::optional<RatioRow> dictRatio;
    uint64_t backgroundType = 0;
    std::optional<graphics::Color> backgroundColor;
    std::optional<std::string> strBackgroundImagePath;
    std::optional<std::string> strPatternImagePath;
    double backgroundIntensity = 0;
    bool isFreeCollage = false;
    std::vector<std::shared_ptr<Sticker>> arraySticker;
    std::vector<std::shared_ptr<Text>> arrayText;
    // Grid layouts: one "x_y_w_h" cell string per cell (320-unit square).
    std::optional<std::vector<std::string>> arrSelectedFrames;
    double layoutWidth = 0;
    double layoutRadius = 0;
    double layoutShadow = 0;
    uint64_t layoutSpacing = 0;  // 0, 1 or 2
    std::optional<std::filesystem::path> audioURL;
    std::optional<foundation::ArchiveMediaItem> audioItem;
    double startTime = 0;
    double musicVolume = 0;
    double videoVolume = 0;  // never set: each clip cell keeps its own volume
    std::optional<std::string> strFilterLUTPath;
    double filterIntensity = 0;
    // The caption line of the free collage: its text (none without one) and
    // the top of its field on the canvas.
    std::optional<std::string> strMemeText;
    double memeY = 0;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
