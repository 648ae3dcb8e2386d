#pragma once
// A slide ("cell"): a zooming scroll view `sv` whose first subview is the
// picture view `img`, and a watermark button. The photo album screen uses
// it for its pages and its thumbnails.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

namespace velta {

class SlideCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "cell";

    explicit SlideCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "SlideCollectionViewCell"; }

    std::shared_ptr<ui::ScrollView> sv;
    std::shared_ptr<ui::ImageView> img;
    std::shared_ptr<ui::Button> btnWatermark;
};

}  // namespace velta
