#include <fstream>

#include "platform/graphics/ImageOps.h"
#include "share/ShareViewController.h"
#include "tests/input/SelfieCameraTest.h"

namespace velta::selfietest {
namespace {

// The layout panel's "layout_2": two shots of 3:4 side by side.
constexpr int kTwoSideBySide = 3;

class SelfieCameraCaptureTest : public SelfieCameraTest {
protected:
    void openWithSaveMode(bool save) {
        openCamera([&] { foundation::UserDefaults::standard().setBool("saveImageToGalleryStatus", save); });
    }
    void chooseTwoSideBySide() {
        camera_->showLayoutView();
        driver_->advance(0.3);
        tapValue("layout_2");
        ASSERT_EQ(camera_->selectedIndexLayout, uint64_t(kTwoSideBySide));
        // The miniature on the capture button has one cell per shot.
        auto miniature = camera_->btnCapture->viewWithTag(NewCameraViewController::kMiniatureTag);
        ASSERT_TRUE(miniature);
        EXPECT_EQ(miniature->subviews().size(), 2u);
        camera_->downLayoutClick();
        driver_->advance(0.3);
    }
    // A volume key press, which the camera takes as a trigger.
    void pressVolume() { media::AudioSession::sharedInstance().stepOutputVolume(+1); }
    // Runs the clock from a trigger until its capture is asked of the camera.
    void untilCapturing() {
        for (int i = 0; i < 40 && !camera_->isCaptureInFlight(); ++i) driver_->advance(0.002);
        ASSERT_TRUE(camera_->isCaptureInFlight());
    }
};

TEST_F(SelfieCameraCaptureTest, TwoShotsInSaveModeMakeOneAlbumPictureSideBySide) {
    openWithSaveMode(true);
    chooseTwoSideBySide();

    driver_->tap(driver_->findByAccessibilityValue("Capture"));  // no timer: the capture starts on the first tick
    untilCapturing();
    pressVolume();  // a trigger during the capture changes nothing
    camera_->btnCaptureAction();
    finishCapture();
    EXPECT_EQ(camera_->arrayImages.size(), 1u);
    driver_->advance(0.2);
    EXPECT_FALSE(camera_->isCaptureInFlight()) << "the ignored triggers started no capture";
    EXPECT_EQ(camera_->arrayImages.size(), 1u);

    pressVolume();  // the second shot, by volume key
    untilCapturing();
    finishCapture();
    settle();
    EXPECT_TRUE(camera_->arrayImages.empty()) << "a saved set starts afresh";
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u);
    auto picture = graphics::ImageCodec::decodeFile(files[0]).image;
    ASSERT_TRUE(picture);
    // Each shot is the 180 x 320 frame cut to 3:4 (180 x 240); two side by side.
    EXPECT_EQ(picture->pixelWidth(), 2 * kFrameWidth);
    EXPECT_EQ(picture->pixelHeight(), kFrameWidth * 4 / 3);
    const int h = picture->pixelHeight() / 2;
    auto at = [&](int x) { return graphics::ImageOps::colorAt(*picture, x, h); };
    // Both halves show the same frame: the same colour at the same place in each.
    for (int x : {30, 150}) {
        SCOPED_TRACE(x);
        auto first = at(x), second = at(x + kFrameWidth);
        EXPECT_TRUE(near(first, second.r, second.g, second.b, 0.08));
    }
    EXPECT_TRUE(near(at(30), 0, 0, 1) || near(at(30), 1, 1, 0));
    EXPECT_FALSE(near(at(30), at(150).r, at(150).g, at(150).b, 0.3)) << "each shot holds both colours";
    // The camera stays, and its last-photo button gets the new picture.
    EXPECT_EQ(nav_->topViewController(), camera_);
}

// The album cannot take the set (a file stands where its folder goes): the
// shots stay, the camera says so, and the next trigger saves them once the
// album can take them.
TEST_F(SelfieCameraCaptureTest, ASetTheAlbumRefusesIsKeptAndSavedByTheNextTrigger) {
    const auto blocker = pictures_ / NewCameraViewController::kAlbumName;
    std::ofstream(blocker) << "not a folder";
    openWithSaveMode(true);
    chooseTwoSideBySide();
    for (int shot = 0; shot < 2; ++shot) {
        pressVolume();
        untilCapturing();
        finishCapture();
    }
    settle();
    EXPECT_EQ(camera_->arrayImages.size(), 2u) << "the shots are kept";
    EXPECT_TRUE(camera_->hasUnsavedSet());
    EXPECT_EQ(ui::Toast::text(), NewCameraViewController::kSaveFailedText);
    auto miniature = camera_->btnCapture->viewWithTag(NewCameraViewController::kMiniatureTag);
    ASSERT_TRUE(miniature);
    for (int cell : {1, 2}) {
        auto taken = miniature->viewWithTag(cell);
        ASSERT_TRUE(taken);
        EXPECT_GT(taken->backgroundColor().value_or(graphics::Color::clear()).a, 0) << "cell " << cell << " shows its shot as taken";
    }

    std::filesystem::remove(blocker);
    pressVolume();
    settle();
    EXPECT_FALSE(camera_->isCaptureInFlight()) << "the trigger saved the kept set instead of shooting";
    EXPECT_TRUE(camera_->arrayImages.empty());
    EXPECT_FALSE(camera_->hasUnsavedSet());
    ASSERT_EQ(albumFiles().size(), 1u);
    auto picture = graphics::ImageCodec::decodeFile(albumFiles()[0]).image;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 2 * kFrameWidth);
}

TEST_F(SelfieCameraCaptureTest, WithoutSaveModeTheShareScreenFollowsTheLastShot) {
    openWithSaveMode(false);
    chooseTwoSideBySide();
    for (int shot = 0; shot < 2; ++shot) {
        camera_->btnCaptureAction();
        untilCapturing();
        finishCapture();
    }
    EXPECT_EQ(camera_->arrayImages.size(), 2u);
    // A trigger before the share screen shows takes no third shot.
    pressVolume();
    driver_->advance(0.02);
    EXPECT_FALSE(camera_->isCaptureInFlight());
    EXPECT_EQ(camera_->arrayImages.size(), 2u);
    driver_->advance(0.5);
    auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
    ASSERT_TRUE(share) << "the share screen shows after the last shot";
    EXPECT_TRUE(share->isSelfieImage);
    EXPECT_TRUE(share->isImage);
    ASSERT_TRUE(share->videoThumbImage);
    EXPECT_EQ(share->videoThumbImage->pixelWidth(), 2 * kFrameWidth);
    EXPECT_EQ(camera_->arrayImages.size(), 2u) << "the shots stay until the camera shows again";
    nav_->popViewController(false);
    driver_->advance(0.5);
    EXPECT_TRUE(camera_->arrayImages.empty());
}

TEST_F(SelfieCameraCaptureTest, TheTimerCountsDownBeforeTheCapture) {
    foundation::UserDefaults::standard().setInteger("currentTime", 3);
    openWithSaveMode(true);
    ASSERT_FALSE(camera_->lblCurrentTime->isHidden());
    EXPECT_EQ(camera_->lblCurrentTime->text(), "3\nSEC");
    camera_->btnCaptureAction();
    driver_->advance(1.2);
    EXPECT_EQ(camera_->lblCurrentTime->text(), "2\nSEC");
    EXPECT_FALSE(camera_->isCaptureInFlight());
    EXPECT_TRUE(albumFiles().empty());
    driver_->advance(1.6);
    EXPECT_FALSE(camera_->isCaptureInFlight()) << "not before three seconds";
    driver_->advance(0.25);
    for (int i = 0; i < 100 && camera_->arrayImages.empty() && !camera_->isCaptureInFlight(); ++i) driver_->advance(0.01);
    finishCapture();
    settle();
    EXPECT_EQ(albumFiles().size(), 1u);
    EXPECT_EQ(camera_->lblCurrentTime->text(), "3\nSEC");
}

TEST_F(SelfieCameraCaptureTest, OptionsAreStoredAndStepAsTheyShow) {
    openWithSaveMode(true);
    auto& d = foundation::UserDefaults::standard();
    struct Case {
        int option;
        const char* icon;  // what the option shows after the tap
        const char* message;
    };
    const Case cases[] = {{1, "ic2_un", "Going to editing mode after captur."},
                          {1, "ic2_se", "Remaining in camera mode after capture."},
                          {3, "ic4_se", "Vignette 1"},
                          {4, "ic5_se", "Focus 1"},
                          {5, "ic6_se", "Touch a screen to capture"},
                          {6, "ic7_se", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        camera_->optionTapped(c.option);
        driver_->settle();
        if (c.message) {
            EXPECT_EQ(camera_->lblMessage->text(), c.message);
        }
        EXPECT_TRUE(driver_->findByAccessibilityValue(c.icon, false)) << "the option shows " << c.icon;
    }
    EXPECT_TRUE(d.boolForKey("saveImageToGalleryStatus"));
    EXPECT_TRUE(d.boolForKey("screenClickCameraStatus"));
    EXPECT_EQ(d.integerForKey("currentTime"), 3);
    auto vignette = d.dictionaryForKey("vigentteValues");
    ASSERT_TRUE(vignette);
    EXPECT_EQ(*vignette->at("vignetteCurrentValue").string(), "1");
    EXPECT_EQ(*vignette->at("vignetteStart").string(), "0.500000");
    EXPECT_EQ(camera_->chain.settings().vignetteStep, 1);
    EXPECT_EQ(camera_->chain.settings().focusStep, 1);

    // A fresh camera reads them back.
    camera_->backClick();
    driver_->advance(0.5);
    openWithSaveMode(true);
    EXPECT_EQ(camera_->vignetteCurrentValue, 1);
    EXPECT_EQ(camera_->blurCurrentValue, 1);
    EXPECT_TRUE(camera_->isScreenClick);
    EXPECT_EQ(camera_->timerSecond, 3u);
}

TEST_F(SelfieCameraCaptureTest, TheFlashStaysOffForTheFrontCamera) {
    foundation::UserDefaults::standard().setBool("IsFrontCameraMode", true);
    foundation::UserDefaults::standard().setInteger("flashCurrentStatus", 1);
    openWithSaveMode(true);
    EXPECT_EQ(camera_->strFlashImageName, "flash_off");
    camera_->flashClick();
    EXPECT_EQ(camera_->lblMessage->text(), "Flash not supported during selfies");
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("flashCurrentStatus"), 1) << "nothing stored";
    camera_->rotateClick();  // to the back camera
    ASSERT_TRUE(camera_->stillCamera);
    EXPECT_FALSE(camera_->isFrontCamera);
    EXPECT_EQ(camera_->strFlashImageName, "flash_off");
    struct Step {
        const char* icon;
        int64_t stored;
    };
    // The back camera keeps the stored state (on) and steps on -> off -> auto -> on.
    for (const auto& step : {Step{"flash_off", 2}, Step{"flash_auto", 0}, Step{"flash_on", 1}}) {
        camera_->flashClick();
        EXPECT_EQ(camera_->strFlashImageName, step.icon);
        EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("flashCurrentStatus"), step.stored);
    }
    camera_->rotateClick();  // back to the front: the flash goes off and is stored off
    EXPECT_EQ(camera_->strFlashImageName, "flash_off");
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("flashCurrentStatus"), 2);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("IsFrontCameraMode"));
}

}  // namespace
}  // namespace velta::selfietest
