/*
 * Switches between a spinner and a fixed failure text, both made once in the constructor and
 * centred on the same spot, so each state turns the other off.
 */
#include "store/StoreLoadingStatus.h"

#include <algorithm>

namespace velta {

namespace {

constexpr double kSpinnerSide = 40, kTextInset = 30, kTextHeight = 80;

}  // namespace

StoreLoadingStatus::StoreLoadingStatus()
    : spinner_(std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large)),
      label_(std::make_shared<ui::Label>()) {
    setUserInteractionEnabled(false);
    label_->setText(kFailureText);
    label_->setNumberOfLines(0);
    label_->setTextAlignment(graphics::TextAlignment::Center);
    label_->setFont(graphics::Font::systemFont(16));
    label_->setTextColor(graphics::Color::white(0.33));
    // Starts hidden, so message() is empty until showFailure is called.
    label_->setHidden(true);
    addSubview(spinner_);
    addSubview(label_);
}

void StoreLoadingStatus::showFetching() {
    label_->setHidden(true);
    spinner_->startAnimating();
}

void StoreLoadingStatus::showFailure() {
    spinner_->stopAnimating();
    label_->setHidden(false);
}

void StoreLoadingStatus::clear() {
    spinner_->stopAnimating();
    label_->setHidden(true);
}

void StoreLoadingStatus::layoutSubviews() {
    const auto b = bounds();
    spinner_->setFrame({b.midX() - kSpinnerSide / 2, b.midY() - kSpinnerSide / 2, kSpinnerSide, kSpinnerSide});
    // A view 320 wide gives the text 320 - 60 = 260; one narrower than 60 gives 0, not a negative
    // width.
    label_->setFrame({kTextInset, b.midY() - kTextHeight / 2, std::max(0.0, b.width() - 2 * kTextInset), kTextHeight});
}

}  // namespace velta
