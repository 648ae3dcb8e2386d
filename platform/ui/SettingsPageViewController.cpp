/*
 * Shows a page with two access choices, where the stored photo authorisation is the only record of
 * the answer. Taps reach choose and leave through handlers that loadView sets up. Both a tap on a
 * choice and a coming appearance end in showChoice, which reads the status back and marks the
 * matching button. It uses the buttons unchecked, so loadView must have run before it.
 */
#include "platform/ui/SettingsPageViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/photos/Authorization.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kRowHeight = 44;
const graphics::Color kCheckColour = graphics::Color::rgba(0, 0.48, 1, 1);
}  // namespace

void SettingsPageViewController::presentInKeyWindow() {
    Window* window = Window::keyWindow();
    auto top = window ? window->topViewController() : nullptr;
    if (!top) return;
    // Owned by a shared_ptr from the start, since loadView calls shared_from_this, which throws on
    // an object that no shared_ptr owns.
    auto page = std::make_shared<SettingsPageViewController>();
    page->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    top->present(page, true);
}

void SettingsPageViewController::loadView() {
    auto size = Window::defaultScreenSize();
    auto root = std::make_shared<View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::white(0.95));

    backButton = std::make_shared<Button>(foundation::Rect{8, 50, 80, kRowHeight});
    backButton->setTitle(kBackTitle);
    backButton->setTitleColor(kCheckColour);
    // The page owns the button, so a strong pointer in the button's handler would close a cycle
    // and keep the page alive for good.
    std::weak_ptr<SettingsPageViewController> weak =
        std::static_pointer_cast<SettingsPageViewController>(shared_from_this());
    backButton->addTarget(TouchUpInside, [weak](Control&, ControlEvent) {
        if (auto self = weak.lock()) self->leave();
    });
    root->addSubview(backButton);

    photosLabel = std::make_shared<Label>(foundation::Rect{20, 110, size.width - 40, 30});
    photosLabel->setText(kPhotosTitle);
    photosLabel->setFont(graphics::Font("CircularStd-Bold", 17));
    root->addSubview(photosLabel);

    noneButton = makeChoice(150, kNoneTitle, false);
    allPhotosButton = makeChoice(150 + kRowHeight, kAllPhotosTitle, true);
    root->addSubview(noneButton);
    root->addSubview(allPhotosButton);
    setView(root);
}

std::shared_ptr<Button> SettingsPageViewController::makeChoice(double y, const char* title, bool allow) {
    auto size = Window::defaultScreenSize();
    auto button = std::make_shared<Button>(foundation::Rect{0, y, size.width, kRowHeight});
    button->setTitle(title);
    button->setTitleColor(graphics::Color::black());
    button->setTitleColor(kCheckColour, StateSelected);
    button->setBackgroundColor(graphics::Color::whiteColor());
    std::weak_ptr<SettingsPageViewController> weak =
        std::static_pointer_cast<SettingsPageViewController>(shared_from_this());
    // allow is captured by value, so each button carries its own fixed answer.
    button->addTarget(TouchUpInside, [weak, allow](Control&, ControlEvent) {
        if (auto self = weak.lock()) self->choose(allow);
    });
    return button;
}

void SettingsPageViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    showChoice();
}

void SettingsPageViewController::choose(bool allow) {
    // Stored before the marks are redrawn, because showChoice reads the status and not the tap.
    photos::Authorization::setStatus(allow ? photos::AuthorizationStatus::Authorized
                                           : photos::AuthorizationStatus::Denied);
    showChoice();
}

// The stored answer, marked: undecided and refused both read as "None".
void SettingsPageViewController::showChoice() {
    bool allowed = photos::Authorization::status() == photos::AuthorizationStatus::Authorized;
    allPhotosButton->setSelected(allowed);
    noneButton->setSelected(!allowed);
}

void SettingsPageViewController::leave() {
    // Posted from the dismissal's completion, not beside the call, so that listeners don't run
    // while the page still covers the app. The callback captures nothing and so doesn't need the
    // page to be alive.
    dismiss(true, [] {
        foundation::NotificationCenter::defaultCenter().post(foundation::notifications::kApplicationWillEnterForeground);
    });
}

}  // namespace ui
