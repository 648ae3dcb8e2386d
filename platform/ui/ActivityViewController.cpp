/*
 * Puts up a dimmed full-screen view with a bottom panel that lists the items, and hands the same
 * items to the shared system sheet once the view has appeared. A tap on Cancel and an answer from
 * the sheet both end in finish(), which lets only the first of them through. finish() dismisses
 * the screen if it was presented and then calls the completion handler, so sheetId_ and finished_
 * together describe how far the exchange has got.
 */
#include "platform/ui/ActivityViewController.h"

#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;
using graphics::Color;

ActivityViewController::ActivityViewController(std::vector<sys::ShareItem> items) : items_(std::move(items)) {
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void ActivityViewController::loadView() {
    Rect screen{{0, 0}, Window::defaultScreenSize()};
    auto root = std::make_shared<View>(screen);
    root->setBackgroundColor(Color::rgba(0, 0, 0, 0.4));
    double bottom = foundation::Device::current().safeAreaInsets.bottom;
    std::string listing;
    for (auto& item : items_) listing += (listing.empty() ? "" : "\n") + item.describe();
    auto label = std::make_shared<Label>();
    label->setNumberOfLines(4);
    label->setFont(graphics::Font::systemFont(13));
    label->setText(listing);
    double width = screen.width() - 32;
    double textHeight = label->sizeThatFits({width, 0}).height;
    // The terms follow the frames below: the heading ends at 38, the list starts at 46 (24 + 22),
    // 16 separates it from the button, and 50 holds the 44-point button with 6 to spare. A text
    // height of 32 and a bottom inset of 34 give 178.
    double height = 24 + 22 + textHeight + 16 + 50 + bottom;
    auto panel = std::make_shared<View>(Rect{0, screen.height() - height, screen.width(), height});
    panel->setBackgroundColor(Color::white(0.96));
    panel->setCornerRadius(12);
    panel->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    auto heading = std::make_shared<Label>(Rect{16, 16, width, 22});
    heading->setFont(graphics::Font::boldSystemFont(17));
    heading->setText("Share");
    label->setFrame({16, 46, width, textHeight});
    auto cancel = std::make_shared<Button>(Rect{16, 46 + textHeight + 16, width, 44});
    cancel->setTitle("Cancel");
    cancel->setTitleColor(Color::rgba(0, 122.0 / 255, 1));
    cancel->setTitleFont(graphics::Font::boldSystemFont(17));
    std::weak_ptr<ViewController> weak = weak_from_this();
    cancel->addTarget(TouchUpInside, [weak](Control&, ControlEvent) {
        auto self = std::static_pointer_cast<ActivityViewController>(weak.lock());
        if (!self) return;
        // Answer our own sheet when it is the one waiting first; else just leave.
        auto open = sys::ShareSheet::shared().openSheets();
        // Answering our sheet brings the result back through the callback set in viewDidAppear().
        // If another sheet is in front, answerNext() would answer that one instead.
        if (!open.empty() && open.front().id == self->sheetId_) sys::ShareSheet::shared().answerNext(false);
        else self->finish("", false);
    });
    panel->addSubview(heading);
    panel->addSubview(label);
    panel->addSubview(cancel);
    root->addSubview(panel);
    setView(root);
}

void ActivityViewController::viewDidAppear(bool) {
    // A view can appear more than once; the id stops a second sheet, and finished_ stops one after
    // an early Cancel.
    if (sheetId_ != 0 || finished_) return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    sheetId_ = sys::ShareSheet::shared().presentActivitySheet(
        items_, excludedActivityTypes, [weak](const std::string& type, bool completed) {
            if (auto self = std::static_pointer_cast<ActivityViewController>(weak.lock())) self->finish(type, completed);
        });
}

void ActivityViewController::finish(const std::string& activityType, bool completed) {
    if (finished_) return;
    finished_ = true;
    // The strong reference in the closure keeps the controller alive until its handler has run.
    auto self = std::static_pointer_cast<ActivityViewController>(shared_from_this());
    auto done = [self, activityType, completed] {
        if (self->completionWithItemsHandler) self->completionWithItemsHandler(activityType, completed);
    };
    if (presentingViewController()) dismiss(true, done);
    else done();
}

}  // namespace ui
