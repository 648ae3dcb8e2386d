/*
 * Sets the look of pack strip cells and finds the pictures for them, keeping no state of its own.
 * picture() and decoded() yield the kind of image showCategory() takes as `thumb`, and itemTitle()
 * makes the text for showItem(). Colours of an item come from showChosen() alone, so an item cell
 * needs both showItem() and showChosen() to be complete.
 */
#include "kit/PackCategoryCells.h"

#include <cctype>

#include "app/AppPictures.h"
#include "kit/PackCategoryStrip.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

namespace fs = std::filesystem;

using graphics::Color;

graphics::ImagePtr PackCategoryCells::picture(const std::string& name) {
    return AppPictures::named(name, foundation::Device::current().scale);
}

graphics::ImagePtr PackCategoryCells::decoded(const std::optional<fs::path>& file) {
    // No path, a missing file, a folder and a failed decode all end in nullptr. The error_code
    // overload keeps a failing file check from throwing.
    if (!file) return nullptr;
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) return nullptr;
    auto result = graphics::ImageCodec::decodeFile(*file);
    return result ? result.image : nullptr;
}

void PackCategoryCells::showCategory(FilterCollectionViewCell& cell, const StickerClass& pack, bool shown,
                                  const graphics::ImagePtr& thumb) {
    std::string name = pack.strName.value_or("");
    cell.setCornerRadius(5);
    cell.setClipsToBounds(true);
    // The width is set in both cases, so a cell that was framed before loses its frame.
    cell.setBorderWidth(shown ? 4 : 0);
    cell.setBorderColor(Color::whiteColor());
    cell.lblTitle->setText(name);
    cell.lblTitle->setFont(graphics::Font("CircularStd-Bold", 10));
    cell.viewImageSelected->setHidden(true);
    // The remote address is worked out only without a local picture; an empty one leads to the
    // default picture.
    std::string remote = thumb ? "" : PackCategoryStrip::remoteThumbnailAddress(pack);
    // An earlier load is stopped before the new picture is set, or its image could still arrive
    // over this one.
    cell.imageVw->cancelImageLoad();
    if (remote.empty()) cell.imageVw->setImage(thumb ? thumb : picture("defaultFilterThumb"));
    else cell.imageVw->setImageWithURL(remote, picture("defaultFilterThumb"));
    cell.setAccessibilityLabel(name);
}

std::string PackCategoryCells::itemTitle(const std::string& pack, size_t row) {
    if (pack.empty()) return std::to_string(row);
    // "retro" with row 12 gives "R12". The cast matters because toupper() is undefined for
    // negative char values.
    return std::string(1, char(std::toupper(static_cast<unsigned char>(pack[0])))) + std::to_string(row);
}

void PackCategoryCells::showItem(FilterCollectionViewCell& cell, const std::string& title) {
    cell.setCornerRadius(5);
    cell.setClipsToBounds(true);
    cell.lblTitle->setText(title);
    cell.lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
}

// Sets background and title colour together, so the text stays readable, and can be called again
// by itself when the choice changes.
void PackCategoryCells::showChosen(FilterCollectionViewCell& cell, bool chosen) {
    cell.setBackgroundColor(chosen ? Color::black() : Color::whiteColor());
    cell.lblTitle->setTextColor(chosen ? Color::whiteColor() : Color::black());
}

}  // namespace velta
