/*
 * Builds a default composition from an asset's video tracks and looks up the instruction for a
 * time. The size comes from the asset, the frame rate from its first video track.
 */
#include "platform/media/VideoComposition.h"

#include <cmath>

namespace media {

std::shared_ptr<VideoComposition> VideoComposition::withPropertiesOfAsset(const Asset& asset) {
    auto vc = create();
    auto video = asset.tracksWithMediaType(MediaType::Video);
    if (video.empty()) return vc;
    vc->renderSize = asset.presentationSize();
    float fps = video.front()->nominalFrameRate;
    vc->frameDuration = fps > 0 ? Time::makeWithSeconds(1.0 / fps, 600) : Time(1, 30);
    // Near-whole rates get an exact duration: 144 fps is 1/144, which timescale 600 could only
    // round.
    if (fps > 0 && std::fabs(fps - std::round(fps)) < 0.01) vc->frameDuration = Time(1, static_cast<int32_t>(std::lround(fps)));
    auto instruction = VideoCompositionInstruction::create(TimeRange(Time::zero(), asset.duration()));
    for (const auto& track : video) {
        auto layer = VideoCompositionLayerInstruction::create(track->trackID);
        // Upright and moved into the frame.
        foundation::Rect box = track->preferredTransform.apply(foundation::Rect({0, 0}, track->naturalSize));
        // A box spanning x from -1080 to 0 is shifted right by 1080, so its corner lands on the
        // origin.
        layer->setTransform(track->preferredTransform.concat(foundation::AffineTransform::translation(-box.minX(), -box.minY())),
                            Time::zero());
        instruction->layerInstructions.push_back(layer);
    }
    vc->instructions.push_back(instruction);
    return vc;
}

InstructionPtr VideoComposition::instructionAt(const Time& t) const {
    // Ranges exclude their end, so a time where two instructions meet belongs to the later one.
    for (const auto& i : instructions)
        if (i->timeRange.containsTime(t)) return i;
    return nullptr;
}

}  // namespace media
