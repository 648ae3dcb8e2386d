/*
 * Lays out a table row with two labels whose frames follow the row's size.
 */
#include "input/AlbumTableViewCell.h"

namespace velta {

AlbumTableViewCell::AlbumTableViewCell(foundation::Rect frame) : TableViewCell(frame) {
    using foundation::Rect;
    using foundation::Size;
    textLabel = std::make_shared<ui::Label>();
    textLabel->setFrameRule([](Size s) { return Rect{16, 8, s.width - 32, s.height / 2 - 4}; });
    textLabel->setTextColor(graphics::Color::whiteColor());
    contentView()->addSubview(textLabel);
    detailTextLabel = std::make_shared<ui::Label>();
    // In a row 60 high this label starts at 30 and is 22 high, which leaves 8 points free below
    // it.
    detailTextLabel->setFrameRule([](Size s) { return Rect{16, s.height / 2, s.width - 32, s.height / 2 - 8}; });
    detailTextLabel->setTextColor(graphics::Color::white(0.8));
    contentView()->addSubview(detailTextLabel);
}

}  // namespace velta
