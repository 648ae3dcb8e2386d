#pragma once
// The home what's-new sheet: a tall panel pulled down from the top over the
// dimmed screen, showing the product's what's-new web page (its address is
// the setting "whatsNewPageURL"). Showing it sets "InstructionHome".
//
// Geometry and timings: the panel rests 30 points below the top safe-area
// inset and reaches the bottom; it comes in with a 0.5 s spring (damping
// 1, velocity 0.2) dimming to black at 0.8; dismissClicked slides it out in
// 0.5 s and closes. A drag anywhere on the panel except on viewDismiss
// moves it down with the finger (never above rest), dimming with
// (sheet height - top) x 0.8 / panel height; let go with the top under
// half the panel's height it returns in 0.3 s, else it closes in 0.3 s.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

namespace velta {

class HomeInstructionViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kStoryboard = "Extra";
    static constexpr const char* kIdentifier = "HomeInstructionViewController";
    static constexpr double kRestBelowInset = 30;
    static constexpr double kDimAlpha = 0.8;
    static constexpr double kShowDuration = 0.5, kSnapDuration = 0.3;

    const char* className() const override { return "HomeInstructionViewController"; }

    // Outlets.
    std::shared_ptr<ui::WebView> web;
    std::shared_ptr<ui::View> viewBg;
    std::shared_ptr<ui::View> viewDismiss;  // the handle row: its own touches never drag
    std::shared_ptr<ui::Button> btnClose;
    double initialConViewBgTop = 0;  // the panel's top at rest

    // Actions.
    void dismissClicked();
    void handlePan(ui::PanGestureRecognizer& pan);
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

    // The panel's top offset now.
    double conViewBgTop() const;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void placePanel(double top);
    void close(double duration);

    bool closing_ = false;
};

}  // namespace velta
