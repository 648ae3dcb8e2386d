/*
 * Checks that camera frames reach a view through a filter chain with the requested mirroring and
 * rotation, and that pausing, resuming and still capture behave. The fixture writes a movie that
 * is green on the left and red on the right and names it in an environment variable, from which
 * the camera takes its frames. Each test starts the capture, turns the test loop until a frame
 * arrives and then inspects the result. The side on which green ends up tells how the frame was
 * mirrored and turned.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/imaging/CameraSource.h"
#include "platform/imaging/InvertFilter.h"
#include "platform/imaging/ViewTarget.h"
#include "tests/platform/imaging/TestMovies.h"

using namespace imaging;
using namespace imaging::test;

namespace {

// A camera stand-in: green on the left half, red on the right.
graphics::ImagePtr greenLeftRedRight(int w, int h) {
    // Starts all red, then the left half is overwritten with opaque green. That word has red and
    // blue both at zero, so it reads the same whichever of the two comes first.
    auto img = graphics::Image::filled(w, h, graphics::Color::rgba(1, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) img->row(y)[x] = 0xff00ff00u;
    // The rows were written directly, so the image has to be told that its pixels changed.
    img->markDirty();
    return img;
}

enum class Side { Left, Right, Top, Bottom };

// Which side of `image` is green (the other being red).
Side greenSide(const graphics::Image& image) {
    const int w = image.pixelWidth(), h = image.pixelHeight();
    // The 40 levels of slack are there because the colours pass through a movie file and need not
    // come back exact.
    auto green = [&](int x, int y) { return nearLevels(image.colorAt(x, y), 0, 255, 0, 40); };
    auto red = [&](int x, int y) { return nearLevels(image.colorAt(x, y), 255, 0, 0, 40); };
    // Opposite sides must both match, sampled a few pixels in from the border, so a frame of one
    // colour is not taken for a turned one.
    if (green(3, h / 2) && red(w - 4, h / 2)) return Side::Left;
    if (red(3, h / 2) && green(w - 4, h / 2)) return Side::Right;
    if (green(w / 2, 3) && red(w / 2, h - 4)) return Side::Top;
    // Bottom is also what comes back when nothing matches, so the expectation here makes such a
    // picture fail even where Bottom was the answer wanted.
    EXPECT_TRUE(red(w / 2, 3) && green(w / 2, h - 4)) << "no green side";
    return Side::Bottom;
}

class CameraSourceTest : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        auto movie = writeMovie(tempDir_, "camera.mov", 10, 64, 48, [](int) { return greenLeftRedRight(64, 48); });
        // Set before a test creates its camera. The variable belongs to the whole process, so
        // TearDown removes it to keep it from reaching later tests.
        setenv("VELTA_CAMERA_SOURCE", movie.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VELTA_CAMERA_SOURCE");
        MovieTest::TearDown();
    }
};

TEST_F(CameraSourceTest, FramesReachAViewTargetMirroredAndTurnedAsAsked) {
    using media::CaptureDevicePosition;
    // The view's sides are swapped for the quarter turns, 48 by 64, to fit the turned 64 by 48
    // frame.
    struct Case {
        CaptureDevicePosition position;
        bool mirrorFront;
        bool mirrorRear;
        InputRotation rotation;
        int viewWidth, viewHeight;
        Side green;
    };
    // The front camera with a right turn pins the order of the steps: mirroring moves green from
    // left to right, and the clockwise turn takes it to the bottom. Turned first and then
    // mirrored, it would end on top.
    const Case cases[] = {
        {CaptureDevicePosition::Back, true, false, InputRotation::None, 64, 48, Side::Left},
        {CaptureDevicePosition::Front, true, false, InputRotation::None, 64, 48, Side::Right},   // mirrored by default
        {CaptureDevicePosition::Front, false, false, InputRotation::None, 64, 48, Side::Left},
        {CaptureDevicePosition::Back, true, true, InputRotation::None, 64, 48, Side::Right},
        {CaptureDevicePosition::Back, true, false, InputRotation::Right, 48, 64, Side::Top},      // a quarter clockwise
        {CaptureDevicePosition::Back, true, false, InputRotation::Left, 48, 64, Side::Bottom},
        {CaptureDevicePosition::Front, true, false, InputRotation::Right, 48, 64, Side::Bottom},  // mirrored, then turned
        {CaptureDevicePosition::Back, true, false, InputRotation::Rotate180, 64, 48, Side::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << int(c.position) << " rotation " << int(c.rotation)
                                        << " mirror " << c.mirrorFront << c.mirrorRear);
        auto camera = CameraSource::create("high", c.position);
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->cameraPosition(), c.position);
        // Both switches are set, but only the one for the camera in use may act: a rear camera
        // with just mirrorFront on still shows green on the left.
        camera->setHorizontallyMirrorFrontFacingCamera(c.mirrorFront);
        camera->setHorizontallyMirrorRearFacingCamera(c.mirrorRear);
        camera->setOutputRotation(c.rotation);
        // Frames pass a filter on their way: the turn travels with them.
        auto invert = std::make_shared<InvertFilter>();
        // Two inversions cancel out, so the view shows green and red again although the frames
        // went through filters.
        auto twice = std::make_shared<InvertFilter>();
        auto view = std::make_shared<ViewTarget>(c.viewWidth, c.viewHeight);
        camera->addTarget(invert);
        invert->addTarget(twice);
        twice->addTarget(view);
        int raw = 0;
        // Sees each frame before the turn, so the width stays 64 even when the view is 48 wide.
        camera->onFrame = [&](const graphics::ImagePtr& f, const media::Time&) {
            ++raw;
            EXPECT_EQ(f->pixelWidth(), 64) << "the raw frame is not turned";
        };
        ASSERT_TRUE(camera->startCameraCapture()) << camera->error();
        ASSERT_TRUE(loop().runUntil([&] { return view->renderedImage() != nullptr; }));
        advance(0.2);
        EXPECT_GE(raw, 5);
        auto shown = view->renderedImage();
        ASSERT_EQ(shown->pixelWidth(), c.viewWidth);
        EXPECT_EQ(greenSide(*shown), c.green);
        camera->stopCameraCapture();
        EXPECT_FALSE(camera->isRunning());
    }
}

TEST_F(CameraSourceTest, PausedFramesAreDroppedAndStillsComeThroughTheChain) {
    auto camera = CameraSource::create("photo", media::CaptureDevicePosition::Back);
    ASSERT_TRUE(camera);
    camera->setOutputRotation(InputRotation::Right);
    auto invert = std::make_shared<InvertFilter>();
    int reached = 0;
    auto view = std::make_shared<ViewTarget>(48, 64);
    view->onFrameRendered = [&](const graphics::ImagePtr&) { ++reached; };
    camera->addTarget(invert);
    invert->addTarget(view);

    graphics::ImagePtr photo;
    std::string error = "unset";
    // Requested before the capture starts: there is no frame to take, so the callback must not
    // deliver a photo.
    camera->capturePhotoProcessedUpToFilter(invert, [&](const graphics::ImagePtr& p, const std::string& e) { photo = p; error = e; });
    loop().drain();
    EXPECT_FALSE(photo);
    EXPECT_FALSE(error.empty()) << "the camera is not running";

    ASSERT_TRUE(camera->startCameraCapture()) << camera->error();
    ASSERT_TRUE(loop().runUntil([&] { return reached > 0; }));
    advance(0.2);
    EXPECT_GE(reached, 5);
    camera->pauseCameraCapture();
    // Read after the pause with no turn of the loop in between, so any later increase would be a
    // frame that slipped through.
    int before = reached;
    advance(0.2);
    EXPECT_EQ(reached, before) << "paused";
    camera->resumeCameraCapture();

    // Served by a frame that arrives after the request, hence the loop has to run before the photo
    // is checked.
    camera->capturePhotoProcessedUpToFilter(invert, [&](const graphics::ImagePtr& p, const std::string& e) { photo = p; error = e; });
    advance(0.1);
    ASSERT_TRUE(photo) << error;
    ASSERT_EQ(photo->pixelWidth(), 48) << "the still is turned upright";
    // Inverted: the green half is magenta, the red half cyan; a quarter
    // clockwise puts the left half on top.
    EXPECT_TRUE(nearLevels(photo->colorAt(24, 4), 255, 0, 255, 40));
    EXPECT_TRUE(nearLevels(photo->colorAt(24, 60), 0, 255, 255, 40));

    // The variable still holds the earlier photo, so the check below passes only if this callback
    // runs and replaces it with null.
    camera->capturePhotoProcessedUpToFilter(invert, [&](const graphics::ImagePtr& p, const std::string& e) { photo = p; error = e; });
    // Stops before the loop can turn, leaving the request pending; it has to end in its callback
    // rather than be forgotten.
    camera->stopCameraCapture();
    loop().drain();
    EXPECT_FALSE(photo);
    EXPECT_FALSE(error.empty()) << "stopped before the next frame";
}

}  // namespace
