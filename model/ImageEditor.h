#pragma once
// The saved state of the photo editor inside a draft of type 0: the picture
// files in the draft's folder, the photo's placement, ratio, background,
// colour filter, overlay, frame, adjustments, meme caption and layers.
// Doubles are archived as 32-bit floats.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ArchiveForms.h"
#include "model/Sticker.h"
#include "model/Text.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"

namespace velta {

class ImageEditor : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "ImageEditor";

    std::optional<std::string> strImagePath;     // "mainImage.jpg"
    std::optional<std::string> strSubImagePath;  // "subImage.jpg"
    foundation::Rect imageBound;
    foundation::Point imageCenter;
    foundation::AffineTransform imageTransform{0, 0, 0, 0, 0, 0};
    std::optional<RatioRow> dictRatio;
    uint64_t backgroundType = 0;  // 0 colour, 1 pattern, 2 blurred picture, 3 polka dots
    std::optional<graphics::Color> backgroundColor;
    std::optional<std::string> strBackgroundImagePath;
    std::optional<std::string> strPatternImagePath;
    double backgroundIntensity = 0;
    bool isShadow = false;
    double valueSaturation = 0;
    double valueExposure = 0;
    double valueSepia = 0;
    double valueWarmth = 0;
    double valueSelectiveBlur = 0;
    double valueTint = 0;
    double valueVigneta = 0;
    double valueContrast = 0;
    double valueBrightness = 0;
    double valueSharpen = 0;
    double valueHighlights = 0;
    double valueShadow = 0;
    double valueGrain = 0;
    std::optional<std::string> strFilterLUTPath;  // absent: no colour filter
    double filterIntensity = 0;
    std::optional<std::string> strOverlayPath;
    uint64_t overlayType = 0;
    uint64_t strFrameIndex = 0;  // an index despite its name
    std::optional<std::string> strMemeText;
    double memeY = 0;
    std::vector<std::shared_ptr<Sticker>> arraySticker;
    std::vector<std::shared_ptr<Text>> arrayText;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
