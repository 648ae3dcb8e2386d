/*
 * Builds a collage movie in two passes over the same cells. combine puts each clip cell's kept
 * range on composition tracks of its own, all starting at zero, and gives each picture its crop
 * and its place in the frame. applyAnimation then works on the plan's video composition: it reads
 * the render size that combine stored there and hangs a layer tree on it. Both passes find a
 * cell's view by its tag and use the same scale k, so each clip's window lies over the region
 * where combine drew that clip.
 */
#include "share/export/VideoCollageComposer.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/graphics/ImageOps.h"
#include "platform/media/Asset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "share/ShareViewController.h"
#include "share/export/VideoCollageGeometry.h"
#include "share/export/VideoLayers.h"
#include "platform/foundation/Device.h"

namespace velta::VideoCollageComposer {

using foundation::Rect;
using media::Time;
using media::TimeRange;

// A canvas without width gives 1 instead of a division by zero. A 1080 pixel render of a 360 point
// canvas gives 3.
double scaleFactor(const VideoCollageExportInput& input) {
    return input.canvas.width > 0 ? input.render.width / input.canvas.width : 1;
}

// Square and wide canvases use the width ratio, and so does one without a usable height. A 300 x
// 400 canvas rendered at 1080 x 1920 gives 1920 / 400 = 4.8 here, while scaleFactor gives 3.6.
double backgroundScale(const VideoCollageExportInput& input) {
    if (input.canvas.width < input.canvas.height && input.canvas.height > 0)
        return input.render.height / input.canvas.height;
    return scaleFactor(input);
}

// Looks only at the direct subviews of viewMain and goes by tag, so their stacking order does not
// matter. Cell 2 is the view with tag 1002.
ui::ViewPtr cellView(const VideoCollageExportInput& input, size_t index) {
    if (!input.viewMain) return nullptr;
    for (const auto& child : input.viewMain->subviews())
        if (child->tag() == kCellTagBase + static_cast<int>(index)) return child;
    return nullptr;
}

std::optional<std::filesystem::path> clipFile(const CollageObject& cell) {
    return cell.filteredURL ? cell.filteredURL : cell.mainURL;
}

namespace {

// The kept range of a clip, limited to its video track ([start, end) of
// the whole track when the stored range is unusable).
TimeRange keptRange(const CollageObject& cell, const media::AssetTrack& video) {
    TimeRange track = video.timeRange();
    if (!cell.videoStartTime.isNumeric() || !cell.videoEndTime.isNumeric() || cell.videoEndTime <= cell.videoStartTime)
        return track;
    // A stored range of 2 to 12 s on a 10 s track becomes 2 to 10 s. A range wholly outside the
    // track leaves nothing in common, and the whole track is used.
    TimeRange kept = TimeRange::fromTimeToTime(cell.videoStartTime, cell.videoEndTime).intersection(track);
    return kept.isEmpty() ? track : kept;
}

}  // namespace

std::optional<VideoCollagePlan> combine(const VideoCollageExportInput& input, std::string* error) {
    const double k = scaleFactor(input);
    VideoCollagePlan plan;
    plan.composition = media::Composition::create();
    plan.audioMix = media::AudioMix::create();
    plan.length = Time::zero();
    std::vector<media::LayerInstructionPtr> layers;
    bool anySound = false;
    for (size_t i = 0; i < input.cells.size(); ++i) {
        const auto& cell = input.cells[i];
        // Photo cells and empty slots are passed over, but i still counts them, because the view
        // tags follow the position in the full cell list.
        if (!cell || cell->type != CollageObject::kVideo) continue;
        auto view = cellView(input, i);
        auto file = clipFile(*cell);
        if (!view || !file) {
            *error = "Cell " + std::to_string(i) + " has no view or no clip";
            return std::nullopt;
        }
        auto asset = media::Asset::open(file->string(), error);
        if (!asset) return std::nullopt;
        auto video = asset->tracksWithMediaType(media::MediaType::Video);
        if (video.empty()) {
            *error = "The clip of cell " + std::to_string(i) + " has no picture";
            return std::nullopt;
        }
        TimeRange kept = keptRange(*cell, *video.front());
        plan.length = Time::max(plan.length, kept.duration);

        // Clips play at the same time, so each needs its own track. The sound below is cut with
        // the same kept range and also starts at zero, which keeps it in step with the picture.
        auto track = plan.composition->addMutableTrack(media::MediaType::Video);
        if (!track->insertTimeRange(kept, *video.front(), Time::zero(), error)) return std::nullopt;
        auto audio = asset->tracksWithMediaType(media::MediaType::Audio);
        if (!audio.empty()) {
            auto sound = plan.composition->addMutableTrack(media::MediaType::Audio);
            if (!sound->insertTimeRange(kept, *audio.front(), Time::zero(), error)) return std::nullopt;
            // The volume is tied to the composition's audio track through its ID, so one entry is
            // needed per track. A stored volume of 1.4 plays as 1.
            auto volume = media::AudioMixInputParameters::create(sound->trackID);
            volume->setVolume(std::clamp(cell->videoVolume, 0.0, 1.0), Time::zero());
            plan.audioMix->inputParameters.push_back(volume);
            anySound = true;
        }

        Rect crop = VideoCollageGeometry::cropRect(*view);
        double s = VideoCollageGeometry::scale(*view, crop, k);
        auto origin = VideoCollageGeometry::scaledRect(*view, k).origin;
        auto layer = media::VideoCompositionLayerInstruction::create(track->trackID);
        // The crop is given in the track's stored pixels, while placement takes the upright crop
        // and applies the track's turn itself. Swapping the two would misplace clips recorded
        // turned.
        layer->setCropRectangle(VideoCollageGeometry::rectWithVideo(*video.front(), crop), Time::zero());
        layer->setTransform(VideoCollageGeometry::placement(*video.front(), crop, s, origin), Time::zero());
        layers.push_back(layer);
    }
    // A collage of photos alone ends here with an error, since nothing in it gives the movie a
    // length.
    if (layers.empty() || plan.length <= Time::zero()) {
        *error = "The collage holds no clip to play";
        return std::nullopt;
    }
    // Clips without sound still make a movie with a sound track: silence
    // over its whole length, as every other movie the app writes has.
    if (!anySound)
        plan.composition->addMutableTrack(media::MediaType::Audio)->insertEmptyTimeRange(TimeRange(Time::zero(), plan.length));
    auto instruction = media::VideoCompositionInstruction::create(TimeRange(Time::zero(), plan.length));
    instruction->backgroundColor = graphics::Color::rgba(0.5, 0, 0.5);  // purple
    instruction->layerInstructions = std::move(layers);
    plan.videoComposition = media::VideoComposition::create();
    plan.videoComposition->frameDuration = Time(1, 30);
    plan.videoComposition->renderSize = input.render;
    plan.videoComposition->instructions.push_back(instruction);
    return plan;
}

namespace {

// The photo a photo cell shows, cut to what its scroll view shows.
graphics::ImagePtr photoOf(const ui::View& cell) {
    // Walks from the cell to its first subview and on to that view's first subview, which must be
    // an image view. When a step fails the result is null and the cell's layer gets no picture.
    if (cell.subviews().empty()) return nullptr;
    const auto& scroll = cell.subviews().front();
    if (scroll->subviews().empty()) return nullptr;
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(scroll->subviews().front());
    if (!imageView || !imageView->image()) return nullptr;
    Rect crop = VideoCollageGeometry::cropRect(cell);
    if (!(crop.width() > 0 && crop.height() > 0)) return imageView->image();
    return graphics::ImageOps::crop(*imageView->image(), crop);
}

}  // namespace

void applyAnimation(media::VideoComposition& composition, const VideoCollageExportInput& input,
                    const std::vector<media::LayerPtr>& overlays) {
    const double k = scaleFactor(input), bgScale = backgroundScale(input);
    const auto render = composition.renderSize;
    auto parent = media::Layer::create();
    parent->geometryFlipped = true;
    parent->setFrame({{0, 0}, render});

    auto background = media::Layer::create();
    // The picture is drawn in points at the render size divided by the background scale: 1080 x
    // 1920 at 4.8 gives 225 x 400. The layer's frame then spreads it over the full render, so
    // pattern tiles grow by that scale.
    background->contents =
        VideoLayers::canvasPicture({input.background, input.backgroundPattern},
                                   {render.width / bgScale, render.height / bgScale}, foundation::Device::current().scale);
    background->setFrame({{0, 0}, render});
    background->masksToBounds = true;
    parent->addSublayer(background);

    std::vector<media::LayerPtr> windows;
    for (size_t i = 0; i < input.cells.size(); ++i) {
        const auto& cell = input.cells[i];
        auto view = cellView(input, i);
        if (!cell || !view) continue;
        Rect r = VideoCollageGeometry::scaledRect(*view, k);
        // The shadow needs a layer of its own. The content layer masks to its bounds for the
        // rounded corners, and that mask would cut off a shadow drawn outside them.
        auto backing = media::Layer::create();
        backing->setFrame(r);
        backing->backgroundColor = input.background;
        backing->cornerRadius = input.cornerRadius * k;
        backing->shadowColor = graphics::Color::black();
        backing->shadowOffset = {0, 0};
        backing->shadowRadius = input.shadowRadius * k;
        backing->shadowOpacity = 1;
        parent->addSublayer(backing);

        auto content = media::Layer::create();
        content->setFrame(r);
        content->cornerRadius = input.cornerRadius * k;
        content->masksToBounds = true;
        if (cell->type == CollageObject::kVideo) {
            // Each window receives the whole composed frame, so contentsRect must narrow it to
            // this cell's region. Only clip cells join the windows; photo cells carry their own
            // picture.
            content->contentsRect = VideoCollageGeometry::windowContentsRect(r, render);
            windows.push_back(content);
        } else {
            content->contents = photoOf(*view);
        }
        parent->addSublayer(content);
    }
    for (const auto& overlay : overlays) parent->addSublayer(overlay);
    composition.animationTool = media::AnimationTool::postProcessing(windows, parent);
}

}  // namespace velta::VideoCollageComposer
