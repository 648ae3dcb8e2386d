/*
 * Runs the delegate's launch sequence to its end before the root screen is made, shows that
 * screen, and only then reports the app active, so each stage finds the earlier one finished.
 */
#include "app/AppLaunch.h"

#include "app/AppDelegate.h"
#include "platform/system/NotificationScheduler.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

void launchApp(const std::shared_ptr<ui::Window>& window) {
    auto app = AppDelegate::shared();
    LaunchOptions launch;
    launch.localNotification = sys::NotificationScheduler::shared()->launchNotification();
    app->applicationDidFinishLaunchingWithOptions(launch);
    window->setRootViewController(ui::ScreenFactory::instantiate("Main", "RootNavigationViewController"));
    window->makeKeyAndVisible();
    app->applicationDidBecomeActive();
}

}  // namespace velta
