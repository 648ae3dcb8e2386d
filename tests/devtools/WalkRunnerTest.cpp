// The walk's screenshot on a slow machine: background work that takes
// longer in real time than a step lets pass still shows in the picture.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devtools/walk/WalkRunner.h"
#include "devtools/walk/WalkScript.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/AppTest.h"

namespace {

class WalkRunnerTest : public testsupport::AppTest {};

TEST_F(WalkRunnerTest, AScreenshotShowsWhatTheBackgroundWorkUnderWayBringsBack) {
    ui::TestDriver driver(foundation::Size{100, 100});
    auto screen = std::make_shared<ui::ViewController>();
    driver.show(screen);
    auto box = std::make_shared<ui::View>(foundation::Rect{0, 0, 100, 100});
    box->setBackgroundColor(graphics::Color::whiteColor());
    screen->view()->addSubview(box);
    driver.settle();

    // A preview that takes a while to fetch and decode, then paints the box.
    std::weak_ptr<ui::View> weakBox = box;
    foundation::dispatchBackground([weakBox] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        foundation::dispatchMain([weakBox] {
            if (auto painted = weakBox.lock()) painted->setBackgroundColor(graphics::Color::rgba(1, 0, 0));
        });
    });

    const auto shot = tempDir_ / "shot.png";
    auto script = walk::parseScript("screenshot " + shot.string() + "\n");
    ASSERT_TRUE(script.ok()) << script.error;
    walk::WalkRunner runner(driver);
    EXPECT_EQ(runner.run(script.steps), "");
    auto decoded = graphics::ImageCodec::decodeFile(shot);
    ASSERT_TRUE(decoded.image);
    const auto middle = decoded.image->colorAt(decoded.image->pixelWidth() / 2, decoded.image->pixelHeight() / 2);
    EXPECT_GT(middle.r, 0.9);
    EXPECT_LT(middle.g, 0.1) << "the screenshot was taken before the work came back";
    foundation::waitForBackgroundIdle();
}

}  // namespace
