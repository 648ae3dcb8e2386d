/*
 * Presents a date picker in a panel at the bottom of a dimmed screen and reports how it was
 * closed. showFrom finds the controller to present from, loadView builds the views and copies the
 * public settings into the picker, and every way out goes through finish. The settings are read
 * when the view loads, so they must be set before showing, while the callbacks are looked up only
 * once dismissal completes. finished_ is never cleared, so a sheet serves one showing.
 */
#include "platform/ui/DatePickerSheet.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;
using graphics::Color;

namespace {

constexpr double kBarHeight = 44, kPickerHeight = 216;

ButtonPtr barButton(const std::string& title, bool bold, Rect frame) {
    auto button = std::make_shared<Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::rgba(0, 122.0 / 255, 1));
    button->setTitleFont(bold ? graphics::Font::boldSystemFont(17) : graphics::Font::systemFont(17));
    return button;
}

// The controller whose view holds `view` (nearest first).
ViewController* controllerOf(View* view) {
    // The search begins at the view itself, so an anchor that is a controller's own root view
    // finds that controller.
    for (View* v = view; v; v = v->superview())
        if (v->viewController()) return v->viewController();
    return nullptr;
}

}  // namespace

DatePickerSheet::DatePickerSheet(std::string title, DatePickerMode mode) : title_(std::move(title)), mode_(mode) {
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

// The sheet must already be owned by a shared_ptr, because shared_from_this hands it to the host.
// The result tells whether the presentation took hold, not just whether a host was found.
bool DatePickerSheet::showFrom(const ViewPtr& anchor, bool animated) {
    ViewController* host = anchor && anchor->window() ? controllerOf(anchor.get()) : nullptr;
    if (!host) {
        foundation::logf("The date picker \"%s\" has no shown view to start from", title_.c_str());
        return false;
    }
    anchorRect_ = anchor->convertRectTo(anchor->bounds(), nullptr);
    host->present(shared_from_this(), animated);
    return presentingViewController() != nullptr;
}

void DatePickerSheet::loadView() {
    Rect screen{{0, 0}, Window::defaultScreenSize()};
    auto root = std::make_shared<Backdrop>(screen);
    root->setBackgroundColor(Color::rgba(0, 0, 0, 0.4));

    double bottomInset = foundation::Device::current().safeAreaInsets.bottom;
    // The panel grows by the bottom safe area, which stays blank below the picker. With an inset
    // of 34 it is 44 + 216 + 34 = 294 high, so on a screen 844 high it starts at 550.
    double height = kBarHeight + kPickerHeight + bottomInset;
    auto panel = std::make_shared<View>(Rect{0, screen.height() - height, screen.width(), height});
    panel->setBackgroundColor(Color::whiteColor());
    panel->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);

    cancel_ = barButton("Cancel", false, {8, 0, 80, kBarHeight});
    done_ = barButton("Done", true, {screen.width() - 88, 0, 80, kBarHeight});
    done_->setAutoresizingMask(FlexibleLeftMargin);
    // The handlers live in views that this controller owns, so a strong pointer here would form a
    // cycle and the sheet would never be freed.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto on = [weak](bool done) {
        return [weak, done](Control&, ControlEvent) {
            if (auto self = std::static_pointer_cast<DatePickerSheet>(weak.lock())) self->finish(done);
        };
    };
    root->onTap = [weak] {
        if (auto self = std::static_pointer_cast<DatePickerSheet>(weak.lock())) self->finish(false);
    };
    cancel_->addTarget(TouchUpInside, on(false));
    done_->addTarget(TouchUpInside, on(true));

    // 96 leaves room on each side for a button: an 8 point margin, 80 of button and 8 of gap.
    auto heading = std::make_shared<Label>(Rect{96, 0, screen.width() - 192, kBarHeight});
    heading->setText(title_);
    heading->setFont(graphics::Font::boldSystemFont(15));
    heading->setTextAlignment(graphics::TextAlignment::Center);
    heading->setAutoresizingMask(FlexibleWidth);
    auto line = std::make_shared<View>(Rect{0, kBarHeight - 0.5, screen.width(), 0.5});
    line->setBackgroundColor(Color::white(0.8));
    line->setAutoresizingMask(FlexibleWidth);

    picker_ = std::make_shared<DatePicker>(Rect{0, kBarHeight, screen.width(), kPickerHeight});
    picker_->setAutoresizingMask(FlexibleWidth);
    picker_->setMode(mode_);
    // The order matters: the limit setters and setDate clamp, and clamping rounds to the interval
    // in force. The start date goes last so that it replaces the picker's initial date and meets
    // both limits.
    picker_->setMinuteInterval(minuteInterval);
    picker_->setMinimumDate(minimumDate);
    picker_->setMaximumDate(maximumDate);
    picker_->setDate(startDate);

    for (const ViewPtr& v : std::initializer_list<ViewPtr>{cancel_, heading, done_, line, picker_}) panel->addSubview(v);
    root->addSubview(panel);
    setView(root);
}

void DatePickerSheet::finish(bool done) {
    // A second tap while the sheet is being dismissed must not report a second result.
    if (finished_) return;
    finished_ = true;
    foundation::Date picked = picker_ ? picker_->date() : startDate;
    // The strong reference keeps the sheet, and so its callbacks, alive until the dismissal has
    // completed.
    auto keep = std::static_pointer_cast<DatePickerSheet>(shared_from_this());
    dismiss(true, [keep, done, picked] {
        if (done && keep->onDone) keep->onDone(picked);
        if (!done && keep->onCancel) keep->onCancel();
    });
}

}  // namespace ui
