/*
 * Turns a text layer into a stored favourite and a favourite back into a layer. Adding captures
 * the layer, puts it at the front of a freshly loaded list and writes the whole list back.
 * Removing works on the list the caller holds, so that list is what ends up stored. Applying
 * touches no stored data; it only builds a new layer on the canvas.
 */
#include "kit/TextFavourites.h"

#include "kit/TextLayerStyle.h"

#include <string>

#include "platform/foundation/ArchivedDefaults.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"

namespace velta {

TextFavourites::List TextFavourites::load() {
    return foundation::readArchivedList<TextFavourite>(kDefaultsKey, "The saved text styles").items;
}

bool TextFavourites::store(const List& list) {
    return foundation::storeArchivedDefault(kDefaultsKey, foundation::ArchiveValue::Array(list.begin(), list.end()));
}

TextFavouritePtr TextFavourites::favouriteFromLabel(FeaturedLabel& label) {
    auto f = std::make_shared<TextFavourite>();
    static_cast<TextStyle&>(*f) = textStyleOf(label);
    // The handles must be off while the snapshot is drawn, or they would show in the thumbnail.
    // They are shown again afterwards whatever their state was before.
    label.hideEditingHandles();
    f->thumb = ui::snapshot(label, foundation::Device::current().scale);
    label.showEditingHandles();
    return f;
}

std::optional<TextFavourites::List> TextFavourites::add(FeaturedLabel& label) {
    auto favourite = favouriteFromLabel(label);
    List list = load();
    list.insert(list.begin(), favourite);
    if (!store(list)) return std::nullopt;
    ui::Toast::show(kAddedToast);
    return list;
}

bool TextFavourites::remove(List& list, int64_t index) {
    // With three entries, 0 to 2 pass; -1 and 3 are logged and refused.
    if (index < 0 || static_cast<uint64_t>(index) >= list.size()) {
        foundation::logLine("No saved text style at index " + std::to_string(index) + " to delete");
        return false;
    }
    // Erases from a copy, so the caller's list stays as it was when storing fails.
    List kept = list;
    kept.erase(kept.begin() + index);
    if (!store(kept)) return false;
    list = std::move(kept);
    return true;
}

FeaturedLabelPtr TextFavourites::apply(const TextFavourite& f, ui::View& canvas,
                                       std::weak_ptr<FeaturedLabelDelegate> delegate, ui::ViewPtr accessoryToolBar,
                                       bool keepsFinalWidth) {
    auto label = FeaturedLabel::initWithFrame({50, 50, 100, 84});
    label->setDelegate(delegate);
    if (foundation::Device::current().idiom != foundation::DeviceIdiom::Tablet)
        label->setAccessoryToolBar(std::move(accessoryToolBar));
    const foundation::Rect cb = canvas.bounds();
    // The starting frame's origin does not matter, since the layer is moved to the middle of the
    // canvas: bounds of 300 by 400 from the origin give (150, 200).
    label->setCenter({cb.midX(), cb.midY()});
    // Set here because applyTextStyle leaves the width to its caller.
    if (keepsFinalWidth) label->setFinalWidth(f.finalWidth);
    applyTextStyle(*label, f);
    canvas.addSubview(label);
    label->hideEditingHandles();
    return label;
}

}  // namespace velta
