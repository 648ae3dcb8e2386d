#pragma once
// How every editor saves its text layers into a draft and rebuilds them:
// one `Text` record per layer, in the order of the editor's layers.
//
// A record holds the layer's text, style, line spacing, frame, bounds,
// centre, transform, meme flag and view tag, in the coordinates of the
// canvas at the time of saving. Rebuilding makes the layer for the record's
// frame, styles it, adds it to the canvas and then sets the saved bounds,
// centre and transform (so the saved size wins over the re-fitting the
// style setters do), and hides its handles. The caller then orders its
// front views and appends the layer to its list.

#include <memory>
#include <vector>

#include "kit/FeaturedLabel.h"
#include "kit/FeaturedLabelDelegate.h"
#include "model/Text.h"
#include "platform/ui/View.h"

namespace velta {

class TextLayerDrafts {
public:
    static std::shared_ptr<Text> textFromLabel(const FeaturedLabel& label);
    static std::vector<std::shared_ptr<Text>> textsFromLabels(const std::vector<FeaturedLabelPtr>& labels);

    // The layer of `record` on `canvas`. The accessory bar is left out on a
    // tablet. Absent colours and fonts keep the new layer's defaults.
    static FeaturedLabelPtr labelFromText(const Text& record, ui::View& canvas,
                                          std::weak_ptr<FeaturedLabelDelegate> delegate,
                                          ui::ViewPtr accessoryToolBar);
};

}  // namespace velta
