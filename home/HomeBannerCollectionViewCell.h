#pragma once
// One page of the home banner carousel ("HomeBannerCollectionViewCell"):
// the banner picture over the whole cell. A cell made with a frame also
// gets `blinkView` from setupBlinkView (a white view at alpha 0); cells
// the carousel makes for itself have none.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class HomeBannerCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "HomeBannerCollectionViewCell";
    // The carousel's own cells: the banner picture only.
    HomeBannerCollectionViewCell();
    // A cell made in code with a frame: the banner and the blink view.
    explicit HomeBannerCollectionViewCell(foundation::Rect frame);
    const char* className() const override { return "HomeBannerCollectionViewCell"; }

    std::shared_ptr<ui::ImageView> imageViewBanner;
    std::shared_ptr<ui::View> blinkView;

    void setupBlinkView();

private:
    void buildBanner();
    std::shared_ptr<ui::Label> lblBanner_;
};

}  // namespace velta
