// The stand-alone trim and speed tools driven as a person would: opened on
// a movie, markers set at the playhead, the mode or the rate chosen, and
// what Save hands to the share screen; leaving the speed tool asks first.

#include <gtest/gtest.h>

#include <memory>

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "editors/videotools/SpeedVideoToolViewController.h"
#include "editors/videotools/TrimVideoToolViewController.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/SampleMovie.h"
#include "platform/ui/NavigationController.h"
#include "platform/system/Application.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "share/ShareViewController.h"
#include "tests/editors/video/VideoScreenFixture.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh movie and opens its tool through openTool, which returns only once the
// screen is up and its player is ready. The tests then call the tool's own handlers, or tap its
// buttons through the driver, and read the result from the share screen that was pushed.
class VideoToolsScreenTest : public videotest::VideoScreenTest {
protected:
    void SetUp() override {
        VideoScreenTest::SetUp();
        movie_ = movie("ten", 10, 160, 90, {graphics::Color::rgba(1, 0, 0), graphics::Color::rgba(0, 0, 1)}, 5);
    }
    // Returns null after recording a failure instead of asserting, because a fatal gtest assertion
    // cannot be used in a function that returns a value. Callers must therefore check the result
    // with ASSERT_TRUE before using it.
    template <class Tool>
    std::shared_ptr<Tool> openTool(const char* identifier) {
        auto tool = std::dynamic_pointer_cast<Tool>(ui::ScreenFactory::instantiate("Tools", identifier));
        EXPECT_TRUE(tool) << identifier;
        if (!tool) return nullptr;
        tool->setMainURL(movie_, false);
        // The bar is shown first so that the check after the push proves this tool hid it. Without
        // this, the second tool opened in a loop could pass on the state left by the first.
        sys::Application::shared().setStatusBarHidden(false, false);
        nav_->pushViewController(tool, true);
        driver_->advance(1);
        EXPECT_TRUE(sys::Application::shared().isStatusBarHidden()) << "a tool hides the status bar as it appears";
        waitForPlayer(tool->preview->videoPlayer);
        return tool;
    }
    // Moves the playhead and lets 0.3 s of driver time pass, so that a marker set right afterwards
    // is taken at the new position and not at the old one.
    void playheadAt(VideoTrimPreview& preview, double seconds) {
        preview.videoPlayer->seekToTime(media::Time::makeWithSeconds(seconds, 600));
        driver_->advance(0.3);
    }
    fs::path movie_;
};

TEST_F(VideoToolsScreenTest, TrimAndCutHandTheirRangeToTheShareScreen) {
    struct Case {
        int segment;
        const char* toolType;
    };
    for (const auto& c : {Case{0, "Trim"}, Case{1, "Cut"}}) {
        auto tool = openTool<TrimVideoToolViewController>("TrimVideoToolViewController");
        ASSERT_TRUE(tool);
        auto& preview = *tool->preview;
        EXPECT_EQ(preview.collectionVwSeekBar->numberOfItems(0), 10);
        tool->sc->setSelectedSegmentIndex(c.segment);
        // The handler is called by hand, since the segment is set from code here and not by a
        // touch.
        tool->segmentChanged();
        playheadAt(preview, 2);
        preview.StartVideoHere();
        // Trim gets the range 2 to 4 s and Cut gets 2 to 8 s. The different ends show that the
        // second pass does not reuse the first tool's markers.
        playheadAt(preview, c.segment == 0 ? 4 : 8);
        preview.EndVideoHere();
        driver_->tap(tool->btnSave);
        driver_->advance(1);
        auto share = pushedShare();
        ASSERT_TRUE(share) << c.toolType;
        EXPECT_TRUE(share->isTool);
        EXPECT_EQ(share->toolType, c.toolType);
        EXPECT_EQ(share->videoUrl, movie_);
        EXPECT_NEAR(share->startTime.seconds(), 2, 0.05);
        EXPECT_NEAR(share->endTime.seconds(), c.segment == 0 ? 4 : 8, 0.05);
        // The watermark's reference is the picture of the movie in the preview.
        auto shown = preview.getVideoRectFromUrl(movie_);
        EXPECT_EQ(share->videoDisplaySize, shown.size);
        // Returns to the root so that the second pass opens its tool on the same stack as the
        // first.
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

TEST_F(VideoToolsScreenTest, TheSpeedToolKeepsItsRateOnATenthAndAsksBeforeLeaving) {
    auto tool = openTool<SpeedVideoToolViewController>("SpeedVideoToolViewController");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->lblSpeedValue->text(), "1.0x");
    tool->sliderSpeed->setValue(1.26);
    tool->sliderSpeedValueChange();
    // 1.26 goes to the nearest tenth, 1.3; cutting off the digits would give 1.2. The slider
    // itself is moved to the rounded value, so the label and the slider agree.
    EXPECT_DOUBLE_EQ(tool->sliderSpeed->value(), 1.3);
    EXPECT_EQ(tool->lblSpeedValue->text(), "1.3x");
    EXPECT_EQ(tool->preview->videoPlayer->rate(), 0) << "a change while paused does not start playback";
    tool->preview->playVideoClick();
    driver_->advance(0.2);
    EXPECT_DOUBLE_EQ(tool->preview->videoPlayer->rate(), 1.3);

    driver_->tap(tool->btnBack);
    driver_->advance(1);
    auto no = driver_->findByTitle("No");
    ASSERT_TRUE(no) << "leaving asks first";
    driver_->tap(no);
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), tool);

    // Saving after the refusal shows that the tool is still usable and that the rate of 1.3
    // outlived the question.
    driver_->tap(tool->btnSave);
    driver_->advance(1);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->toolType, "Speed");
    EXPECT_DOUBLE_EQ(share->speed, 1.3);
    EXPECT_FALSE(share->watermarkImage);
}

}  // namespace
}  // namespace velta
