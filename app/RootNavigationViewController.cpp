/*
 * Chooses the first screen of the navigation stack once the view has loaded. A pending requirement
 * leads to the gate screen and an early return, so the home screen is not created then.
 */
#include "app/RootNavigationViewController.h"

#include "app/AppDelegate.h"
#include "app/AppMigrations.h"
#include "platform/photos/Authorization.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Main", "RootNavigationViewController", RootNavigationViewController);

bool RootNavigationViewController::requiredProcessing() {
    return photos::Authorization::status() != photos::AuthorizationStatus::Authorized || AppMigrations::anyPending();
}

void RootNavigationViewController::viewDidLoad() {
    NavigationController::viewDidLoad();
    setNavigationBarHidden(true);
    if (requiredProcessing()) {
        if (auto gate = ui::ScreenFactory::instantiate("Main", "PhotoAccessViewController"))
            setViewControllers({gate}, false);
        return;
    }
    auto app = AppDelegate::shared();
    // Kept on the delegate because the settings actions push and present through this same
    // instance.
    app->tabBarController = ui::ScreenFactory::instantiate("Home", "HomeSelectionViewController");
    if (app->tabBarController) setViewControllers({app->tabBarController}, false);
}

}  // namespace velta
