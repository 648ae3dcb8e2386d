#pragma once
// The store's tile cell, reused by many grids ("cellStore", "cell",
// "CELLSTICKER"): a thumbnail over a backdrop picture, a title and a count,
// a get button whose width the grid sets, a "new" badge, a download ring
// and a rounded overlay view. It has no behaviour of its own: each grid
// fills and shows what it uses; everything starts hidden or empty except
// the two pictures and the rounded view.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstant.h"

namespace velta {

class StoreCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit StoreCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "StoreCollectionViewCell"; }

    std::shared_ptr<ui::ImageView> imgViewMain;
    std::shared_ptr<ui::ImageView> imgBackground;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblCount;
    std::shared_ptr<ui::Button> btnGet;
    std::shared_ptr<ui::LayoutConstant> conBtnGetWidth;
    std::shared_ptr<ui::ImageView> tagNew;
    std::shared_ptr<ui::CircularProgressView> circleProgress;
    std::shared_ptr<ui::View> viewBg;

    void prepareForReuse() override;
};

}  // namespace velta
