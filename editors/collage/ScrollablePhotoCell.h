#pragma once
// A cell of the collage's grid: one picture inside a zooming scroll view.
// `containerView` (white, the cell's size) holds `scrollView` (clear, no
// insets, zoom 1 to 3), which holds `imageView` (aspect fill), the view
// the pinch zooms. The editor fills it (picture, tags, fit, tap) each time
// the grid asks for it.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace velta {

class ScrollablePhotoCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "WaterfallCell";
    static constexpr double kMinimumZoom = 1;
    static constexpr double kMaximumZoom = 3;

    explicit ScrollablePhotoCell(foundation::Rect frame = {});
    const char* className() const override { return "ScrollablePhotoCell"; }

    // Made on first use.
    const std::shared_ptr<ui::View>& containerView();
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::ImageView> imageView;

    // The picture sized to cover the scroll view (its shape kept), zoom 1,
    // centred.
    void fitPicture();

private:
    class Zooming;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<Zooming> zooming_;
};

}  // namespace velta
