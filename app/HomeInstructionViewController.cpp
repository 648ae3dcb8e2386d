/*
 * Shows a web page in a panel that slides up over a dimmed background and can be dragged or tapped
 * away. loadView builds the panel at its resting place, viewWillAppear moves it below the screen,
 * and viewDidAppear springs it back up. The close button and a long enough drag both end in close,
 * which slides the panel out before dismissing. The resting top set in loadView is the reference
 * for the drag and the animations.
 */
#include "app/HomeInstructionViewController.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "HomeInstructionViewController", HomeInstructionViewController);

namespace {

constexpr double kHandleHeight = 50;

}  // namespace

void HomeInstructionViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    initialConViewBgTop = foundation::Device::current().safeAreaInsets.top + kRestBelowInset;
    // The panel reaches exactly from its resting top to the bottom of the screen.
    double height = size.height - initialConViewBgTop;
    viewBg = std::make_shared<ui::View>(foundation::Rect{0, initialConViewBgTop, size.width, height});
    viewBg->setBackgroundColor(graphics::Color::whiteColor());
    viewBg->setCornerRadius(10);
    viewBg->setClipsToBounds(true);
    root->addSubview(viewBg);

    viewDismiss = std::make_shared<ui::View>(foundation::Rect{0, 0, size.width, kHandleHeight});
    viewBg->addSubview(viewDismiss);
    auto title = std::make_shared<ui::Label>(foundation::Rect{20, 0, size.width - 120, kHandleHeight});
    title->setText("What's New");
    title->setFont(graphics::Font("CircularStd-Bold", 18));
    title->setTextColor(graphics::Color::black());
    viewDismiss->addSubview(title);
    btnClose = std::make_shared<ui::Button>(foundation::Rect{size.width - 90, 8, 80, kHandleHeight - 16});
    btnClose->setTitle("Close");
    btnClose->setTitleColor(graphics::Color::black());
    btnClose->setTitleFont(graphics::Font("CircularStd-Book", 16));
    viewDismiss->addSubview(btnClose);

    web = std::make_shared<ui::WebView>(foundation::Rect{0, kHandleHeight, size.width, height - kHandleHeight});
    viewBg->addSubview(web);
    setView(root);
}

void HomeInstructionViewController::viewDidLoad() {
    std::weak_ptr<HomeInstructionViewController> weak =
        std::static_pointer_cast<HomeInstructionViewController>(shared_from_this());
    // The panel's view owns the recognizer and this controller owns the view, so a strong capture
    // would form a cycle and keep the screen alive.
    auto pan = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handlePan(static_cast<ui::PanGestureRecognizer&>(g));
    });
    // The cast goes through the concrete class first, since a static cast cannot cross from one
    // base class to another.
    pan->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(
        std::static_pointer_cast<HomeInstructionViewController>(shared_from_this())));
    viewBg->addGestureRecognizer(pan);
    btnClose->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->dismissClicked();
    });
    view()->layoutIfNeeded();
    // Without a configured address no request is made, and the panel still opens and closes.
    if (auto address = foundation::Settings::text("whatsNewPageURL")) web->loadRequest(*address);
}

void HomeInstructionViewController::viewWillAppear(bool) {
    auto& defaults = foundation::UserDefaults::standard();
    // Set as soon as the screen is about to appear, so it does not depend on how the user closes
    // it.
    defaults.setBool("InstructionHome", true);
    defaults.synchronize();
    // The starting position must be in place before the spring in viewDidAppear runs, and must not
    // be animated itself.
    ui::performWithoutAnimation([&] {
        view()->setBackgroundColor(graphics::Color::clear());
        placePanel(view()->bounds().height());
    });
}

void HomeInstructionViewController::viewDidAppear(bool) {
    // A strong reference here lasts only as long as the animation holds its block.
    auto me = std::static_pointer_cast<HomeInstructionViewController>(shared_from_this());
    ui::animateSpring(kShowDuration, 0, 1.0, 0.2, ui::AnimationNone, [me] {
        me->view()->setBackgroundColor(graphics::Color::rgba(0, 0, 0, kDimAlpha));
        me->placePanel(me->initialConViewBgTop);
    });
}

double HomeInstructionViewController::conViewBgTop() const { return viewBg->frame().minY(); }

// Only the vertical position changes; the panel keeps its size, so part of it hangs below the
// screen while it is lowered.
void HomeInstructionViewController::placePanel(double top) {
    auto frame = viewBg->frame();
    frame.origin.y = top;
    viewBg->setFrame(frame);
}

// ---- Actions

void HomeInstructionViewController::dismissClicked() { close(kShowDuration); }

void HomeInstructionViewController::close(double duration) {
    // The flag is never reset: a second tap, or a drag during the slide, cannot start another
    // dismissal.
    if (closing_) return;
    closing_ = true;
    auto me = std::static_pointer_cast<HomeInstructionViewController>(shared_from_this());
    ui::animate(
        duration,
        [me] {
            me->view()->setBackgroundColor(graphics::Color::clear());
            me->placePanel(me->view()->bounds().height());
        },
        [me](bool) { me->ViewController::dismiss(false); });
}

void HomeInstructionViewController::handlePan(ui::PanGestureRecognizer& pan) {
    if (closing_) return;
    double sheetHeight = view()->bounds().height();
    double panelHeight = viewBg->bounds().height();
    // Upward drags are held at the resting top; the panel can only move down from there.
    double top = std::max(initialConViewBgTop, initialConViewBgTop + pan.translationIn(view().get()).y);
    auto state = pan.state();
    if (state == ui::GestureState::Began || state == ui::GestureState::Changed) {
        placePanel(top);
        // The dimming fades in step with the panel. With a sheet of 800, a resting top of 100 and
        // a panel of 700, a top of 100 gives the full kDimAlpha and a top of 450 gives half of it.
        // The check avoids dividing by a zero height.
        double alpha = panelHeight > 0 ? (sheetHeight - top) * kDimAlpha / panelHeight : 0;
        view()->setBackgroundColor(graphics::Color::rgba(0, 0, 0, std::clamp(alpha, 0.0, kDimAlpha)));
    } else if (state == ui::GestureState::Ended || state == ui::GestureState::Cancelled) {
        // Less than half the panel's height springs back, anything from half up closes: for a
        // panel of 700, a drag of 349 returns and 350 closes. A cancelled gesture is judged the
        // same way, so the panel is not left midway.
        if (top - initialConViewBgTop < panelHeight / 2) {
            auto me = std::static_pointer_cast<HomeInstructionViewController>(shared_from_this());
            ui::animate(kSnapDuration, [me] {
                me->view()->setBackgroundColor(graphics::Color::rgba(0, 0, 0, kDimAlpha));
                me->placePanel(me->initialConViewBgTop);
            });
        } else {
            close(kSnapDuration);
        }
    }
}

// The panel drags from anywhere but the handle row itself.
bool HomeInstructionViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    return touch.view() != viewDismiss;
}

}  // namespace velta
