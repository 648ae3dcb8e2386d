/*
 * Gives the share tests a fixture that drives the real share screen and lets them read back what
 * it did. SetUp clears process-wide state and shows a navigation stack; a test then sets defaults
 * and installed apps, calls push or pushPicture, taps a target by title and calls settle. Library
 * answers come from background work while delays and animations follow the virtual clock, so
 * settle moves both in turn. Results are read from the album folder, the event recorder and the
 * screen's own fields. TearDown drains background work before it puts the shared settings back.
 */
#pragma once
// The share screen pushed on a navigation stack in a window on the virtual
// clock, over a real photo library in temporary Pictures and Videos folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/system/Analytics.h"
#include "platform/system/Application.h"
#include "platform/system/DocumentHandoff.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/Pasteboard.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "share/ShareViewController.h"
#include "tests/support/AppTest.h"

namespace velta::sharetest {

namespace fs = std::filesystem;

// The root of the stack, so that popping a share screen leaves something under it.
class PlainScreen : public ui::ViewController {
public:
    const char* className() const override { return "PlainScreen"; }
};

class ShareScreenTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        pictures_ = tempDir_ / "Pictures";
        fs::create_directories(pictures_);
        photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{pictures_, tempDir_ / "Videos"});
        // These objects are shared by the whole process. An event or hand-off left by an earlier
        // test would break the checks that compare exact lists.
        foundation::Device::reset();
        foundation::UserDefaults::resetStandard();
        sys::EventRecorder::shared().clear();
        sys::Analytics::reset();
        sys::Application::shared().reset();
        sys::DocumentHandoff::clear();
        sys::ShareSheet::shared().reset();
        sys::Pasteboard::general().clear();
        AppDelegate::resetShared();
        driver_ = std::make_unique<ui::TestDriver>();
        home_ = std::make_shared<PlainScreen>();
        nav_ = std::make_shared<ui::NavigationController>(home_);
        nav_->setNavigationBarHidden(true);
        driver_->show(nav_);
        AppDelegate::shared()->tabBarController = nav_;
    }
    void TearDown() override {
        ui::Toast::dismiss();
        driver_.reset();
        nav_.reset();
        // Work started by a screen may still be running. It has to finish before the settings,
        // defaults and library folders below are changed under it.
        foundation::waitForBackgroundIdle();
        AppDelegate::resetShared();
        foundation::Settings::setForTesting(nullptr);
        foundation::UserDefaults::resetStandard();
        sys::DocumentHandoff::clear();
        sys::ShareSheet::shared().reset();
        AppTest::TearDown();
        photos::PhotoLibrary::setSharedFolders(std::nullopt);
    }

    // Static, so that configure lambdas without a capture can call it.
    static graphics::ImagePtr picture(int width = 64, int height = 48) {
        return graphics::Image::filled(width, height, graphics::Color::rgba(0.9, 0.2, 0.1));
    }

    void setAutoSave(bool on) { foundation::UserDefaults::standard().setBool("AutoSave", on); }
    // Other apps that count as installed ("instagram", "fb", "whatsapp").
    void installApps(std::vector<std::string> schemes) {
        // An empty list still writes the key with an empty array, so "nothing installed" is stated
        // outright.
        auto list = foundation::Json::array();
        for (auto& s : schemes) list.push_back(s);
        foundation::Settings::setForTesting(foundation::Json{{"installedApps", list}});
    }

    // The share screen from the factory, configured, pushed and settled.
    std::shared_ptr<ShareViewController> push(const std::function<void(ShareViewController&)>& configure) {
        auto screen = std::dynamic_pointer_cast<ShareViewController>(
            ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
        // ASSERT_NE cannot be used in a function that returns a value. The failure is recorded,
        // null is returned, and the caller's ASSERT_TRUE ends the test.
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        // The fields are set before the push, so they are in place when the screen loads.
        configure(*screen);
        nav_->pushViewController(screen, true);
        // Moves the clock only 0.01 s, which leaves the 0.25 s wait before an automatic save still
        // pending.
        driver_->advance(0.01);
        return screen;
    }
    std::shared_ptr<ShareViewController> pushPicture(const std::function<void(ShareViewController&)>& more = {}) {
        // The defaults are set first and `more` runs last, so a test can override either of them.
        // An empty `more` is skipped, since calling it would throw.
        return push([&](ShareViewController& s) {
            s.isImage = true;
            s.videoThumbImage = picture();
            if (more) more(s);
        });
    }

    // Lets background library work answer and the clock move on.
    void settle(double seconds = 1.5) {
        // Each pass finishes the background work, delivers its answers on the loop, then moves the
        // clock 0.1 s; settle(0.3) makes three passes. The order lets an answer start a delay that
        // the same pass already counts down.
        for (double t = 0; t < seconds; t += 0.1) {
            foundation::waitForBackgroundIdle();
            // The condition is never true, so the loop keeps running for its 0.02 s limit and
            // handles whatever was posted.
            loop().runUntil([] { return false; }, 0.02);
            driver_->advance(0.1);
        }
        // The last step of the clock may have started new work, so it is drained once more.
        foundation::waitForBackgroundIdle();
        loop().runUntil([] { return false; }, 0.02);
        driver_->settle();
    }

    // Taps the target titled `title` in the target list.
    void tapTarget(const std::string& title) {
        auto cell = driver_->findByTitle(title);
        // A failure here leaves only this helper. The test itself carries on, and its later checks
        // fail too.
        ASSERT_NE(cell, nullptr) << "no target " << title;
        driver_->tap(cell);
    }

    std::vector<fs::path> albumFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        // With an error code the iterator becomes the end iterator when the album does not exist,
        // so "no album yet" reads as no files instead of throwing. The order of the files is
        // unspecified, so tests use files[0] only after checking for a single file.
        for (const auto& entry : fs::directory_iterator(pictures_ / ShareViewController::kAlbumName, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
        return files;
    }

    std::vector<std::string> analyticsNames() const {
        std::vector<std::string> names;
        // Names keep the order in which the recorder returns the events, and the tests compare the
        // whole list, so an extra or repeated event fails them.
        for (const auto& event : sys::EventRecorder::shared().eventsOfKind("analytics"))
            names.push_back(event.detail["name"].get<std::string>());
        return names;
    }
    std::vector<std::string> openedURLs() const {
        std::vector<std::string> urls;
        for (const auto& event : sys::EventRecorder::shared().eventsOfKind("openURL"))
            urls.push_back(event.detail["url"].get<std::string>());
        return urls;
    }

    fs::path pictures_;
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<PlainScreen> home_;
    std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace velta::sharetest
