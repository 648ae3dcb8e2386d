/*
 * Lays out four captioned rows and brings them in one by one. loadView creates the rows in their
 * final places, viewDidLoad hides and displaces them, and springIn then animates one row and calls
 * itself for the next when that animation completes. The frames never change; only alpha and
 * transform do.
 */
#include "account/CreateAccountViewController.h"

#include "kit/PageBar.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("User", "CreateAccountViewController", CreateAccountViewController);

namespace {

// One text for each of v1 to v4, in that order; loadView indexes this array without a bounds
// check, so the two must stay equal in number.
constexpr const char* kRowTexts[] = {"Create your account", "Share your edits", "Join contests", "Win rewards"};

}  // namespace

void CreateAccountViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = makeWhitePage();
    btnBack = addTextBackButton(*root, {8, 50, 70, 44});
    double y = 160;
    int index = 0;
    // Takes the addresses of the members so that the new views land in them; rows() would give
    // copies of the pointers. The tops come out at 160, 240, 320 and 400.
    for (auto* row : {&v1, &v2, &v3, &v4}) {
        *row = std::make_shared<ui::View>(foundation::Rect{24, y, size.width - 48, 60});
        auto label = std::make_shared<ui::Label>(foundation::Rect{0, 0, size.width - 48, 60});
        label->setText(kRowTexts[index++]);
        label->setFont(graphics::Font("CircularStd-Bold", 20));
        (*row)->addSubview(label);
        root->addSubview(*row);
        y += 80;
    }
    setView(root);
}

void CreateAccountViewController::viewDidLoad() {
    std::weak_ptr<CreateAccountViewController> weak =
        std::static_pointer_cast<CreateAccountViewController>(shared_from_this());
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->back();
    });
    for (const auto& row : rows()) {
        row->setAlpha(0);
        row->setTransform(foundation::AffineTransform::scale(0, 0).translated(-200, 0));
    }
    springIn(0, kFirstDelay);
}

void CreateAccountViewController::springIn(size_t index, double delay) {
    // Ends the chain after the fourth row, when the completion asks for index 4.
    if (index >= rows().size()) return;
    auto row = rows()[index];
    std::weak_ptr<CreateAccountViewController> weak =
        std::static_pointer_cast<CreateAccountViewController>(shared_from_this());
    ui::animateSpring(
        kDuration, delay, kDamping, kVelocity, ui::AnimationNone,
        [row] {
            row->setTransform(foundation::AffineTransform::identity());
            row->setAlpha(1);
        },
        [weak, index](bool) {
            // The next row starts without a delay and whether or not this animation ran to its
            // end. The weak pointer lets the chain stop once the screen is gone.
            if (auto s = weak.lock()) s->springIn(index + 1, 0);
        });
}

void CreateAccountViewController::back() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace velta
