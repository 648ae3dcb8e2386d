#pragma once
// A window on the virtual clock with a navigation stack over a plain root
// screen, a container set up as at start-up, a share screen that takes what
// it is handed and renders nothing, and helpers that write sample movies
// and wait for a player to load: for the video editor's and the video
// tools' screen tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/SampleMovie.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "share/ShareViewController.h"
#include "tests/kit/LibraryScreenTest.h"
#include "tests/support/AppTest.h"

namespace velta::videotest {

class RootScreen : public ui::ViewController {
public:
    const char* className() const override { return "RootScreen"; }
};

class QuietShare : public ShareViewController {
public:
    void viewDidLoad() override {}
    void viewWillAppear(bool) override {}
    void viewDidAppear(bool) override {}
};

class VideoScreenTest : public testsupport::AppTest {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        AppTest::SetUp();
        kittest::freshApp();
        auto& defaults = foundation::UserDefaults::standard();
        defaults.setInteger("OutputVideoResolution", 720);
        defaults.setInteger("VideoTransitionType", 1);
        driver_ = std::make_unique<ui::TestDriver>();
        root_ = std::make_shared<RootScreen>();
        nav_ = std::make_shared<ui::NavigationController>(root_);
        driver_->show(nav_);
        AppDelegate::shared()->tabBarController = nav_;
        realShare_ = ui::ScreenFactory::makerFor("Comman", "ShareViewController");
        ui::ScreenFactory::registerScreen("Comman", "ShareViewController", [] { return std::make_shared<QuietShare>(); });
    }
    void TearDown() override {
        // The real share screen comes back for the tests that follow.
        ui::ScreenFactory::registerScreen("Comman", "ShareViewController", realShare_);
        ui::Toast::dismiss();
        driver_.reset();
        AppDelegate::resetShared();
        foundation::UserDefaults::resetStandard();
        AppTest::TearDown();
    }

    // A movie of `seconds` in the container's Documents; its picture steps
    // through `colors`, `secondsPerColor` each (the sample's own colours
    // every half second by default).
    std::filesystem::path movie(const std::string& name, double seconds, int width = 160, int height = 90,
                                std::vector<graphics::Color> colors = {}, double secondsPerColor = 0.5) {
        media::SampleMovie sample;
        sample.seconds = seconds;
        sample.width = width;
        sample.height = height;
        sample.secondsPerColor = secondsPerColor;
        if (!colors.empty()) sample.colors = std::move(colors);
        auto path = container().documents() / (name + ".mov");
        std::string why;
        EXPECT_TRUE(sample.write(path.string(), &why)) << why;
        return path;
    }
    // Waits on the real clock (items load in the background) for the
    // player's item to load.
    static void waitForPlayer(const media::PlayerPtr& player) {
        ASSERT_TRUE(player && player->currentItem());
        auto item = player->currentItem();
        EXPECT_TRUE(foundation::RunLoop::main().runUntil(
            [&] { return item->status() != media::PlayerItemStatus::Unknown; }));
        EXPECT_EQ(item->status(), media::PlayerItemStatus::ReadyToPlay) << item->error();
    }
    std::shared_ptr<ShareViewController> pushedShare() {
        return std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
    }

    ui::ScreenFactory::Maker realShare_;
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<RootScreen> root_;
    std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace velta::videotest
