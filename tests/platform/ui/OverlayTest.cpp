#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/Button.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Rect;

namespace {

class OverlayTest : public controltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        button = add(std::make_shared<ui::Button>(Rect{100, 400, 190, 44}));
        button->addTarget(ui::TouchUpInside, [this](ui::Control&, ui::ControlEvent) { ++taps; });
    }
    void TearDown() override {
        ui::Toast::dismiss();
        ui::ProgressHUD::dismiss();
        ui->advance(1);
        ScreenTest::TearDown();
    }
    std::shared_ptr<ui::Button> button;
    int taps = 0;
};

}  // namespace

TEST_F(OverlayTest, ToastBlocksTouchesThenGoesAwayOnTheClock) {
    ui::Toast::show("Sticker Saved.", 2.0);
    ui->settle();
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), "Sticker Saved.");
    EXPECT_TRUE(ui->findByTitle("Sticker Saved."));
    ui->tap(button);
    EXPECT_EQ(taps, 0);
    ui->advance(1.9);
    EXPECT_TRUE(ui::Toast::isVisible());
    ui->advance(0.2);
    EXPECT_FALSE(ui::Toast::isVisible());
    ui->tap(button);  // no longer blocked, even while it fades
    EXPECT_EQ(taps, 1);
    ui->advance(1);
    EXPECT_FALSE(ui->findByTitle("Sticker Saved.", false));

    ui::Toast::show("Passing", 1.0, false);
    ui->settle();
    ui->tap(button);
    EXPECT_EQ(taps, 2);
}

TEST_F(OverlayTest, ANewToastReplacesTheOldOneAndKeepsItsOwnTime) {
    ui::Toast::show("First", 1.0);
    ui->advance(0.8);
    ui::Toast::show("Second", 1.0);
    ui->advance(0.5);  // past the first one's time
    EXPECT_EQ(ui::Toast::text(), "Second");
    ui->advance(0.6);
    EXPECT_FALSE(ui::Toast::isVisible());
    ui->advance(1);
    EXPECT_TRUE(ui->findAll([](const ui::View& v) { return std::string(v.className()) == "Overlay"; }, false).empty());
}

TEST_F(OverlayTest, ProgressIndicatorBlocksUntilDismissedFromAnyThread) {
    std::thread([] { ui::ProgressHUD::show("Processing.."); }).join();
    ui->settle();
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(ui::ProgressHUD::text(), "Processing..");
    ui->tap(button);
    EXPECT_EQ(taps, 0);

    ui::ProgressHUD::showProgress(0.4, "Downloading..");  // the same indicator, updated
    ui->settle();
    EXPECT_EQ(ui::ProgressHUD::progress(), 0.4);
    EXPECT_EQ(ui->findAll([](const ui::View& v) { return std::string(v.className()) == "Overlay"; }).size(), 1u);

    ui::ProgressHUD::dismissAfter(0.5);
    ui->advance(0.4);
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    ui->advance(0.2);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    ui->tap(button);
    EXPECT_EQ(taps, 1);

    ui::ProgressHUD::show("Loading..", false);  // a non-blocking one lets taps through
    ui->settle();
    ui->tap(button);
    EXPECT_EQ(taps, 2);
    std::thread([] { ui::ProgressHUD::dismiss(); }).join();
    ui->settle();
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
}
