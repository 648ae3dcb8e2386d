#pragma once
// A window on the virtual clock with a navigation stack whose root is a
// plain home screen, a container with the built-in packs installed as at
// start-up, and helpers that open the photo editor on a generated photo
// and drive its tools with a finger.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "editors/photo/ImageEditorViewController.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "tests/kit/LibraryScreenTest.h"
#include "tests/support/AppTest.h"
#include "tests/support/PictureDifference.h"

namespace velta::phototest {

class HomeScreen : public ui::ViewController {
public:
    const char* className() const override { return "HomeScreen"; }
};

// A photo with colour in both directions, so every filter and adjustment
// shows: red grows to the right, green downwards, blue is constant.
inline graphics::ImagePtr gradientPhoto(int width, int height) {
    auto picture = graphics::Image::create(width, height);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = picture->row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t r = uint32_t(40 + 180 * x / width), g = uint32_t(40 + 180 * y / height), b = 120;
            row[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return picture;
}

using testsupport::comparePictures;

class PhotoEditorTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        kittest::freshApp();
        AppDelegate::shared()->chcekForDefaultItems();
        foundation::UserDefaults::standard().setInteger("ImageQuality", 2);
        driver_ = std::make_unique<ui::TestDriver>();
        home_ = std::make_shared<HomeScreen>();
        nav_ = std::make_shared<ui::NavigationController>(home_);
        driver_->show(nav_);
        AppDelegate::shared()->tabBarController = nav_;
    }
    void TearDown() override {
        ui::Toast::dismiss();
        driver_.reset();
        AppDelegate::resetShared();
        foundation::UserDefaults::resetStandard();
        AppTest::TearDown();
    }

    std::shared_ptr<ImageEditorViewController> openEditor(graphics::ImagePtr photo,
                                                          std::shared_ptr<Draft> draft = nullptr) {
        auto editor = std::dynamic_pointer_cast<ImageEditorViewController>(
            ui::ScreenFactory::instantiate("Image", "ImageEditorViewController"));
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        editor->image = std::move(photo);
        editor->draft = std::move(draft);
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        return editor;
    }

    // Scrolls the tool strip to the tool and taps it.
    void tapTool(ImageEditorViewController& editor, const std::string& title) {
        int index = -1;
        for (size_t i = 0; i < editor.arrayEditFeatures.size(); ++i)
            if (editor.arrayEditFeatures[i]->strEditFeatureTitle == title) index = int(i);
        ASSERT_GE(index, 0) << title;
        editor.collectionVw->scrollToItem({0, index}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        auto cell = editor.collectionVw->cellForItem({0, index});
        ASSERT_TRUE(cell) << title;
        driver_->tap(cell);
        driver_->advance(1);
    }
    // Taps the visible view labelled `title` inside `root`.
    void tapIn(const ui::ViewPtr& root, const std::string& title) {
        auto found = driver_->findAll([&](const ui::View& v) {
            if (v.accessibilityLabel() != title && v.title() != title) return false;
            for (auto* p = &v; p; p = p->superview())
                if (p == root.get()) return true;
            return false;
        });
        ASSERT_FALSE(found.empty()) << title;
        driver_->tap(found.back());
        driver_->advance(1);
    }
    // Drags the slider's thumb to `fraction` of its track.
    void dragSlider(ui::Slider& slider, double fraction) {
        auto from = slider.pointForValue(slider.value());
        auto to = slider.pointForValue(slider.minimumValue() + fraction * (slider.maximumValue() - slider.minimumValue()));
        auto* window = driver_->window().get();
        driver_->drag(slider.convertPointTo(from, window), slider.convertPointTo(to, window), 0.3, 10);
        driver_->advance(0.5);
    }
    graphics::ImagePtr shownPicture(const ImageEditorViewController& editor) {
        return editor.mainImageView->image();
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<HomeScreen> home_;
    std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace velta::phototest
