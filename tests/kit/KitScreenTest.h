#pragma once
// A window on the virtual clock with a plain home screen as its root, for
// the kit's sheets: the app delegate keeps that screen as its home screen,
// as the app does once it has started.

#include <gtest/gtest.h>

#include <memory>

#include "app/AppDelegate.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

namespace velta::kittest {

// A plain screen that can present and be presented.
class PlainScreen : public ui::ViewController {
public:
    const char* className() const override { return "PlainScreen"; }
};

class KitScreenTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        foundation::Device::reset();
        foundation::UserDefaults::resetStandard();
        AppDelegate::resetShared();
        driver_ = std::make_unique<ui::TestDriver>();
        home_ = std::make_shared<PlainScreen>();
        driver_->show(home_);
        AppDelegate::shared()->tabBarController = home_;
    }
    void TearDown() override {
        driver_.reset();
        AppDelegate::resetShared();
        foundation::UserDefaults::resetStandard();
        AppTest::TearDown();
    }

    // Presents a new plain screen full screen from `from` and lets the
    // transition end.
    std::shared_ptr<PlainScreen> coverWithScreen(ui::ViewController& from) {
        auto cover = std::make_shared<PlainScreen>();
        cover->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
        from.present(cover, true);
        driver_->advance(1);
        EXPECT_EQ(from.presentedViewController(), cover);
        return cover;
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<PlainScreen> home_;
};

}  // namespace velta::kittest
