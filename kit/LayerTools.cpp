/*
 * Carries out the typing moves, favourites lookup, slider setup, resizing and removal behind the
 * shared editor tools. Nothing is remembered here between calls, so a caller must save a label's
 * transform and centre before liftForTyping and hand them back to settleAfterTyping. The animation
 * blocks capture shared pointers, which keep the layer alive until they have run.
 */
#include "kit/LayerTools.h"

#include "platform/ui/Animation.h"

namespace velta::layertools {

namespace {
constexpr double kTypingAnimation = 0.2;
constexpr double kPopAnimation = 0.1;
}  // namespace

void liftForTyping(const std::shared_ptr<FeaturedLabel>& label, double canvasWidth) {
    foundation::Point typing{canvasWidth / 2, 100};
    ui::animate(kTypingAnimation, [label, typing] {
        label->setTransform(foundation::AffineTransform::identity());
        label->setCenter(typing);
    });
}

void settleAfterTyping(const std::shared_ptr<FeaturedLabel>& label, foundation::AffineTransform transform,
                       foundation::Point center) {
    ui::animate(kTypingAnimation, [label, transform, center] {
        label->setTransform(transform);
        label->setCenter(center);
    });
}

void showFavouriteButton(ui::Toolbar& bar, const std::shared_ptr<ui::BarButtonItem>& favourite, bool shown) {
    const auto& items = bar.items();
    bool holds = std::find(items.begin(), items.end(), favourite) != items.end();
    // Checking `holds` first means repeated calls with the same `shown` neither insert the button
    // twice nor remove it when absent.
    if (shown && !holds) bar.insertItem(favourite, 2);
    else if (!shown && holds) bar.removeItem(favourite.get());
    bar.reloadItems();
}

std::optional<int64_t> favouriteIndex(const TextFavourites::List& list, int64_t index, const TextFavouritePtr& shown) {
    if (!shown) return std::nullopt;
    // The old row is only a hint: if row 0 was deleted, a favourite shown at 3 now stands at 2 and
    // is found by the search below.
    if (index >= 0 && size_t(index) < list.size() && list[size_t(index)] == shown) return index;
    auto found = std::find(list.begin(), list.end(), shown);
    if (found == list.end()) return std::nullopt;
    return int64_t(found - list.begin());
}

std::shared_ptr<ui::ValueTrackingSlider> rangeSlider(foundation::Rect frame, const std::string& name, double low,
                                                     double high) {
    auto slider = std::make_shared<ui::ValueTrackingSlider>(frame);
    slider->setAccessibilityLabel(name);
    slider->setContinuous(true);
    slider->setMinimumValue(low);
    slider->setMaximumValue(high);
    return slider;
}

void resizeSticker(ui::View& sticker, double side) {
    auto transform = sticker.transform();
    auto center = sticker.center();
    // A frame set under a rotation or scale would not give the wanted side, so the transform is
    // taken off first. The centre is put back because the frame grows from its origin: at origin
    // 0, going from side 100 to 140 moves the centre from 50 to 70.
    sticker.setTransform(foundation::AffineTransform::identity());
    sticker.setFrame({sticker.frame().origin.x, sticker.frame().origin.y, side, side});
    sticker.setCenter(center);
    sticker.setTransform(transform);
}

void popAway(const ui::ViewPtr& layer, std::function<void()> removed) {
    // Scaling the current transform keeps the rotation, so a layer at scale 1.5 shrinks to 0.75.
    auto shrunk = layer->transform().scaled(0.5, 0.5);
    ui::animate(kPopAnimation, [layer, shrunk] {
        layer->setTransform(shrunk);
        layer->setAlpha(0);
    }, [layer, removed = std::move(removed)](bool) {
        layer->removeFromSuperview();
        if (removed) removed();
    });
}

}  // namespace velta::layertools
