// The selfie camera's filter choice by swipes over the preview and by the
// random button, the permission alert, and the first-use hint.

#include "input/SelfieCamInstructionViewController.h"
#include "model/DBController.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Random.h"
#include "platform/media/CaptureDevice.h"
#include "platform/system/Application.h"
#include "platform/ui/AlertController.h"
#include "tests/input/SelfieCameraTest.h"

namespace velta::selfietest {
namespace {

class SelfieCameraFilterChoiceTest : public SelfieCameraTest {
protected:
    void SetUp() override {
        SelfieCameraTest::SetUp();
        DBController::initWithDatabase();
    }
    void TearDown() override {
        sys::Application::shared().setSettingsPageOpener(nullptr);
        SelfieCameraTest::TearDown();
    }

    // One installed pack "COLOR" of `count` filters: thumbnails and lookup
    // tables named 1, 2, ... as the store installs them.
    void installFilters(int count) {
        const auto pack = StoragePaths::documents() / "FILTER" / "COLOR";
        fs::create_directories(pack / "THUMB");
        fs::create_directories(pack / "LUT");
        auto thumb = graphics::Image::filled(8, 8, graphics::Color::rgba(0.5, 0.5, 0.5));
        auto table = graphics::Image::filled(512, 512, graphics::Color::rgba(0.2, 0.8, 0.2));
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*thumb, pack / "THUMB" / (std::to_string(i) + ".JPG"), 0.8));
            ASSERT_TRUE(graphics::ImageCodec::writePNG(*table, pack / "LUT" / (std::to_string(i) + ".png")));
        }
        DBController::addFilterCategoryWithName("COLOR");
    }

    // A finger across the middle of the preview.
    void swipe(bool left) {
        const auto centre = driver_->centerOf(camera_->viewCamera);
        const double reach = camera_->viewCamera->bounds().size.width * 0.3;
        driver_->swipe(centre, {centre.x + (left ? -reach : reach), centre.y});
        driver_->advance(0.3);
    }

    // The position shown as chosen: the field, the stored key and the
    // chain's lookup stage must agree.
    void expectChosen(uint64_t position, const std::string& context) {
        EXPECT_EQ(camera_->selectedIndexFilter, position) << context;
        EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("currentFilterIndex"), int64_t(position)) << context;
        const bool filter = position >= 1 && position <= camera_->filterCount();
        EXPECT_EQ(camera_->chain.stages().lookup != nullptr, filter) << context;
        EXPECT_EQ(camera_->sliderFilterIntesity->isHidden(), !filter) << context;
    }

    // The alert in front of the camera, if any.
    std::shared_ptr<ui::AlertController> alertShown() const {
        auto shown = camera_->presentedViewController() ? camera_->presentedViewController() : nav_->presentedViewController();
        return std::dynamic_pointer_cast<ui::AlertController>(shown);
    }

    // Pushes the camera without asking that its camera runs (it may be refused).
    void pushCamera() {
        camera_ = std::dynamic_pointer_cast<NewCameraViewController>(
            ui::ScreenFactory::instantiate("Camera", "NewCameraViewController"));
        ASSERT_TRUE(camera_);
        nav_->pushViewController(camera_, true);
        driver_->advance(0.5);
    }
};

TEST_F(SelfieCameraFilterChoiceTest, SwipesStepThroughTheFiltersAndWrapAtNone) {
    installFilters(3);
    openCamera();
    ASSERT_EQ(camera_->filterCount(), 3u);
    // Strip positions: 0 "None", 1..3 the filters, 4 "Store".
    struct Case {
        uint64_t from;
        bool left;
        uint64_t to;
    };
    const std::vector<Case> cases = {
        {0, true, 1},  {1, true, 2},  {2, true, 3},
        {3, true, 0},   // past the last filter: back to "None"
        {4, true, 0},   // from "Store" too
        {3, false, 2}, {1, false, 0},
        {0, false, 3},  // before "None": the last filter, never "Store"
        {4, false, 3},
    };
    for (const auto& c : cases) {
        camera_->selectedIndexFilter = c.from;
        swipe(c.left);
        expectChosen(c.to, std::to_string(c.from) + (c.left ? " left" : " right"));
        EXPECT_EQ(nav_->topViewController(), camera_) << "a swipe never opens the store";
    }
}

TEST_F(SelfieCameraFilterChoiceTest, AStoredPositionBeyondTheStripIsNoneAndSwipesStartThere) {
    installFilters(2);
    openCamera([] { foundation::UserDefaults::standard().setInteger("currentFilterIndex", 7); });
    EXPECT_EQ(camera_->selectedIndexFilter, 0u);
    EXPECT_FALSE(camera_->chain.stages().lookup);
    swipe(true);
    expectChosen(1, "left from a dropped position");
}

TEST_F(SelfieCameraFilterChoiceTest, WithoutFilterPacksSwipesAndTheRandomButtonKeepNone) {
    openCamera();
    ASSERT_EQ(camera_->filterCount(), 0u);
    foundation::ScopedRandomSource random(std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{1}));
    for (bool left : {true, false}) {
        swipe(left);
        EXPECT_EQ(camera_->selectedIndexFilter, 0u) << (left ? "left" : "right");
    }
    camera_->randomFilterClick();
    EXPECT_EQ(camera_->selectedIndexFilter, 0u);
    EXPECT_FALSE(camera_->chain.stages().lookup);
}

TEST_F(SelfieCameraFilterChoiceTest, TheRandomButtonPicksBelowTheLastTwoFilters) {
    // (filters installed, number drawn, position chosen): the draw is taken
    // modulo n - 1, so "None" can come up and the last two filters cannot;
    // with one filter or none the button does nothing.
    struct Case {
        int filters;
        uint32_t drawn;
        uint64_t start, to;
    };
    const std::vector<Case> cases = {
        {4, 0, 2, 0}, {4, 1, 0, 1}, {4, 5, 0, 2}, {4, 3000000002u, 0, 2},
        {2, 7, 1, 0},  // modulo 1: always "None"
        {1, 0, 1, 1},  // one filter: nothing changes
    };
    for (const auto& c : cases) {
        installFilters(c.filters);
        foundation::UserDefaults::standard().setInteger("currentFilterIndex", int64_t(c.start));
        openCamera();
        const std::string context = std::to_string(c.filters) + " filters, drew " + std::to_string(c.drawn);
        ASSERT_EQ(camera_->filterCount(), uint64_t(c.filters)) << context;
        camera_->showFilterClick();
        driver_->advance(0.3);
        foundation::ScopedRandomSource random(
            std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{c.drawn}));
        driver_->tap(camera_->btnRandomFilter);
        driver_->advance(0.3);
        expectChosen(c.to, context);
        camera_->backClick();
        driver_->advance(0.5);
        camera_.reset();
        fs::remove_all(StoragePaths::documents() / "FILTER");  // the next case installs its own count
    }
}

TEST_F(SelfieCameraFilterChoiceTest, ARefusedCameraAsksForAccessEachTimeTheScreenShows) {
    // (permission, alert shown, camera runs): a permission not yet decided
    // is asked for and granted here (and stays granted for the process, so
    // it comes last); a restricted one shows nothing and gets no picture.
    struct Case {
        const char* permission;
        bool alert, runs;
    };
    const std::vector<Case> cases = {
        {"denied", true, false}, {"restricted", false, false}, {"authorized", false, true}, {"notDetermined", false, true}};
    for (const Case& c : cases) {
        auto settings = settings_;
        settings["cameraPermission"] = c.permission;
        foundation::Settings::setForTesting(settings);
        pushCamera();
        driver_->settle();
        auto alert = alertShown();
        EXPECT_EQ(alert != nullptr, c.alert) << c.permission;
        if (alert) {
            EXPECT_EQ(alert->alertTitle(), "Camera Access Required");
            EXPECT_EQ(alert->message(), "Please allow access to camera by tapping on Allow button.");
            ASSERT_EQ(alert->actions().size(), 2u);
            EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
            EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::Destructive);
            EXPECT_EQ(alert->actions()[1]->title(), "Allow");

            // "Allow" opens the app's settings page.
            int opened = 0;
            sys::Application::shared().setSettingsPageOpener([&] { ++opened; });
            driver_->tap(alert->buttonFor(*alert->actions()[1]));
            driver_->advance(0.5);
            EXPECT_EQ(opened, 1);
            EXPECT_FALSE(alertShown());

            // Another screen over the camera and back: asked again.
            nav_->pushViewController(std::make_shared<PlainScreen>(), false);
            driver_->advance(0.3);
            nav_->popViewController(false);
            driver_->advance(0.3);
            driver_->settle();
            auto again = alertShown();
            ASSERT_TRUE(again) << "the alert comes back when the camera shows again";
            driver_->tap(again->buttonFor(*again->actions()[0]));
            driver_->advance(0.5);
            EXPECT_EQ(opened, 1) << "Cancel does nothing";
            EXPECT_FALSE(alertShown());
        }
        EXPECT_EQ(camera_->stillCamera && camera_->stillCamera->isRunning(), c.runs) << c.permission;
        camera_->backClick();
        driver_->advance(0.5);
        camera_.reset();
    }
}

TEST_F(SelfieCameraFilterChoiceTest, TheSwipeHintShowsOnceUntilItsButtonIsTapped) {
    foundation::UserDefaults::standard().removeObjectForKey("InstructionSelfieCam");
    pushCamera();
    driver_->settle();
    auto hint = std::dynamic_pointer_cast<SelfieCamInstructionViewController>(driver_->topViewController());
    ASSERT_TRUE(hint) << "the hint is in front at the first opening";
    EXPECT_EQ(hint->lbl->text(), "Swipe left/right to change filter.");
    EXPECT_EQ(hint->lb2->text(), "Swipe Left");
    EXPECT_EQ(hint->lb3->text(), "Swipe Right");
    EXPECT_EQ(hint->btn->title(), "Let me try !");
    EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey("InstructionSelfieCam"));

    driver_->tap(hint->btn);
    driver_->advance(0.6);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("InstructionSelfieCam"));
    EXPECT_EQ(driver_->topViewController(), nav_) << "the hint is gone";

    // Closed and opened again: no hint.
    camera_->backClick();
    driver_->advance(0.5);
    camera_.reset();
    pushCamera();
    driver_->settle();
    EXPECT_FALSE(std::dynamic_pointer_cast<SelfieCamInstructionViewController>(driver_->topViewController()));
    EXPECT_FALSE(camera_->presentedViewController());
}

}  // namespace
}  // namespace velta::selfietest
