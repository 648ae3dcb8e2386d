#pragma once
// The movie of a video collage: every clip cell plays at once from 0, each
// cropped to what its cell shows and placed in its cell's region of the
// frame; a layer tree then gives each cell its backing (background colour,
// rounded corners, shadow), shows the clip cells' regions of the composed
// frame through rounded windows and draws the photo cells as stills. The
// movie lasts as long as the longest kept clip; a clip that has ended
// leaves its window purple. Each clip's sound plays at the cell's volume;
// when no clip has sound the movie carries silence.
//
// Geometry (share/export/VideoCollageGeometry): k = render width / canvas
// width scales the cells' rectangles, corner radius and shadow radius; the
// background picture covers the canvas at the background scale (render
// height / canvas height for a canvas taller than wide, else k).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/CollageObject.h"
#include "platform/graphics/Color.h"
#include "platform/media/AudioMix.h"
#include "platform/media/Composition.h"
#include "platform/media/VideoComposition.h"
#include "platform/ui/View.h"

namespace velta {

struct VideoCollageExportInput {
    std::vector<std::shared_ptr<CollageObject>> cells;  // layout order; cell i is viewMain's tag 1000 + i
    ui::ViewPtr viewMain;
    foundation::Size canvas;  // points
    foundation::Size render;  // pixels
    graphics::Color background = graphics::Color::whiteColor();
    graphics::ImagePtr backgroundPattern;  // tiled over the canvas instead of the colour when set
    double cornerRadius = 0, shadowRadius = 0;  // canvas points
};

struct VideoCollagePlan {
    media::CompositionPtr composition;
    media::VideoCompositionPtr videoComposition;
    media::AudioMixPtr audioMix;
    media::Time length;  // the longest kept clip
};

namespace VideoCollageComposer {

constexpr int kCellTagBase = 1000;

double scaleFactor(const VideoCollageExportInput& input);
double backgroundScale(const VideoCollageExportInput& input);
// The canvas view of cell i (nullptr when missing).
ui::ViewPtr cellView(const VideoCollageExportInput& input, size_t index);
// The file a clip cell plays: its filtered copy when there is one.
std::optional<std::filesystem::path> clipFile(const CollageObject& cell);

// The composition of the clip cells (`combileAllVideo`); nothing with a
// reason when no clip can be read or a cell's view is missing.
std::optional<VideoCollagePlan> combine(const VideoCollageExportInput& input, std::string* error);
// The cells' layer tree on the composition (`applyAnimationToVideoComposition`);
// `overlays` go on top, in order.
void applyAnimation(media::VideoComposition& composition, const VideoCollageExportInput& input,
                    const std::vector<media::LayerPtr>& overlays);

}  // namespace VideoCollageComposer

}  // namespace velta
