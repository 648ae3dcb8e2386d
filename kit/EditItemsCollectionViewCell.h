#pragma once
// One tool of an editor's tool bar: the icon on a view behind it, the
// "new" badge (hidden until a screen shows it), the title and the
// subtitle.

#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class EditItemsCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kTitleHeight = 16;
    static constexpr double kSubtitleHeight = 12;
    static constexpr double kBadgeSide = 8;

    explicit EditItemsCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "EditItemsCollectionViewCell"; }

    // The square behind the icon: centred at the top, above both titles.
    static foundation::Rect iconBackRect(foundation::Size size);

    // Shows one tool: its title in "CircularStd-Book" 12 and the named app
    // picture as its icon, both white; the subtitle and the badge hidden;
    // the title as the cell's accessibility label.
    void showTool(const std::string& title, const std::string& iconName);
    // The icon on a clear circle with a 2-point ring of `ring`.
    void ringIcon(graphics::Color ring);

    // Outlets.
    std::shared_ptr<ui::ImageView> imageVw;
    std::shared_ptr<ui::ImageView> dotNew;
    std::shared_ptr<ui::View> viewImageSuper;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblSubTile;
};

}  // namespace velta
