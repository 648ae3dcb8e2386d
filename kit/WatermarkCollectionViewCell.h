#pragma once
// A grid or tab cell: a content view over a background picture, a logo,
// title and subtitle, an update counter, a tab title, the selection mark
// (hidden until a screen shows it) and a "get" button. Screens use the
// outlets they need and hide the rest.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class WatermarkCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kLineHeight = 16;
    static constexpr double kSelectHeight = 2;

    explicit WatermarkCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "WatermarkCollectionViewCell"; }

    // Outlets.
    std::shared_ptr<ui::ImageView> imageVwBg;
    std::shared_ptr<ui::ImageView> imageLogo;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblSubTitle;
    std::shared_ptr<ui::Label> lblUpdateCount;
    std::shared_ptr<ui::Label> tabTitle;
    std::shared_ptr<ui::View> viewSelect;
    std::shared_ptr<ui::View> viewContent;
    std::shared_ptr<ui::Button> btnGet;
};

}  // namespace velta
