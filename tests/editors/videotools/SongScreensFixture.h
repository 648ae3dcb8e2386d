#pragma once
// The song screens' test world: the app shell's fresh container, a screen
// that asks for music (named like the video editor, so a pick returns to
// it) at the bottom of a navigation stack shown by the ui test driver, and
// helpers that open the song screens and wait for their network work.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editors/videotools/SongCategoryViewController.h"
#include "kit/SongPickerDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "tests/app/ShellTest.h"

namespace velta::songtest {

namespace fs = std::filesystem;

struct Pick {
    fs::path url;
    std::string name;
};

class MusicHost : public ui::ViewController, public SongPickerDelegate {
public:
    const char* className() const override { return "VideoEditorViewController"; }
    void songPickedwith(const fs::path& url, const std::string& name) override { picks.push_back({url, name}); }
    std::vector<Pick> picks;
};

class SongScreensTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
        host_ = std::make_shared<MusicHost>();
        nav_ = std::make_shared<ui::NavigationController>(host_);
        driver_ = std::make_unique<ui::TestDriver>();
        driver_->show(nav_);
    }
    void TearDown() override {
        driver_.reset();
        nav_.reset();
        host_.reset();
        net::Reachability::setOverride(std::nullopt);
        ShellTest::TearDown();
    }

    // Points the app at a back end: its API and its top-songs feed.
    static void useBackEnd(const std::string& origin, const std::string& feed) {
        foundation::Settings::setForTesting({{"backEnd", origin}, {"topSongsFeedURL", feed}});
    }

    // Pushes "Select Track" as the music panels do and waits for the catalogue request.
    std::shared_ptr<SongCategoryViewController> openCategories() {
        auto screen = std::dynamic_pointer_cast<SongCategoryViewController>(makeSongPicker(host_));
        EXPECT_TRUE(screen) << "Video/SongCategoryViewController is not registered";
        if (!screen) return nullptr;
        EXPECT_EQ(screen->delegate.lock(), host_);
        nav_->pushViewController(screen, false);
        settle();
        waitFor([] { return !ui::ProgressHUD::isVisible(); });
        return screen;
    }

    bool waitFor(const std::function<bool()>& done) {
        bool ok = loop().runUntil(done, 30);
        settle();
        return ok;
    }

    void settle(double seconds = 0.6) {
        driver_->advance(seconds);
        foundation::waitForBackgroundIdle();
        driver_->advance(0.1);
    }

    ui::ViewPtr labelled(const std::string& label) const {
        auto found = driver_->findAll([&](const ui::View& v) { return v.accessibilityLabel() == label; });
        return found.empty() ? nullptr : found.back();
    }

    void tapLabelled(const std::string& label) {
        auto view = labelled(label);
        ASSERT_TRUE(view) << "nothing on screen is labelled " << label;
        driver_->tap(view);
        settle();
    }

    template <class Screen>
    std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(nav_->viewControllers().back());
    }

    fs::path music() const { return documents() / "MUSIC"; }

    std::shared_ptr<MusicHost> host_;
    std::shared_ptr<ui::NavigationController> nav_;
    std::unique_ptr<ui::TestDriver> driver_;
};

}  // namespace velta::songtest
