/*
 * Runs the selfie camera's stickers against a back-end process, from the list request to the
 * pixels of the saved picture. A tapped sticker is downloaded into the sticker folder, laid over
 * the preview as a tagged view and then looked for in the album file of the next shot. The back
 * end has to be set before the camera is opened, and the list has to arrive before a sticker can
 * be tapped. The catalogue list is static and outlives a camera, so a test that opens a second one
 * clears it first.
 */
#include "input/SelfieStickerCatalogue.h"
#include "platform/graphics/ImageOps.h"
#include "tests/input/SelfieCameraTest.h"
#include "tests/support/BackendProcess.h"

namespace velta::selfietest {
namespace {

// The local back end's sample frame: a 9:16 picture with a pink border
// (1, 0, 0.8) 8 % of its width thick, clear inside.
constexpr const char* kFrame = "Pink Frame";

class SelfieCameraStickerTest : public SelfieCameraTest {
protected:
    // The base fixture's settings are kept and one key is replaced, since setForTesting is given
    // the whole object. Call this before openCamera, so that the new camera asks this back end.
    void useBackend() {
        settings_["backEnd"] = backend_.origin();
        foundation::Settings::setForTesting(settings_);
    }
    void openWithStickers() {
        useBackend();
        // Saving to the gallery is switched on before the camera is created, because captureOne
        // reads its shots back from the album.
        openCamera([] { foundation::UserDefaults::standard().setBool("saveImageToGalleryStatus", true); });
        ASSERT_TRUE(loop().runUntil([] { return !SelfieStickerCatalogue::arraySelfieSticker().empty(); }, 15))
            << "no sticker list from the back end: " << backend_.log();
        driver_->settle();
    }
    // Takes one shot and returns it decoded from its album file, so a check sees what was really
    // saved. The result is null unless exactly one file was added, so callers assert it first.
    graphics::ImagePtr captureOne() {
        const size_t before = albumFiles().size();
        camera_->btnCaptureAction();
        // The capture may start a little after the button's action, and finishCapture returns at
        // once when nothing is in flight. The clock therefore moves in 2 ms steps, at most 40 of
        // them, until the capture has begun.
        for (int i = 0; i < 40 && !camera_->isCaptureInFlight(); ++i) driver_->advance(0.002);
        finishCapture();
        settle();
        auto files = albumFiles();
        EXPECT_EQ(files.size(), before + 1);
        // The EXPECT above records a failure but goes on, and an ASSERT cannot be used in a
        // function that returns a value.
        if (files.size() != before + 1) return nullptr;
        // A directory listing has no fixed order, so the newest file is found by its write time.
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            return fs::last_write_time(a) < fs::last_write_time(b);
        });
        return graphics::ImageCodec::decodeFile(files.back()).image;
    }
    // Neither camera colour can pass for the frame: blue has no red, and yellow has full green
    // where pink has none.
    bool pinkAt(const graphics::Image& picture, int x, int y) {
        return near(graphics::ImageOps::colorAt(picture, x, y), 1, 0, 0.8);
    }
    size_t stickerViews() const {
        size_t n = 0;
        for (const auto& v : camera_->viewCamera->subviews()) n += v->tag() == NewCameraViewController::kStickerViewTag;
        return n;
    }

    // Made with the fixture object, before SetUp, and destroyed after TearDown, so it is still
    // running while the camera is closed.
    testsupport::BackendProcess backend_;
};

TEST_F(SelfieCameraStickerTest, AFrameStickerIsDownloadedAndCarriedAcrossTheShot) {
    openWithStickers();
    EXPECT_FALSE(camera_->btnStickers->isHidden());
    camera_->showStickerView();
    driver_->advance(0.3);
    // The first category ("Frames") is shown; its sticker is not downloaded yet.
    tapValue(kFrame);
    const fs::path file = SelfieStickerCatalogue::stickerFolder() / "Pink Frame.png";
    // The file is fetched in the background, so the tagged view is awaited instead of being
    // expected right after the tap.
    ASSERT_TRUE(loop().runUntil([&] { return stickerViews() == 1; }, 15)) << "the frame was not applied";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(graphics::ImageCodec::decodeFile(file));
    // A fixed overlay as wide as the camera view.
    ui::ViewPtr overlay;
    for (const auto& v : camera_->viewCamera->subviews())
        if (v->tag() == NewCameraViewController::kStickerViewTag) overlay = v;
    EXPECT_DOUBLE_EQ(overlay->frame().size.width, camera_->viewCamera->bounds().size.width);
    EXPECT_NEAR(overlay->center().y, camera_->viewCamera->bounds().size.height / 2, 0.5);
    camera_->hideStickerView();
    driver_->advance(0.3);

    auto shot = captureOne();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->pixelWidth(), kFrameWidth);
    // The border is 8 % of 180, about 14 pixels. At half height, columns 3 and 176 lie inside it
    // and column 90 lies in the clear middle.
    const int y = shot->pixelHeight() / 2;
    EXPECT_TRUE(pinkAt(*shot, 3, y)) << "the frame's left edge";
    EXPECT_TRUE(pinkAt(*shot, kFrameWidth - 4, y)) << "the frame's right edge";
    EXPECT_FALSE(pinkAt(*shot, kFrameWidth / 2, y)) << "clear inside";

    // "None" removes the sticker and closes the panel; the next shot has none.
    camera_->showStickerView();
    driver_->advance(0.3);
    tapValue("None");
    EXPECT_EQ(stickerViews(), 0u);
    EXPECT_FALSE(camera_->overlayImage);
    auto plain = captureOne();
    ASSERT_TRUE(plain);
    // The same point was pink in the first shot, so the frame is really gone from the picture and
    // not just from the preview.
    EXPECT_FALSE(pinkAt(*plain, 3, y));
}

TEST_F(SelfieCameraStickerTest, ADownloadedStickerIsKnownAtTheNextListAndNotFetchedAgain) {
    openWithStickers();
    camera_->showStickerView();
    driver_->advance(0.3);
    tapValue(kFrame);
    ASSERT_TRUE(loop().runUntil([&] { return stickerViews() == 1; }, 15));
    camera_->backClick();
    camera_.reset();
    driver_->advance(0.5);
    // A new run: the list is asked again and the file marks the sticker downloaded.
    SelfieStickerCatalogue::arraySelfieSticker().clear();
    openWithStickers();
    // No sticker has been tapped since the list was cleared, so a progress of 1 must come from the
    // file left by the first run.
    const auto& frames = SelfieStickerCatalogue::arraySelfieSticker().front();
    ASSERT_FALSE(frames->templates.empty());
    EXPECT_FLOAT_EQ(frames->templates.front()->progress, 1);
    // The log already holds the first run's download, so the search below starts from its present
    // length.
    const auto downloadsBefore = backend_.log().size();
    camera_->showStickerView();
    driver_->advance(0.3);
    tapValue(kFrame);
    EXPECT_EQ(stickerViews(), 1u) << "applied at once from the file";
    // The condition is never true, so the loop runs for the full 0.2 s and a stray request has
    // time to reach the log.
    loop().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(backend_.log().substr(downloadsBefore).find("Frame.png"), std::string::npos)
        << "no second download";
}

TEST_F(SelfieCameraStickerTest, AFaceStickerWithNoFaceInViewSaysSo) {
    openWithStickers();
    ASSERT_TRUE(camera_->faceDetector);
    if (!camera_->faceDetector->isAvailable()) GTEST_SKIP() << "no face cascades on this machine";
    camera_->showStickerView();
    driver_->advance(0.3);
    tapValue("Faces");
    tapValue("Shades");
    // With no face there is no sticker view to wait for, so the loaded overlay image shows that
    // the sticker was chosen.
    ASSERT_TRUE(loop().runUntil([&] { return camera_->overlayImage != nullptr; }, 15)) << "the sticker was not applied";
    EXPECT_EQ(camera_->selectedTemplate->type, 0);
    // The test movie shows no face: the label says so and no sticker is placed.
    bool shown = false;
    // Each round moves the clock for new frames and then gives the loop up to 0.1 s for the
    // detector's answer. It stops as soon as the label shows.
    for (int i = 0; i < 100 && !shown; ++i) {
        driver_->advance(0.05);
        shown = loop().runUntil([&] { return !camera_->lblNoFace->isHidden(); }, 0.1);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(stickerViews(), 0u);
}

TEST_F(SelfieCameraStickerTest, DevicesWithoutStickersNeitherAskNorShowTheButton) {
    foundation::DeviceFacts facts = foundation::Device::current();
    facts.machine = "iPhone7,2";
    foundation::Device::set(facts);
    // A working back end is set here too, so a missing request is due to the device model and not
    // to a refused connection.
    useBackend();
    openCamera();
    loop().runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(camera_->btnStickers->isHidden());
    EXPECT_FALSE(camera_->faceDetector);
    EXPECT_EQ(backend_.log().find("getSelfieSticker"), std::string::npos) << "no catalogue request";
}

}  // namespace
}  // namespace velta::selfietest
