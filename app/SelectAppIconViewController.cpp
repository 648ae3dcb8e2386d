/*
 * Runs a bottom sheet whose position hangs on one layout constant. loadView builds the panel with
 * a frame rule that reads the constant, viewDidLoad fills in texts, pictures and handlers, and
 * viewDidAppear animates the constant to its shown value. An icon button goes through chooseIcon,
 * which on success closes by the same path as Cancel. The closing_ flag, once set, shuts out
 * further taps while the sheet slides away.
 */
#include "app/SelectAppIconViewController.h"

#include <string>

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "SelectAppIconViewController", SelectAppIconViewController);

namespace {
constexpr double kPanelHeight = 230;
constexpr double kIconSide = 72;
}  // namespace

void SelectAppIconViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    viewPanel = std::make_shared<ui::View>();
    viewPanel->setBackgroundColor(graphics::Color::whiteColor());
    viewPanel->setCornerRadius(20);
    // The rule captures the shared constant rather than the controller, so the panel does not keep
    // its own controller alive.
    auto offset = constrain;
    viewPanel->setFrameRule([offset](foundation::Size s) {
        // The offset counts up from the bottom edge. At 8 the panel's top is 238 above that edge;
        // at -300 it lies 70 below it, out of sight.
        return foundation::Rect{8, s.height - offset->constant() - kPanelHeight, s.width - 16, kPanelHeight};
    });
    constrain->affects(viewPanel);
    root->addSubview(viewPanel);

    double width = size.width - 16;
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{0, 18, width, 28});
    viewPanel->addSubview(lblTitle);

    // Three icons leave four equal gaps. With a 375-point screen the panel is 359 wide, each gap
    // is 35.75, and the icons start at 35.75, 143.5 and 251.25.
    double gap = (width - 3 * kIconSide) / 4;
    int number = 1;
    // The list holds addresses of the members, so the loop assigns the outlets themselves and not
    // copies.
    for (auto* button : {&btnAppIcon1, &btnAppIcon2, &btnAppIcon3}) {
        *button = std::make_shared<ui::Button>(
            foundation::Rect{gap + (number - 1) * (kIconSide + gap), 64, kIconSide, kIconSide});
        viewPanel->addSubview(*button);
        ++number;
    }
    btnCancel = std::make_shared<ui::Button>(foundation::Rect{20, 160, width - 40, 48});
    viewPanel->addSubview(btnCancel);
    setView(root);
}

void SelectAppIconViewController::viewDidLoad() {
    // The hidden position is set without animation so that the slide in viewDidAppear has a fixed
    // start.
    ui::performWithoutAnimation([&] { constrain->setConstant(kHiddenOffset); });
    view()->setBackgroundColor(graphics::Color::clear());
    lblTitle->setText("Choose App Icon");
    lblTitle->setFont(graphics::Font("CircularStd-Black", 18));
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(graphics::Color::black());

    std::weak_ptr<SelectAppIconViewController> weak =
        std::static_pointer_cast<SelectAppIconViewController>(shared_from_this());
    // Takes the action as a member function pointer, so one helper serves all four buttons. The
    // weak capture avoids a cycle from controller to button to handler.
    auto wire = [weak](const std::shared_ptr<ui::Button>& button, void (SelectAppIconViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
    };
    int number = 1;
    for (const auto& button : {btnAppIcon1, btnAppIcon2, btnAppIcon3}) {
        // The name serves both as picture name and accessibility label, and it matches the name
        // chooseIcon builds from the same number.
        std::string name = "AppIcon" + std::to_string(number++);
        button->setImage(AppPictures::named(name, foundation::Device::current().scale));
        button->setAccessibilityLabel(name);
    }
    wire(btnAppIcon1, &SelectAppIconViewController::appIcon1Clicked);
    wire(btnAppIcon2, &SelectAppIconViewController::appIcon2Clicked);
    wire(btnAppIcon3, &SelectAppIconViewController::appIcon3Clicked);
    btnCancel->setTitle("Cancel");
    btnCancel->setTitleColor(graphics::Color::black());
    btnCancel->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnCancel->setBackgroundColor(graphics::Color::white(0.93));
    btnCancel->setCornerRadius(24);
    wire(btnCancel, &SelectAppIconViewController::cancelClicked);
}

void SelectAppIconViewController::viewDidAppear(bool) {
    auto self = std::static_pointer_cast<SelectAppIconViewController>(shared_from_this());
    ui::animate(kSlideDuration, 0, ui::CurveEaseOut, [self] {
        self->view()->setBackgroundColor(graphics::Color::rgba(0, 0, 0, kDimAlpha));
        self->constrain->setConstant(kShownOffset);
        // Laying out inside the block makes the panel's move part of the animation; left to a
        // later layout pass, the frame would change outside it.
        self->view()->layoutIfNeeded();
    });
}

void SelectAppIconViewController::cancelClicked() {
    // A second tap, or an icon accepted after Cancel, must not start another slide and another
    // dismissal.
    if (closing_) return;
    closing_ = true;
    // The strong capture keeps the controller alive until the completion has dismissed it.
    auto self = std::static_pointer_cast<SelectAppIconViewController>(shared_from_this());
    ui::animate(
        kSlideDuration, 0, ui::CurveEaseOut,
        [self] {
            self->constrain->setConstant(kHiddenOffset);
            self->view()->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0));
            self->view()->layoutIfNeeded();
        },
        [self](bool) { self->dismiss(false); });
}

void SelectAppIconViewController::chooseIcon(int number) {
    if (closing_) return;
    std::string name = "AppIcon" + std::to_string(number);
    std::weak_ptr<SelectAppIconViewController> weak =
        std::static_pointer_cast<SelectAppIconViewController>(shared_from_this());
    // The answer may come after the sheet has gone. The accepted name is stored regardless, and
    // the weak pointer decides whether there is still a sheet to close.
    sys::Application::shared().setAlternateIconName(name, [weak, name](const std::string& error) {
        if (!error.empty()) return;  // refused: nothing stored, the sheet stays
        auto& defaults = foundation::UserDefaults::standard();
        defaults.setString(kDefaultsKey, name);
        defaults.synchronize();
        if (auto self = weak.lock()) self->cancelClicked();
    });
}

}  // namespace velta
