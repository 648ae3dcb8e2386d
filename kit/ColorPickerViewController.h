#pragma once
// The colour sheet: a tall panel (its child, the picking controller, fills
// it) that rises from the bottom over the darkened screen and can be
// pulled down to close. The confirmed colour goes to `delegate`; `usedFor`
// is the caller's own tag (0 canvas or background colour, 1 tint of the
// selected sticker), handed back unchanged.
//
// Geometry: the panel rests with its top at the top safe-area inset + 30
// points and reaches the bottom edge (its height follows the sheet's on
// every layout pass); its two top corners are rounded by 10.
// Timings: rises with a 0.5 s spring (damping 1, velocity 0.2) darkening
// to black at 0.8; dismissClicked leaves with the same spring. A drag
// moves the panel (never above rest, the darkening following it); on
// release a 0.3 s spring returns it when its top is above half the
// panel's height, else takes it out and the sheet closes.
//
// The sheet always shows: showColorPicker presents it from the top-most
// screen over the home screen, even when that already presents another.

#include <cstdint>
#include <memory>

#include "kit/ColorPickerDelegate.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ColorPickerViewCointainerController;

class ColorPickerViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kStoryboard = "Comman";
    static constexpr const char* kIdentifier = "ColorPickerViewController";
    static constexpr double kTopGap = 30, kCornerRadius = 10;
    static constexpr double kShowDuration = 0.5, kDragSettleDuration = 0.3, kDamping = 1.0, kVelocity = 0.2;
    static constexpr double kDimAlpha = 0.8;

    const char* className() const override { return "ColorPickerViewController"; }

    // Opens the sheet as every caller does: made from its storyboard, over
    // the current context, with `usedFor` and `delegate` set, presented
    // animated from the top-most screen over `from` (the home screen the
    // app delegate keeps when null). Null when it could not be made or
    // there is no screen on show to present from.
    static std::shared_ptr<ColorPickerViewController> showColorPicker(
        const std::shared_ptr<ColorPickerDelegate>& delegate, uint64_t usedFor = 0,
        const std::shared_ptr<ui::ViewController>& from = nullptr);

    // Held until the sheet ends.
    std::shared_ptr<ColorPickerDelegate> delegate;
    uint64_t usedFor = 0;

    // Outlets.
    std::shared_ptr<ui::View> viewBg;       // the panel
    std::shared_ptr<ui::View> viewDismiss;  // carries the drag; holds the picking controller's view
    std::shared_ptr<ui::LayoutConstant> conViewBgTop = std::make_shared<ui::LayoutConstant>();
    std::shared_ptr<ui::LayoutConstant> conViewBgHeight = std::make_shared<ui::LayoutConstant>();
    double initialConViewBgTop = 0;
    std::shared_ptr<ColorPickerViewCointainerController> container;

    // The panel's resting top offset and its height in a sheet this tall.
    static double restingTop();
    static double panelHeightFor(double sheetHeight) { return sheetHeight - restingTop(); }

    void dismissClicked();
    void handlePan(ui::PanGestureRecognizer& pan);
    // Drags start anywhere on the panel but on its controls and the wheel.
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;
    // Sends the colour to the delegate.
    void deliver(const graphics::Color& color);
    // Once closing has started no further colour is taken.
    bool isClosing() const { return closing_ || isBeingDismissed(); }
    // Closes with the platform's animated dismissal.
    void close();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    double sheetHeight() { return view()->bounds().height(); }
    // Moves the panel to `top` and the darkening to `alpha` with a spring,
    // then closes the sheet when `close` is set.
    void settle(double duration, double top, double alpha, bool close);
    // Where the panel goes when it leaves: below the screen.
    double closedTop() { return conViewBgHeight->constant() + restingTop(); }

    std::shared_ptr<ui::GestureRecognizer> dimTap_, pan_;
    bool closing_ = false;
};

}  // namespace velta
