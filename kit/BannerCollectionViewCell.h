#pragma once
// A card tile of the home-style grids: a background picture, a logo, a
// title, a subtitle, an update count, a selection view over a content
// view and a get button. The owning screen fills what it uses; the card
// has no behaviour of its own.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class BannerCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit BannerCollectionViewCell(foundation::Rect frame = {0, 0, 160, 160});
    const char* className() const override { return "BannerCollectionViewCell"; }

    std::shared_ptr<ui::ImageView> imageVwBg, imageLogo;
    std::shared_ptr<ui::Label> lblTitle, lblSubTitle, lblUpdateCount;
    std::shared_ptr<ui::View> viewSelect, viewContent;
    std::shared_ptr<ui::Button> btnGet;
};

}  // namespace velta
