#pragma once
// The saved state of the video editor inside a draft of type 1: the clips
// and the transitions between them, ratio, background, colour filter and
// adjustments, meme caption, layers and the added music with its volumes.
// Doubles are archived as 32-bit floats.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ArchiveForms.h"
#include "model/Sticker.h"
#include "model/Text.h"
#include "model/VideoObject.h"
#include "platform/foundation/ArchiveValue.h"
#include "platform/graphics/Color.h"

namespace velta {

class VideoEditor : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "VideoEditor";

    std::vector<std::shared_ptr<VideoObject>> arrayVideos;
    std::vector<int64_t> arrayTransitions;  // one type (0 to 11) per gap between clips
    double transitionDuration = 0;
    std::optional<RatioRow> dictRatio;
    uint64_t backgroundType = 0;  // 0 colour, 1 pattern, 2 the clip blurred
    std::optional<graphics::Color> backgroundColor;
    std::optional<std::string> strBackgroundImagePath;
    std::optional<std::string> strPatternImagePath;
    double backgroundIntensity = 0;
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
    std::optional<std::string> strFilterLUTPath;
    double filterIntensity = 0;
    std::optional<std::string> strMemeText;
    double memeY = 0;
    std::vector<std::shared_ptr<Sticker>> arraySticker;
    std::vector<std::shared_ptr<Text>> arrayText;
    // The music; the other three are written only when audioURL is set.
    std::optional<std::filesystem::path> audioURL;
    std::optional<foundation::ArchiveMediaItem> audioItem;
    double startTime = 0;
    double musicVolume = 0;
    double videoVolume = 0;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
