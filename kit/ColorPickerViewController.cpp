/*
 * Presents a bottom sheet, moves it with springs and drags, and passes a chosen colour on to its
 * delegate. The panel's place is held in two layout constants, top and height, which its frame
 * rule reads; animations and drags change the top constant and then force a layout. Appearing
 * first parks the panel below the screen, then raises it through settle(), which taps on the
 * darkened area and drag releases also go through. The closing_ flag joins the closing paths: once
 * it is set, settle() and the drag handler do nothing more.
 */
#include "kit/ColorPickerViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "kit/ColorPickerViewCointainerController.h"
#include "kit/PresentFromTop.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ColorWheelView.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace velta {

// Both names must match kStoryboard and kIdentifier, because showColorPicker() looks the screen up
// by those constants.
VELTA_REGISTER_SCREEN("Comman", "ColorPickerViewController", ColorPickerViewController);

namespace {

graphics::Color dimmed(double alpha) { return graphics::Color::rgba(0, 0, 0, alpha); }

}  // namespace

std::shared_ptr<ColorPickerViewController> ColorPickerViewController::showColorPicker(
    const std::shared_ptr<ColorPickerDelegate>& delegate, uint64_t usedFor,
    const std::shared_ptr<ui::ViewController>& from) {
    auto sheet = std::dynamic_pointer_cast<ColorPickerViewController>(
        ui::ScreenFactory::instantiate(kStoryboard, kIdentifier));
    if (!sheet) return nullptr;
    // Presenting over the current context keeps the screen underneath visible through the
    // darkening.
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    sheet->usedFor = usedFor;
    sheet->delegate = delegate;
    auto presenter = from ? from : AppDelegate::shared()->tabBarController;
    if (!presentFromTop(presenter, sheet, true)) return nullptr;
    return sheet;
}

double ColorPickerViewController::restingTop() { return foundation::Device::current().safeAreaInsets.top + kTopGap; }

// ---- Life cycle

void ColorPickerViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // Both constants get values before the frame rule below can read them. This height comes from
    // the default screen size; viewWillLayoutSubviews() replaces it with one taken from the
    // sheet's real bounds.
    conViewBgTop->setConstant(restingTop());
    conViewBgHeight->setConstant(panelHeightFor(size.height));

    viewBg = std::make_shared<ui::View>();
    viewBg->setBackgroundColor(graphics::Color::rgba(0.11, 0.11, 0.12, 1));
    viewBg->setClipsToBounds(true);
    // The frame rule captures the two shared constants rather than the controller, so the view
    // does not keep its own controller alive.
    auto top = conViewBgTop, height = conViewBgHeight;
    viewBg->setFrameRule([top, height](foundation::Size s) {
        return foundation::Rect{0, top->constant(), s.width, height->constant()};
    });
    top->affects(viewBg);
    height->affects(viewBg);
    root->addSubview(viewBg);

    viewDismiss = std::make_shared<ui::View>();
    viewDismiss->setFrameRule([](foundation::Size s) { return foundation::Rect{0, 0, s.width, s.height}; });
    viewBg->addSubview(viewDismiss);
    setView(root);
}

void ColorPickerViewController::viewDidLoad() {
    container = std::make_shared<ColorPickerViewCointainerController>();
    embed(container, viewDismiss.get());
    container->view()->setFrameRule([](foundation::Size s) { return foundation::Rect{0, 0, s.width, s.height}; });

    // The controller owns both recognisers, so their handlers hold it weakly; a strong capture
    // would form a cycle and the sheet would never be freed.
    auto self = std::static_pointer_cast<ColorPickerViewController>(shared_from_this());
    std::weak_ptr<ColorPickerViewController> weak = self;
    auto asDelegate = std::static_pointer_cast<ui::GestureRecognizerDelegate>(self);

    pan_ = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handlePan(static_cast<ui::PanGestureRecognizer&>(g));
    });
    pan_->setDelegate(asDelegate);
    viewDismiss->addGestureRecognizer(pan_);

    // A tap on the darkened screen above the panel closes the sheet.
    dimTap_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (g.state() != ui::GestureRecognized) return;
        if (auto me = weak.lock()) me->dismissClicked();
    });
    dimTap_->setDelegate(asDelegate);
    view()->addGestureRecognizer(dimTap_);
}

void ColorPickerViewController::viewWillLayoutSubviews() {
    // The mask is built from the height just set, so the rounded shape and the panel stay the same
    // size when the sheet's bounds change.
    conViewBgHeight->setConstant(panelHeightFor(sheetHeight()));
    viewBg->setMask(ui::ViewMask::roundedRect({0, 0, view()->bounds().width(), conViewBgHeight->constant()},
                                              kCornerRadius, ui::CornerTopLeft | ui::CornerTopRight));
}

void ColorPickerViewController::viewWillAppear(bool) {
    ui::performWithoutAnimation([&] {
        view()->setBackgroundColor(dimmed(0));
        // A top equal to the sheet's height puts the panel just past the bottom edge, the starting
        // point for the rise in viewDidAppear().
        conViewBgTop->setConstant(sheetHeight());
        view()->layoutIfNeeded();
    });
}

void ColorPickerViewController::viewDidAppear(bool) { settle(kShowDuration, restingTop(), kDimAlpha, false); }

// ---- Closing and dragging

void ColorPickerViewController::settle(double duration, double top, double alpha, bool close) {
    // The first closing call wins: later calls return here, so a closing panel cannot be sent back
    // up or dismissed twice.
    if (closing_) return;
    closing_ = close;
    auto self = std::static_pointer_cast<ColorPickerViewController>(shared_from_this());
    conViewBgTop->setConstant(top);
    ui::animateSpring(
        duration, 0, kDamping, kVelocity, ui::AnimationNone,
        [self, alpha] {
            // The top constant has already changed, so forcing the layout inside the animation
            // block is what makes the panel's move part of the spring.
            self->view()->setBackgroundColor(dimmed(alpha));
            self->view()->layoutIfNeeded();
        },
        [self, close](bool) {
            // The panel is already out of sight, so the dismissal itself is not animated.
            if (close) self->dismiss(false);
        });
}

void ColorPickerViewController::dismissClicked() { settle(kShowDuration, closedTop(), 0, true); }

void ColorPickerViewController::handlePan(ui::PanGestureRecognizer& pan) {
    if (closing_) return;
    switch (pan.state()) {
        case ui::GestureState::Began: initialConViewBgTop = conViewBgTop->constant(); break;
        case ui::GestureState::Changed: {
            double dy = pan.translationIn(viewDismiss->superview()).y;
            // The offset is added to the top saved when the drag began, not to the current top, so
            // successive changes do not add up.
            double top = std::max(restingTop(), initialConViewBgTop + dy);
            conViewBgTop->setConstant(top);
            double panel = conViewBgHeight->constant();
            // The darkening fades with the part of the panel still showing. With a sheet of 800
            // and a resting top of 50 the panel is 750: a top of 50 gives 0.8, 425 gives 0.4 and
            // 800 gives 0.
            double alpha = panel > 0 ? (sheetHeight() - top) * kDimAlpha / panel : kDimAlpha;
            ui::performWithoutAnimation([&] {
                view()->setBackgroundColor(dimmed(std::clamp(alpha, 0.0, kDimAlpha)));
                view()->layoutIfNeeded();
            });
            break;
        }
        case ui::GestureState::Ended:
        case ui::GestureState::Cancelled:
        case ui::GestureState::Failed:
            // The top itself is compared, not the distance dragged: with a panel of 750 resting at
            // 50, a release above 375 returns it, and one at exactly 375 closes the sheet.
            if (conViewBgTop->constant() < conViewBgHeight->constant() / 2)
                settle(kDragSettleDuration, restingTop(), kDimAlpha, false);
            else
                settle(kDragSettleDuration, closedTop(), 0, true);
            break;
        default: break;
    }
}

bool ColorPickerViewController::shouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& touch) {
    auto hit = touch.view();
    // Only a touch on the root view itself counts as the darkened area; anything inside the panel
    // hits the panel or one of its subviews.
    if (&g == dimTap_.get()) return hit == view();
    for (ui::View* v = hit.get(); v; v = v->superview())
        if (dynamic_cast<ui::Control*>(v)) return false;  // buttons, the field, the slider and the wheel
    return true;
}

void ColorPickerViewController::close() {
    if (isClosing()) return;
    // Set before dismissing, so a tap or drag during the platform's animation cannot start a
    // spring as well.
    closing_ = true;
    dismiss(true);
}

void ColorPickerViewController::deliver(const graphics::Color& color) {
    if (delegate) delegate->colorPicked(color, *this);
}

}  // namespace velta
