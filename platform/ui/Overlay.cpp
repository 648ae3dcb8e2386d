/*
 * Sizes a box around a text and one icon, and fades the whole overlay in and out of a window. The
 * setters change a part and ask for layout; layoutSubviews() then reads the parts' own state to
 * pick the icon and fit the box. showIn() and hide() share leaving_, through which a new showing
 * calls off a removal already under way. Both use shared_from_this(), so the overlay must be owned
 * by a shared_ptr.
 */
#include "platform/ui/Overlay.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

Overlay::Overlay(OverlayPlacement placement)
    : placement_(placement),
      box_(std::make_shared<View>()),
      label_(std::make_shared<Label>()),
      spinner_(std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::Large)),
      ring_(std::make_shared<CircularProgressView>(Rect{0, 0, 40, 40})),
      errorMark_(std::make_shared<ErrorMarkView>()) {
    box_->setCornerRadius(10);
    box_->setUserInteractionEnabled(false);
    label_->setFont(graphics::Font::systemFont(15));
    label_->setNumberOfLines(0);
    label_->setTextAlignment(graphics::TextAlignment::Center);
    ring_->setHidden(true);
    errorMark_->setHidden(true);
    // Comes after the initialisers because applyStyle() reaches into the label and every icon.
    applyStyle(style_);
    box_->addSubview(spinner_);
    box_->addSubview(ring_);
    box_->addSubview(errorMark_);
    box_->addSubview(label_);
    addSubview(box_);
}

void Overlay::applyStyle(OverlayStyle style) {
    style_ = style;
    bool light = style == OverlayStyle::Light;
    Color ink = light ? Color::white(0.2) : Color::whiteColor();
    box_->setBackgroundColor(light ? Color::white(0.95) : Color::rgba(0, 0, 0, 0.8));
    label_->setTextColor(light ? Color::black() : Color::whiteColor());
    spinner_->color = ink;
    spinner_->setNeedsDisplay();
    ring_->progressColor = ink;
    ring_->trackColor = ink.withAlpha(0.25);
    ring_->setNeedsDisplay();
    errorMark_->color = ink;
    errorMark_->setNeedsDisplay();
}

void Overlay::setText(const std::string& text) {
    text_ = text;
    label_->setText(text);
    setNeedsLayout();
}

void Overlay::setSpinning(bool on) {
    if (on) spinner_->startAnimating();
    else spinner_->stopAnimating();
    setNeedsLayout();
}

void Overlay::setProgress(std::optional<double> progress) {
    progress_ = progress;
    // The optional is tested, not its number, so a progress of 0 still shows the ring.
    ring_->setHidden(!progress);
    if (progress) ring_->setProgress(*progress, true);
    setNeedsLayout();
}

void Overlay::setShowsErrorMark(bool on) {
    errorMark_->setHidden(!on);
    setNeedsLayout();
}

void Overlay::layoutSubviews() {
    Rect b = bounds();
    // A window 320 wide gives the text 240; from 340 up it stays at 260.
    double maxText = std::min(260.0, b.width() - 80);
    Size text = text_.empty() ? Size{} : label_->sizeThatFits({maxText, 0});
    // The error mark wins over the ring, and the ring over the spinner, which counts only while
    // animating.
    View* icon = !errorMark_->isHidden() ? static_cast<View*>(errorMark_.get())
                 : !ring_->isHidden()    ? static_cast<View*>(ring_.get())
                 : spinner_->isAnimating() ? spinner_.get()
                                           : nullptr;
    Size iconSize = icon ? icon->bounds().size : Size{};
    double gap = icon && !text_.empty() ? 10 : 0;
    // With a 40 x 40 ring and text of 100 x 18, w is 100 + 32 = 132 and h is 40 + 10 + 18 + 28 =
    // 96; the label then starts at 64 and ends 14 above the box's bottom.
    double w = std::max(text.width, iconSize.width) + 32, h = iconSize.height + gap + text.height + 28;
    if (icon) w = std::max(w, 100.0);
    double y = placement_ == OverlayPlacement::Center
                   ? b.midY() - h / 2
                   : b.maxY() - foundation::Device::current().safeAreaInsets.bottom - 60 - h;
    box_->setFrame({b.midX() - w / 2, y, w, h});
    if (icon) icon->setFrame({w / 2 - iconSize.width / 2, 14, iconSize.width, iconSize.height});
    label_->setFrame({16, 14 + iconSize.height + gap, w - 32, text.height});
}

void Overlay::showIn(Window& window) {
    // Tells the completion of a fade-out still running to leave the overlay in place.
    leaving_ = false;
    applyStyle(defaultStyle());
    setUserInteractionEnabled(blocks_);
    setFrame(window.bounds());
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Only an overlay new to this window starts from alpha 0; one already there is just raised.
    if (superview() != &window) {
        setAlpha(0);
        window.addSubview(shared_from_this());
    } else {
        window.bringSubviewToFront(this);
    }
    // Places the box before the animation block, which then changes alpha alone.
    layoutIfNeeded();
    animate(kFadeDuration, [this] { setAlpha(1); });
}

void Overlay::hide() {
    if (leaving_ || !superview()) return;
    leaving_ = true;
    setUserInteractionEnabled(false);
    // The captured pointer keeps the overlay alive until the fade has ended.
    auto self = std::static_pointer_cast<Overlay>(shared_from_this());
    animate(kFadeDuration, [self] { self->setAlpha(0); }, [self](bool) {
        if (self->leaving_) {
            self->spinner_->stopAnimating();
            self->removeFromSuperview();
            self->leaving_ = false;
        }
    });
}

}  // namespace ui
