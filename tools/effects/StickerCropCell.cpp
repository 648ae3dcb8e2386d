/*
 * Builds a round icon cell: the constructor sets what stays fixed for the cell's life, and show()
 * sets whatever depends on the entry, so a reused cell needs show() again.
 */
#include "tools/effects/StickerCropCell.h"

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"

namespace velta {

StickerCropCell::StickerCropCell(foundation::Rect frame) : CollectionViewCell(frame) {
    imgView = std::make_shared<ui::ImageView>(contentView()->bounds());
    imgView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    imgView->setContentMode(ui::ContentMode::Center);
    imgView->setRenderingMode(ui::ImageRenderingMode::Template);
    imgView->setTintColor(graphics::Color::whiteColor());
    imgView->setClipsToBounds(true);
    contentView()->addSubview(imgView);
}

void StickerCropCell::show(const std::string& imageName, bool selected) {
    imgView->setImage(AppPictures::named(imageName, foundation::Device::current().scale));
    imgView->setBorderWidth(2);
    imgView->setBorderColor(selected ? graphics::Color::whiteColor() : graphics::Color::white(0.2));
    // Half the width makes a circle only for a square cell; a later resize needs another show().
    imgView->setCornerRadius(bounds().width() / 2);
    setAccessibilityLabel(imageName);
}

}  // namespace velta
