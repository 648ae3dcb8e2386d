#pragma once
// The selfie camera's live filter chain and its still twin.
//
//   camera -> preview scale -> focus blur -> vignette -> sharpen
//          -> [beauty] -> [lookup] -> view
//
// The live chain runs at a preview size (frames scaled to fit kPreviewSide
// on their long side, aspect kept) so the window stays interactive; a
// capture runs the same stages, made afresh with the same settings, over
// the full-size frame.
//
// Vignette steps (black, alpha 0.5, centred): 0 start = end = 1.1 (off),
// 1 0.5 / 0.7, 2 0.45 / 0.65, 3 0.4 / 0.6; next step wraps 3 -> 0.
// Focus steps (sharp circle radius; centre, edge 0.09375 and 5-pixel blur
// as the blur's defaults): 0 1.0 (off), 1 0.53125, 2 0.46875, 3 0.375.
// Step 0 of each leaves every pixel as it is (the circle or the vignette's
// start lies outside the picture), so the chain runs those stages neutral
// there. Sharpen 0.4.
//
// Beauty: the chain takes its beauty stage from the beauty stage maker,
// by default makeBeautyStage (the skin-smoothing filter at the settings'
// intensity); with an empty maker the chain has no beauty stage.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/Output.h"
#include "platform/imaging/PictureSource.h"

namespace velta {

struct SelfieChainSettings {
    long vignetteStep = 0;  // 0..3
    long focusStep = 0;     // 0..3
    double beautyIntensity = 0.5;
    graphics::ImagePtr lookupImage;  // none: no lookup stage
    double lookupIntensity = 0.75;
};

struct VignetteStep {
    double start, end;
    long next;
};

class SelfieFilterChain {
public:
    static constexpr int kPreviewSide = 640;
    static constexpr double kSharpness = 0.4;
    static constexpr double kVignetteAlpha = 0.5;

    static VignetteStep vignetteStep(long step);
    static double focusRadius(long step);  // sharp-circle radius of a step
    static long nextFocusStep(long step) { return (std::clamp(step, 0L, 3L) + 1) % 4; }

    // One stage of the chain: where frames go in and where they come out
    // (the same object for a filter; the initial and terminal side of a
    // filter group).
    struct Link {
        std::shared_ptr<imaging::Input> input;
        std::shared_ptr<imaging::Output> output;
    };
    // A beauty stage (a filter or a group such as a skin-smoothing group)
    // and how to change its intensity (0..1).
    struct BeautyStage {
        Link link;
        std::function<void(double intensity)> changeIntensityTo;
    };
    static BeautyStage makeBeautyStage(double intensity);
    using BeautyStageMaker = std::function<BeautyStage(double intensity)>;
    static void setBeautyStageMaker(BeautyStageMaker maker);
    static bool hasBeautyStage();

    // One set of stages for `settings`, in chain order, connected to each
    // other; the lookup's table is already fed.
    struct Stages {
        std::vector<Link> links;
        BeautyStage beauty;
        std::shared_ptr<imaging::Filter> lookup;
        std::shared_ptr<imaging::PictureSource> lookupSource;
        const std::shared_ptr<imaging::Input>& first() const { return links.front().input; }
        const std::shared_ptr<imaging::Output>& last() const { return links.back().output; }
    };
    static Stages makeStages(const SelfieChainSettings& settings);

    // The live chain from `source` to `view` (previous links from the
    // source are removed first).
    void connect(const std::shared_ptr<imaging::Output>& source, const std::shared_ptr<imaging::Input>& view,
                 const SelfieChainSettings& settings);
    void disconnect();
    // Live changes without a rebuild.
    void setLookupIntensity(double value);
    void setBeautyIntensity(double value);
    const SelfieChainSettings& settings() const { return settings_; }
    const Stages& stages() const { return stages_; }
    const std::shared_ptr<imaging::Filter>& previewScale() const { return scale_; }

    // The full-size picture through a fresh set of stages with the current
    // settings; nullptr without a picture.
    graphics::ImagePtr filterFullSize(const graphics::ImagePtr& frame) const;

private:
    SelfieChainSettings settings_;
    std::shared_ptr<imaging::Output> source_;
    std::shared_ptr<imaging::Filter> scale_;
    Stages stages_;
};

}  // namespace velta
