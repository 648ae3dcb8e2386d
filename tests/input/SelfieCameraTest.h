/*
 * Gives each test a fresh app state and the helpers to open the camera, take a shot and read the
 * album. SetUp builds the folders, the movie, the settings and the window in that order, and
 * TearDown closes the camera before it resets what tests share. Time runs on two tracks:
 * driver_->advance moves the virtual clock for animations and timers, while loop() and
 * waitForBackgroundIdle let work from other threads finish. A helper that waits for both has to
 * drive both. Derived fixtures call this SetUp first and this TearDown last.
 */
#pragma once
// The selfie camera pushed on a navigation stack in a window on the
// virtual clock. Its camera shows a test movie (the "cameraSource"
// setting), so captures are real frames through the real chain, and its
// album saves go to a real photo library in temporary folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "app/AppDelegate.h"
#include "input/NewCameraViewController.h"
#include "input/SelfieStickerCatalogue.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/AssetWriter.h"
#include "platform/media/AudioSession.h"
#include "platform/media/CaptureDevice.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "tests/support/AppTest.h"

namespace velta::selfietest {

namespace fs = std::filesystem;

// An empty screen: the root of the stack under the camera, and a cover to push over it.
class PlainScreen : public ui::ViewController {
public:
    const char* className() const override { return "PlainScreen"; }
};

// Camera frames: blue on the left, yellow on the right.
inline graphics::ImagePtr twoColourFrame(int w, int h) {
    // The whole picture starts yellow and the columns below w / 2 are overwritten: at width 180,
    // columns 0 to 89 turn blue.
    auto img = graphics::Image::filled(w, h, graphics::Color::rgba(1, 1, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) img->row(y)[x] = 0xff0000ffu;
    // The pixels were written straight through row(), so the image is told that they changed.
    img->markDirty();
    return img;
}

class SelfieCameraTest : public testsupport::AppTest {
protected:
    // Tests derive their sample points from this size, and a capture is expected to come out 180
    // pixels wide.
    static constexpr int kFrameWidth = 180, kFrameHeight = 320;

    void SetUp() override {
        AppTest::SetUp();
        pictures_ = tempDir_ / "Pictures";
        fs::create_directories(pictures_);
        // Set before any camera exists, so that no test writes to the user's own photo library.
        photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{pictures_, tempDir_ / "Videos"});
        movie_ = writeMovie(tempDir_ / "camera.mov");
        settings_ = {{"cameraSource", movie_.string()}, {"backEnd", "http://127.0.0.1:9"}};
        foundation::Settings::setForTesting(settings_);
        foundation::Device::reset();
        foundation::UserDefaults::resetStandard();
        // Marks the swipe hint as seen, or it would open in front of the camera. It has to follow
        // resetStandard, which would wipe it.
        foundation::UserDefaults::standard().setBool("InstructionSelfieCam", true);
        media::AudioSession::sharedInstance().reset();
        AppDelegate::resetShared();
        SelfieStickerCatalogue::arraySelfieSticker().clear();
        driver_ = std::make_unique<ui::TestDriver>();
        home_ = std::make_shared<PlainScreen>();
        nav_ = std::make_shared<ui::NavigationController>(home_);
        nav_->setNavigationBarHidden(true);
        driver_->show(nav_);
    }
    void TearDown() override {
        // Tests that close the camera themselves also reset camera_, so it is not closed twice.
        if (camera_) camera_->backClick();
        camera_.reset();
        ui::Toast::dismiss();
        ui::ProgressHUD::dismiss();
        driver_.reset();
        nav_.reset();
        // Background work may still use the shared objects and the temporary folders, so it has to
        // end before they are reset or removed.
        foundation::waitForBackgroundIdle();
        AppDelegate::resetShared();
        SelfieStickerCatalogue::arraySelfieSticker().clear();
        foundation::Settings::setForTesting(nullptr);
        foundation::UserDefaults::resetStandard();
        foundation::Device::reset();
        AppTest::TearDown();
        photos::PhotoLibrary::setSharedFolders(std::nullopt);
    }

    // Writes 15 equal frames at 30 per second, half a second of film, so a shot looks the same
    // whichever frame it catches. Without a writer the path is returned with no movie behind it.
    static fs::path writeMovie(const fs::path& path) {
        auto writer = media::AssetWriter::create(path.string(), media::FileType::QuickTimeMovie);
        if (!writer) return path;
        media::VideoSettings settings;
        settings.width = kFrameWidth;
        settings.height = kFrameHeight;
        settings.preset = "ultrafast";
        writer->setVideoSettings(settings);
        media::PixelBufferAdaptor adaptor(writer);
        writer->startWriting();
        auto frame = twoColourFrame(kFrameWidth, kFrameHeight);
        for (int i = 0; i < 15; ++i) adaptor.appendImage(*frame, media::Time(i, 30));
        writer->markAsFinished();
        std::promise<void> done;
        writer->finishWriting([&] { done.set_value(); });
        // finishWriting reports through a callback. Waiting here completes the file before the
        // camera opens it, and keeps the local promise alive until the callback has used it.
        done.get_future().wait();
        return path;
    }

    // The camera pushed and running (its camera starts 0.1 s after load).
    void openCamera(const std::function<void()>& before = {}) {
        // Runs before the controller is created, so defaults stored here are in place when the
        // camera loads.
        if (before) before();
        camera_ = std::dynamic_pointer_cast<NewCameraViewController>(
            ui::ScreenFactory::instantiate("Camera", "NewCameraViewController"));
        ASSERT_TRUE(camera_);
        nav_->pushViewController(camera_, true);
        driver_->advance(0.5);
        ASSERT_TRUE(camera_->stillCamera) << "no camera from the test movie";
        ASSERT_TRUE(camera_->stillCamera->isRunning()) << camera_->stillCamera->error();
        // A running camera may not have delivered a picture yet, and tests need one to work on, so
        // the first preview frame is awaited as well.
        ASSERT_TRUE(loop().runUntil([&] { return camera_->imgPreview->image() != nullptr; }, 10))
            << "the preview shows no frame";
    }

    // Runs the clock until the capture in flight is processed.
    void finishCapture() {
        // Gives up after 200 steps of 0.02 s, 4 s on the virtual clock. With no capture in flight
        // it returns at once.
        for (int i = 0; i < 200 && camera_->isCaptureInFlight(); ++i) driver_->advance(0.02);
        ASSERT_FALSE(camera_->isCaptureInFlight());
    }

    // Lets background library work answer and the clock move on.
    void settle(double seconds = 0.5) {
        // One round is not enough when an answer starts further work, so the default 0.5 s makes
        // five rounds: background work ends, the loop delivers its results, and the clock moves
        // 0.1 s.
        for (double t = 0; t < seconds; t += 0.1) {
            foundation::waitForBackgroundIdle();
            loop().runUntil([] { return false; }, 0.02);
            driver_->advance(0.1);
        }
        foundation::waitForBackgroundIdle();
        driver_->settle();
    }

    // Taps the cell or control with this accessibility value.
    void tapValue(const std::string& value) {
        auto view = driver_->findByAccessibilityValue(value);
        ASSERT_TRUE(view) << "nothing shows " << value;
        driver_->tap(view);
        driver_->advance(0.3);
    }

    std::vector<fs::path> albumFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        // With the error code, an album folder that does not exist yet gives an empty list instead
        // of an exception, so counting before the first save yields 0.
        for (const auto& entry : fs::directory_iterator(pictures_ / NewCameraViewController::kAlbumName, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
        return files;
    }

    // Compares channel by channel with the bounds included, and leaves alpha out. With the default
    // tolerance a wanted 0.8 accepts about 0.68 to 0.92.
    static bool near(graphics::Color c, double r, double g, double b, double tolerance = 0.12) {
        return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
    }

    fs::path pictures_, movie_;
    // Kept as a member so that a test can change one key and set the whole object again.
    foundation::Json settings_;
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<PlainScreen> home_;
    std::shared_ptr<ui::NavigationController> nav_;
    // Holds the controller even after it has left the stack, so a test that closes the camera
    // resets this to let it go.
    std::shared_ptr<NewCameraViewController> camera_;
};

}  // namespace velta::selfietest
