/*
 * Drives CaptureSession from a movie or a still picture named by an environment variable, in place
 * of a real camera. A test sets the source, looks up a CaptureDevice, adds it to a session and
 * starts it, then moves the clock so that frames reach the callback. Frames whose green half lies
 * on a known side show whether mirroring took place. The source and the authorization status are
 * shared by the whole process, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/graphics/ImageCodec.h"
#include "platform/media/CaptureSession.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/PlaybackFixtures.h"

using namespace media;
using namespace mediatest;

namespace {

class CaptureSessionTest : public PlaybackTest {
protected:
    void TearDown() override {
        unsetenv("VELTA_CAMERA_SOURCE");
        CaptureDevice::setAuthorizationStatus(AuthorizationStatus::Authorized);
        PlaybackTest::TearDown();
    }
    // Whether the green corner of a half-and-half frame is on the left.
    static bool greenOnLeft(const graphics::Image& frame) {
        // Both corners are sampled, so an all-green frame counts as neither side. With 64 pixels
        // across, the samples are at x = 4 and x = 59.
        return near(frame.colorAt(4, 4), 0, 255, 0) && !near(frame.colorAt(frame.pixelWidth() - 5, 4), 0, 255, 0);
    }
    static bool greenOnRight(const graphics::Image& frame) {
        return near(frame.colorAt(frame.pixelWidth() - 5, 4), 0, 255, 0) && !near(frame.colorAt(4, 4), 0, 255, 0);
    }
};

TEST_F(CaptureSessionTest, WithoutACameraTheCameraIsUnavailable) {
    unsetenv("VELTA_CAMERA_SOURCE");
    // A real device would make the expectations below false, whatever the variable says.
    if (std::filesystem::exists("/dev/video0")) GTEST_SKIP() << "this machine has a camera";
    EXPECT_FALSE(CaptureDevice::isCameraAvailable());
    EXPECT_FALSE(CaptureDevice::defaultDevice(CaptureDevicePosition::Front));
    auto session = CaptureSession::create();
    std::string error;
    EXPECT_FALSE(session->addInput(CaptureDevice::defaultDevice(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(session->startRunning());
    EXPECT_FALSE(session->isRunning());
    EXPECT_FALSE(session->error().empty());
}

TEST_F(CaptureSessionTest, MovieSourceDeliversFramesMirroredForTheFrontCamera) {
    setenv("VELTA_CAMERA_SOURCE", writeHalfAndHalfMovie(tempDir_, "camera.mov", 64, 48, 30).c_str(), 1);
    struct Case { CaptureDevicePosition position; bool mirrored; };
    for (const auto& c : {Case{CaptureDevicePosition::Front, true}, Case{CaptureDevicePosition::Back, false}}) {
        SCOPED_TRACE(static_cast<int>(c.position));
        auto device = CaptureDevice::defaultDevice(c.position);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->position(), c.position);
        auto session = CaptureSession::create();
        ASSERT_TRUE(session->addInput(device));
        std::vector<graphics::ImagePtr> frames;
        session->setVideoDataOutput([&](const graphics::ImagePtr& f, const Time&) { frames.push_back(f); });
        ASSERT_TRUE(session->startRunning()) << session->error();
        ASSERT_TRUE(loop().runUntil([&] { return !frames.empty(); }));
        advance(1.5);  // past the movie's end: it starts over
        // At 30 frames a second, 1.5 s brings about 45 frames, so 40 leaves some slack.
        ASSERT_GE(frames.size(), 40u);
        for (const auto& f : frames) {
            ASSERT_EQ(f->pixelWidth(), 64);
            // The source has green on the left, so a mirrored frame shows it on the right.
            EXPECT_TRUE(c.mirrored ? greenOnRight(*f) : greenOnLeft(*f));
        }
        size_t before = frames.size();
        session->stopRunning();
        advance(0.5);
        EXPECT_EQ(frames.size(), before) << "a stopped session sends nothing";
    }
}

TEST_F(CaptureSessionTest, StillCaptureAndFlashState) {
    auto picture = mediatest::halfAndHalfFrame(40, 30, 0, 2);
    auto path = tempDir_ / "still.png";
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*picture, path));
    setenv("VELTA_CAMERA_SOURCE", path.c_str(), 1);

    auto front = CaptureDevice::defaultDevice(CaptureDevicePosition::Front);
    auto back = CaptureDevice::defaultDevice(CaptureDevicePosition::Back);
    ASSERT_TRUE(front && back);
    EXPECT_FALSE(front->setFlashMode(FlashMode::On));
    EXPECT_EQ(front->flashMode(), FlashMode::Off);
    EXPECT_TRUE(back->setFlashMode(FlashMode::Auto));
    EXPECT_TRUE(back->setTorchMode(TorchMode::On));
    // A second lookup returns the mode set through the first handle, so the state outlives the
    // lookup. It is switched off again below because later users of the device would see it.
    EXPECT_EQ(CaptureDevice::defaultDevice(CaptureDevicePosition::Back)->torchMode(), TorchMode::On) << "kept by the device";
    back->setTorchMode(TorchMode::Off);

    auto session = CaptureSession::create();
    session->addInput(front);
    graphics::ImagePtr photo;
    std::string error = "unset";
    // A capture before startRunning() must still answer, with no photo and a message, once the
    // loop is drained.
    session->capturePhoto(FlashMode::Off, [&](const graphics::ImagePtr& p, const std::string& e) { photo = p; error = e; });
    loop().drain();
    EXPECT_FALSE(photo);
    EXPECT_FALSE(error.empty()) << "not running";

    int frames = 0;
    session->setVideoDataOutput([&](const graphics::ImagePtr&, const Time&) { ++frames; });
    ASSERT_TRUE(session->startRunning()) << session->error();
    session->capturePhoto(FlashMode::On, [&](const graphics::ImagePtr& p, const std::string& e) { photo = p; error = e; });
    // One frame interval and a microsecond more, so that rounding cannot leave the clock just
    // short of the next frame.
    advance(1.0 / 30 + 1e-6);
    ASSERT_TRUE(photo) << error;
    EXPECT_TRUE(greenOnRight(*photo)) << "the front camera's still is mirrored too";
    EXPECT_FALSE(session->flashUsedForLastPhoto()) << "the front camera has no flash";
    advance(1);
    // The clock has moved 1/30 s + 1 s in all, which is 31 intervals; with the frame at the start
    // that makes 32, give or take one.
    EXPECT_NEAR(frames, 32, 1);
}

TEST_F(CaptureSessionTest, PermissionGatesTheCamera) {
    setenv("VELTA_CAMERA_SOURCE", writeCountingMovie(tempDir_, "camera.mov", 10).c_str(), 1);
    // One session serves all three cases, so a refused start must not keep it from starting later.
    auto session = CaptureSession::create();
    session->addInput(CaptureDevice::defaultDevice(CaptureDevicePosition::Back));
    struct Case { AuthorizationStatus status; bool granted; };
    for (const auto& c : {Case{AuthorizationStatus::Denied, false}, Case{AuthorizationStatus::NotDetermined, true},
                          Case{AuthorizationStatus::Authorized, true}}) {
        CaptureDevice::setAuthorizationStatus(c.status);
        // Denied must block the start even before access is asked for; the request then answers
        // false and the start is refused again.
        if (c.status == AuthorizationStatus::Denied) {
            EXPECT_FALSE(session->startRunning());
        }
        std::vector<bool> answers;
        CaptureDevice::requestAccess([&](bool granted) { answers.push_back(granted); });
        loop().drain();
        EXPECT_EQ(answers, std::vector<bool>{c.granted});
        // After NotDetermined the request answers true, and the start that follows must then
        // succeed.
        EXPECT_EQ(session->startRunning(), c.granted);
        session->stopRunning();
    }
}

}  // namespace
