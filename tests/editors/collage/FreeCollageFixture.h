/*
 * Every test builds its own driver, home screen and navigation stack in SetUp, and an editor joins
 * that stack through push, which advances the virtual clock by a second so the transition can end
 * before the test touches anything. openEditor chains makeEditor, setImages and push; a derived
 * fixture may call the first and last itself and configure the controller in between. The strip
 * helpers find cells by accessibility label and scroll each candidate into view first. App
 * delegate, user defaults, toast and progress HUD are shared by the whole process, so TearDown
 * clears them for the next test.
 */
#pragma once
// A window on the virtual clock with a navigation stack whose root is a
// plain home screen, a container with the built-in content installed as at
// start-up, and helpers that open the free collage on generated photos and
// drive it with a finger.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "editors/collage/FreeCollageViewController.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "tests/kit/LibraryScreenTest.h"
#include "tests/support/AppTest.h"

namespace velta::collagetest {

class HomeScreen : public ui::ViewController {
public:
    const char* className() const override { return "HomeScreen"; }
};

inline graphics::ImagePtr plainPhoto(int width, int height, graphics::Color color = graphics::Color::rgba(0.2, 0.5, 0.8)) {
    return graphics::Image::filled(width, height, color);
}

class FreeCollageTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        kittest::freshApp();
        AppDelegate::shared()->chcekForDefaultItems();
        auto& defaults = foundation::UserDefaults::standard();
        defaults.setInteger("ImageQuality", 2);
        defaults.setBool("VibrateEffect", true);
        defaults.setBool("InstructionLayout", true);  // the first-use hint was seen
        driver_ = std::make_unique<ui::TestDriver>();
        home_ = std::make_shared<HomeScreen>();
        nav_ = std::make_shared<ui::NavigationController>(home_);
        driver_->show(nav_);
        // The shared delegate now holds this stack too, which is one reason TearDown has to reset
        // it.
        AppDelegate::shared()->tabBarController = nav_;
    }
    void TearDown() override {
        ui::Toast::dismiss();
        ui::ProgressHUD::dismiss();
        // The driver goes first, while the delegate and the defaults it ran against still exist;
        // home_ and nav_ follow when the fixture itself is destroyed.
        driver_.reset();
        AppDelegate::resetShared();
        foundation::UserDefaults::resetStandard();
        AppTest::TearDown();
    }

    std::shared_ptr<FreeCollageViewController> makeEditor() {
        auto editor = std::dynamic_pointer_cast<FreeCollageViewController>(
            ui::ScreenFactory::instantiate("FreeCollage", "FreeCollageViewController"));
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed cast is
        // recorded here and null travels on to the caller.
        EXPECT_TRUE(editor);
        return editor;
    }
    std::shared_ptr<FreeCollageViewController> push(std::shared_ptr<FreeCollageViewController> editor) {
        if (!editor) return nullptr;
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        return editor;
    }
    std::shared_ptr<FreeCollageViewController> openEditor(const std::vector<graphics::ImagePtr>& photos) {
        auto editor = makeEditor();
        // The photos are handed over before the push, so the editor has them by the time it
        // appears.
        if (editor) editor->setImages(photos, true);
        return push(editor);
    }
    std::vector<graphics::ImagePtr> photos(size_t count, int width = 400, int height = 300) {
        std::vector<graphics::ImagePtr> list;
        for (size_t i = 0; i < count; ++i) list.push_back(plainPhoto(width, height));
        return list;
    }
    foundation::Point onScreen(const ui::View& view, foundation::Point point) {
        return view.convertPointTo(point, driver_->window().get());
    }
    // Taps the strip's cell titled `title` (scrolled into view).
    void tapCell(FreeCollageViewController& editor, ui::CollectionView& strip, const std::string& title) {
        int count = editor.numberOfItems(strip, 0);
        for (int i = 0; i < count; ++i) {
            // Unanimated and then settled, so the cell is laid out when cellForItem asks for it.
            strip.scrollToItem({0, i}, ui::ScrollPositionCenteredHorizontally, false);
            driver_->settle();
            auto cell = strip.cellForItem({0, i});
            if (cell && cell->accessibilityLabel() == title) {
                driver_->tap(cell);
                driver_->advance(1);
                return;
            }
        }
        // This failure is not fatal: the calling test carries on without the tap.
        ADD_FAILURE() << "no cell " << title;
    }
    std::vector<std::string> stripTitles(FreeCollageViewController& editor, ui::CollectionView& strip) {
        std::vector<std::string> titles;
        int count = editor.numberOfItems(strip, 0);
        for (int i = 0; i < count; ++i) {
            strip.scrollToItem({0, i}, ui::ScrollPositionCenteredHorizontally, false);
            driver_->settle();
            auto cell = strip.cellForItem({0, i});
            // The placeholder keeps later titles at their own index when a cell is missing.
            titles.push_back(cell ? cell->accessibilityLabel() : "?");
        }
        return titles;
    }
    // Double-taps the photo, which opens the photo panel.
    void selectPhoto(FreeCollageViewController& editor, const ui::ImageViewPtr& photo) {
        driver_->doubleTap(driver_->centerOf(photo));
        driver_->advance(1);
        // A fatal assertion leaves just this helper; the test that called it continues.
        ASSERT_EQ(editor.selectedImageView, photo);
        ASSERT_TRUE(editor.isPanelShown(editor.viewAdjust));
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<HomeScreen> home_;
    std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace velta::collagetest
