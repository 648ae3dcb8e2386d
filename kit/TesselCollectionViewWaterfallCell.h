#pragma once
// A picture cell for the frame-string grid: `imageView` fills the content
// view (white, aspect fill, clipped), `imageViewOverlay` lies over it
// (white at alpha 0.3, aspect fill, clipped) and `buttonTop`, a 30 x 30
// button showing "ImageSelector", sits in the middle and lets touches
// through. All three follow the cell's size.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

class TesselCollectionViewWaterfallCell : public ui::CollectionViewCell {
public:
    static constexpr double kButtonSide = 30;

    explicit TesselCollectionViewWaterfallCell(foundation::Rect frame = {});
    const char* className() const override { return "TesselCollectionViewWaterfallCell"; }

    // Made on first use.
    const std::shared_ptr<ui::ImageView>& imageView();
    const std::shared_ptr<ui::ImageView>& imageViewOverlay();
    const std::shared_ptr<ui::Button>& buttonTop();

private:
    std::shared_ptr<ui::ImageView> imageView_, imageViewOverlay_;
    std::shared_ptr<ui::Button> buttonTop_;
};

}  // namespace velta
