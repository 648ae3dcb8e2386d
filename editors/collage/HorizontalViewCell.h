#pragma once
// A cell holding one picture: a clear container the size of the cell that
// clips its content, and in it an image view inset by 3 points on every
// side (aspect fill, clipped); both follow the cell's size. The collage
// picker's layout tiles draw each of their cells with it.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

class HorizontalViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kInset = 3;

    explicit HorizontalViewCell(foundation::Rect frame = {});
    const char* className() const override { return "HorizontalViewCell"; }

    // Made on first request.
    const std::shared_ptr<ui::View>& containerView();
    std::shared_ptr<ui::ImageView> imageView;

    void prepareForReuse() override;

private:
    std::shared_ptr<ui::View> containerView_;
};

}  // namespace velta
