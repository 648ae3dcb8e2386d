#pragma once
// One item of the video editor's manage list: a clip's thumbnail with its
// length, and over it, while the clip is selected, its four buttons (trim,
// crop, speed, delete); the "Add Clip" item uses the same cell with a
// picture and a title. Each button carries the clip index as its tag.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class ManageCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit ManageCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "ManageCollectionViewCell"; }

    std::shared_ptr<ui::ImageView> imageVw;
    std::shared_ptr<ui::View> viewImageSuper;  // the overlay with the buttons
    std::shared_ptr<ui::Label> lblTitle;
    ui::ButtonPtr btnTrim, btnCrop, btnSpeed, btnDelete;
};

}  // namespace velta
