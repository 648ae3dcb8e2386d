#pragma once
// The world of the sign-in, sign-up, profile and forgotten-password tests:
// the account test world (container, photo library, window), the back end
// given by `useBackEnd`, log lines captured, and helpers that drive the
// screens as a finger would.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "account/AccountAnswer.h"
#include "account/ForgotPasswordViewController.h"
#include "account/SignUpViewController.h"
#include "account/SigninViewController.h"
#include "account/UpdatProfileViewController.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/CropScreenController.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "tests/account/AccountTest.h"

namespace velta::accounttest {

class SignInTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        previousSink_ = foundation::setLogSink([this](std::string_view line) { log_ += std::string(line) + "\n"; });
    }
    void TearDown() override {
        foundation::setLogSink(previousSink_);
        foundation::Settings::setForTesting(nullptr);
        AccountTest::TearDown();
    }
    static void useBackEnd(const std::string& origin) {
        foundation::Settings::setForTesting(foundation::Json{{"backEnd", origin}});
    }

    // The screen pushed over a plain first screen.
    template <class Screen>
    std::shared_ptr<Screen> open(const char* identifier) {
        auto screen = std::dynamic_pointer_cast<Screen>(ui::ScreenFactory::instantiate("User", identifier));
        EXPECT_NE(screen, nullptr) << identifier;
        if (!screen) return nullptr;
        showInNavigation(std::make_shared<ui::ViewController>());
        navigation_->pushViewController(screen, false);
        driver_->advance(0.5);
        return screen;
    }
    // Presses the submit button and waits until the answer has been handled
    // (the button shows again); false when nothing was sent or no answer
    // came. The press runs no queued work, so even an instant answer is
    // seen arriving.
    bool submitAndWait(AccountScreen& screen) {
        screen.btn->sendActions(ui::TouchUpInside);
        if (!screen.btn->isHidden()) return false;  // nothing was sent
        bool answered = loop().runUntil([&] { return !screen.btn->isHidden(); }, 60);
        driver_->advance(1);
        return answered;
    }
    bool onTop(const std::shared_ptr<ui::ViewController>& screen) const {
        return navigation_->topViewController() == screen;
    }
    bool atRoot() const { return navigation_->viewControllers().size() == 1; }

    // Picks `photo` in the media picker the screen opens and confirms the
    // square crop; the crop screen it showed.
    std::shared_ptr<CropScreenController> pickAndCrop(ProfileFormScreen& screen, const photos::AssetPtr& photo,
                                                      bool confirm = true) {
        screen.addPhoto();
        driver_->advance(1);
        auto shown = screen.presentedViewController() ? screen.presentedViewController()
                                                      : navigation_->presentedViewController();
        auto pickerStack = std::dynamic_pointer_cast<ui::NavigationController>(shown);
        auto picker = pickerStack ? std::dynamic_pointer_cast<TavorinMediaPickerController>(pickerStack->topViewController())
                                  : nullptr;
        EXPECT_NE(picker, nullptr) << "the media picker shows";
        if (!picker || !picker->deletage) return nullptr;
        EXPECT_EQ(picker->mediaType, 1) << "photos only";
        picker->deletage->imageSelectionDidFinishWithImage(photo, picker);
        driver_->advance(1);
        auto crop = std::dynamic_pointer_cast<CropScreenController>(navigation_->topViewController());
        EXPECT_NE(crop, nullptr) << "the crop screen is pushed";
        if (!crop) return nullptr;
        EXPECT_EQ(navigation_->presentedViewController(), nullptr) << "the picker is gone";
        if (confirm) crop->done();
        else crop->cancel();
        driver_->advance(1);
        return crop;
    }

    // The bytes of the stored defaults file.
    static std::string defaultsFileBytes() {
        foundation::UserDefaults::standard().synchronize();
        std::string all;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(foundation::Container::current().preferences(), ec)) {
            std::ifstream in(e.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    std::string log_;

private:
    foundation::LogSink previousSink_;
};

}  // namespace velta::accounttest
