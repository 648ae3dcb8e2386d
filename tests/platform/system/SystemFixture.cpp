/*
 * Puts the process-wide services into a known state before a test and takes the test's
 * replacements out again afterwards. The base fixture is set up first and torn down last, so the
 * services are reset while its world is in place.
 */
#include "tests/platform/system/SystemFixture.h"

#include "platform/foundation/Settings.h"
#include "platform/system/Analytics.h"
#include "platform/system/Application.h"
#include "platform/system/DocumentHandoff.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/FacebookClient.h"
#include "platform/system/NotificationScheduler.h"
#include "platform/system/Pasteboard.h"
#include "platform/system/ShareSheet.h"
#include "platform/system/UrlLauncher.h"

namespace systemtest {

void SystemTest::SetUp() {
    AppTest::SetUp();
    foundation::Date::setClockForTesting([] { return foundation::Date{kStart + foundation::RunLoop::main().now()}; });
    foundation::Settings::setForTesting(foundation::Json::object());
    sys::UrlLauncher::setLauncher([this](const std::vector<std::string>& argv) {
        // The same mutex guards launched(), which copies the list, so a test can read it while a
        // launch is being recorded.
        std::lock_guard lock(launchMutex_);
        launched_.push_back(argv);
        return launcherSucceeds_;
    });
    sys::EventRecorder::shared().clear();
    sys::Analytics::reset();
    sys::FacebookClient::shared().reset();
    sys::ShareSheet::shared().reset();
    sys::Application::shared().reset();
    sys::DocumentHandoff::clear();
    sys::Pasteboard::general().clear();
    // The first shared() call in a test then builds its scheduler on the clock and settings
    // installed above.
    sys::NotificationScheduler::resetShared();
}

void SystemTest::TearDown() {
    sys::NotificationScheduler::resetShared();
    sys::NotificationScheduler::setPrompter(nullptr);
    // The launcher captures this fixture, so it must be gone before the fixture is destroyed.
    sys::UrlLauncher::setLauncher(nullptr);
    foundation::Settings::setForTesting(nullptr);
    foundation::Date::setClockForTesting(nullptr);
    AppTest::TearDown();
}

foundation::Date SystemTest::now() const { return foundation::Date{kStart + foundation::RunLoop::main().now()}; }

}  // namespace systemtest
