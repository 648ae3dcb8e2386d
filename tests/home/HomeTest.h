#pragma once
// The world of home's screen tests: a fresh container on the virtual clock,
// a photo library over temporary Pictures and Videos folders with access
// granted, a fresh app delegate, and a window driven by the ui test driver.
// Helpers store drafts (with or without a readable thumbnail) the way the
// editors leave them, and find views by accessibility label.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "editors/photo/ImageEditorViewController.h"
#include "home/HomeSelectionViewController.h"
#include "model/Draft.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PictureCatalogue.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "tests/support/AppTest.h"

namespace velta::hometest {

namespace fs = std::filesystem;

// What a draft's thumbnail file holds.
enum class Thumb { Picture, Missing, Garbage };

class HomeTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        static const bool pictures = [] {
            graphics::PictureCatalogue::shared().addFolder(fs::path(VELTA_BINARY_DIR) / "resources" / "Pictures");
            return true;
        }();
        (void)pictures;
        fs::create_directories(tempDir_ / "Pictures");
        fs::create_directories(tempDir_ / "Videos");
        photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{tempDir_ / "Pictures", tempDir_ / "Videos"});
        photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized);
        foundation::UserDefaults::resetStandard();
        foundation::Device::reset();
        AppDelegate::resetShared();
        driver_ = std::make_unique<ui::TestDriver>();
    }
    void TearDown() override {
        if (recordingEditors_)
            ui::ScreenFactory::registerScreen("Image", "ImageEditorViewController",
                                              [] { return std::make_shared<ImageEditorViewController>(); });
        imageEditors_.clear();
        recordingEditors_ = false;
        ui::ProgressHUD::dismiss();
        ui::Toast::dismiss();
        driver_.reset();
        AppDelegate::resetShared();
        AppTest::TearDown();
        photos::PhotoLibrary::setSharedFolders(std::nullopt);
        foundation::Device::reset();
    }

    // Home at the root of the main navigation stack, kept by the app delegate.
    std::shared_ptr<HomeSelectionViewController> showHome() {
        auto home = std::dynamic_pointer_cast<HomeSelectionViewController>(
            ui::ScreenFactory::instantiate("Home", "HomeSelectionViewController"));
        EXPECT_NE(home, nullptr);
        navigation_ = std::make_shared<ui::NavigationController>(home);
        AppDelegate::shared()->tabBarController = home;
        driver_->show(navigation_);
        return home;
    }

    // Background work (library answers, exports) and the virtual clock's
    // delays played out until `done` holds or about a minute passed.
    bool settleUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            foundation::waitForBackgroundIdle();
            loop().runUntil(done, 0.1);
            advance(0.2);
        }
        return done();
    }

    // From now on the photo editors made by name are kept in imageEditors_
    // (a draft without its pictures closes its editor at once).
    void recordImageEditors() {
        recordingEditors_ = true;
        ui::ScreenFactory::registerScreen("Image", "ImageEditorViewController", [this] {
            imageEditors_.push_back(std::make_shared<ImageEditorViewController>());
            return imageEditors_.back();
        });
    }

    ui::ViewPtr findByLabel(const std::string& label) {
        auto found = driver_->findAll([&](const ui::View& v) { return v.accessibilityLabel() == label; });
        return found.empty() ? nullptr : found.back();
    }

    // A draft of `type` saved `secondsAgo` before now under `name`, listed
    // after the drafts already stored.
    std::shared_ptr<Draft> storeDraft(uint64_t type, double date, const std::string& name,
                                      Thumb thumb = Thumb::Picture, int thumbW = 200, int thumbH = 300) {
        auto draft = std::make_shared<Draft>();
        draft->draftType = type;
        draft->draftName = name;
        draft->draftDate = foundation::Date{date};
        draft->draftThumbPath = Draft::kThumbName;
        if (auto folder = StoragePaths::draftFolder(name)) {
            fs::create_directories(*folder);
            if (thumb == Thumb::Picture) {
                auto picture = graphics::Image::filled(thumbW, thumbH, graphics::Color::rgba(1, 0, 0));
                EXPECT_TRUE(graphics::ImageCodec::writePNG(*picture, *folder / Draft::kThumbName));
            }
            if (thumb == Thumb::Garbage) std::ofstream(*folder / Draft::kThumbName) << "not a picture";
        }
        auto list = DraftArchive::loadDrafts().value_or(DraftArchive::DraftList{});
        list.push_back(draft);
        EXPECT_TRUE(DraftArchive::storeDrafts(list));
        return draft;
    }
    static std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        for (const auto& d : DraftArchive::loadDrafts().value_or(DraftArchive::DraftList{}))
            names.push_back(d->draftName.value_or(""));
        return names;
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::vector<std::shared_ptr<ImageEditorViewController>> imageEditors_;
    bool recordingEditors_ = false;  // the factory holds this fixture until TearDown
};

}  // namespace velta::hometest
