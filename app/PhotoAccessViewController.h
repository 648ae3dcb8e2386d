#pragma once
// The photo-access gate: asks for access to the photo library, shows
// "Open Settings" while access is refused, runs the pending one-time
// migrations once access is granted, and 0.5 s later moves on: to
// onboarding while "isFirstTime" is unset, else to the home screen, which
// then is the only screen on the stack.

#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class PhotoAccessViewController : public ui::ViewController {
public:
    static constexpr double kMoveOnDelay = 0.5;
    const char* className() const override { return "PhotoAccessViewController"; }

    // Outlets.
    std::shared_ptr<ui::ImageView> imgLogo;
    std::shared_ptr<ui::Button> btn;  // "Open Settings"
    std::shared_ptr<ui::Label> lblProcessing;
    std::shared_ptr<ui::ActivityIndicatorView> activity;  // spins while shown

    // Actions and steps.
    void Settings();
    void appDidBecomeActive();
    // Runs the pending migrations on the main thread, then moves on.
    void manageApplicationIfNeededAndDismiss();
    void checkConditionAndDismiss();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void showProcessing(bool processing);
    void moveOn();

    foundation::ObserverToken foregroundObserver_;
    bool movingOn_ = false;
};

}  // namespace velta
