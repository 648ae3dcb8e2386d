#pragma once
// The root of the app's one navigation stack. When its view loads it puts
// exactly one screen on the stack: the photo-access screen while photo
// access is not granted or a one-time migration is pending, else the home
// screen, which the app delegate keeps.

#include "platform/ui/NavigationController.h"

namespace velta {

class RootNavigationViewController : public ui::NavigationController {
public:
    const char* className() const override { return "RootNavigationViewController"; }
    // Photo access not granted, or any migration flag still NO.
    static bool requiredProcessing();

protected:
    void viewDidLoad() override;
};

}  // namespace velta
