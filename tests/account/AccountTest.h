#pragma once
// The world of the scheduler and hashtag tests: a fresh container on the
// virtual clock, the app's clock tied to it (so reminders come due as the
// clock moves), a photo library over temporary folders with access
// granted, a fresh notification scheduler and app delegate, and a window
// driven by the ui test driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/InstagramPost.h"
#include "app/ScheduledPostStore.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PictureCatalogue.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/NotificationScheduler.h"
#include "platform/system/Pasteboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "tests/support/AppTest.h"

namespace velta::accounttest {

namespace fs = std::filesystem;

// 2026-03-10 12:00 UTC, the app's "now" when the virtual clock is at 0.
inline const foundation::Date kStart = foundation::Date::fromUnixTime(1773144000);

// A post record.
inline std::shared_ptr<InstagramPost> makePost(const std::string& id, std::optional<foundation::Date> date,
                                               const std::string& caption = "", const std::string& asset = "") {
    auto post = std::make_shared<InstagramPost>();
    post->notificationId = id;
    post->dateToSchedule = date;
    post->caption = caption;
    if (!asset.empty()) post->assetIdentifier = asset;
    return post;
}

class AccountTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        static const bool pictures = [] {
            graphics::PictureCatalogue::shared().addFolder(fs::path(VELTA_BINARY_DIR) / "resources" / "Pictures");
            return true;
        }();
        (void)pictures;
        foundation::Date::setClockForTesting([] { return kStart.addingTimeInterval(foundation::RunLoop::main().now()); });
        fs::create_directories(tempDir_ / "Pictures");
        fs::create_directories(tempDir_ / "Videos");
        photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{tempDir_ / "Pictures", tempDir_ / "Videos"});
        photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized);
        foundation::UserDefaults::resetStandard();
        foundation::Device::reset();
        sys::NotificationScheduler::resetShared();
        sys::Pasteboard::general().clear();
        AppDelegate::resetShared();
        driver_ = std::make_unique<ui::TestDriver>();
    }
    void TearDown() override {
        ui::ProgressHUD::dismiss();
        ui::Toast::dismiss();
        driver_.reset();
        AppDelegate::resetShared();
        sys::NotificationScheduler::resetShared();
        AppTest::TearDown();
        photos::PhotoLibrary::setSharedFolders(std::nullopt);
        foundation::Date::setClockForTesting(nullptr);
        foundation::Device::reset();
    }

    // A JPEG in the library's Pictures folder, as its library item.
    photos::AssetPtr libraryPhoto(const std::string& name, int width = 64, int height = 48) {
        auto path = tempDir_ / "Pictures" / name;
        auto image = graphics::Image::filled(width, height, graphics::Color::rgba(0.2, 0.5, 0.8));
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*image, path, 0.9));
        for (const auto& asset : photos::PhotoLibrary::shared()->fetchAssets())
            if (asset->filePath.filename() == name) return asset;
        ADD_FAILURE() << "the library does not list " << name;
        return nullptr;
    }

    // The uids of the pending reminders, soonest first.
    static std::vector<std::string> pendingUids() {
        std::vector<std::string> uids;
        for (const auto& n : sys::NotificationScheduler::shared()->pendingNotifications())
            uids.push_back(n.userInfo.value("uid", std::string("<none>")));
        return uids;
    }

    static ScheduledPostStore::PostList stored() {
        return ScheduledPostStore::loadPosts().value_or(ScheduledPostStore::PostList{});
    }

    // A screen at the root of a shown navigation stack.
    std::shared_ptr<ui::NavigationController> showInNavigation(const std::shared_ptr<ui::ViewController>& screen) {
        navigation_ = std::make_shared<ui::NavigationController>(screen);
        navigation_->setNavigationBarHidden(true);
        driver_->show(navigation_);
        return navigation_;
    }

    bool settleUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            foundation::waitForBackgroundIdle();
            loop().runUntil(done, 0.1);
            advance(0.2);
        }
        return done();
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

// For screens that open other apps: the recorded system calls start empty
// and the settings a test sets are dropped after it.
class LinkOpeningTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        sys::EventRecorder::shared().clear();
    }
    void TearDown() override {
        foundation::Settings::setForTesting(nullptr);
        AccountTest::TearDown();
    }
    // The addresses the system was asked to open, in order.
    static std::vector<std::string> openedAddresses() {
        std::vector<std::string> out;
        for (const auto& event : sys::EventRecorder::shared().eventsOfKind("openURL"))
            out.push_back(event.detail.value("url", std::string()));
        return out;
    }
};

}  // namespace velta::accounttest
