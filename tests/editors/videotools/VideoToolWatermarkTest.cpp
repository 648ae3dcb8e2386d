// The video tools' watermark driven as a person would: the panel springs
// up from "Watermark" and down again from Done, a ready-made row shows in
// the tool's first ink and switches ink on every further tap, the icon over
// the movie shows it in the picture's corner, row 0 takes it away, a
// custom row without a name asks for one, and Save hands the picture and
// its place on the movie's picture to the share screen, which burns it
// into the exported movie there.

#include <gtest/gtest.h>

#include <memory>

#include "editors/videotools/AddMusicToVideoToolViewController.h"
#include "editors/videotools/SpeedVideoToolViewController.h"
#include "editors/videotools/TrimVideoToolViewController.h"
#include "kit/WatermarkPictures.h"
#include "platform/foundation/Device.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"
#include "tests/editors/video/VideoScreenFixture.h"
#include "tests/kit/WatermarkTestSupport.h"
#include "tests/share/ChainMovies.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using foundation::Rect;
using graphics::Color;
using watermarktest::isBlackInk;
using watermarktest::isWhiteInk;

constexpr size_t kToolRowWatermark6 = 5;

class VideoToolWatermarkTest : public videotest::VideoScreenTest {
protected:
    void SetUp() override {
        VideoScreenTest::SetUp();
        movie_ = movie("two", 2, 320, 180, {Color::rgba(0.2, 0.8, 0.3)}, 2);
    }
    std::shared_ptr<VideoToolScreen> openTool(const char* identifier) {
        auto tool = std::dynamic_pointer_cast<VideoToolScreen>(ui::ScreenFactory::instantiate("Tools", identifier));
        EXPECT_TRUE(tool) << identifier;
        if (!tool) return nullptr;
        tool->setMainURL(movie_, false);
        nav_->pushViewController(tool, true);
        driver_->advance(1);
        return tool;
    }
    void tap(const ui::ButtonPtr& button) {
        driver_->tap(button);
        driver_->advance(1);
    }
    // The panel's bottom edge above the screen's bottom edge.
    static double panelBottom(VideoToolScreen& tool) {
        return tool.view()->bounds().height() - tool.viewWatermark->frame().maxY();
    }
    std::shared_ptr<ShareViewController> save(VideoToolScreen& tool) {
        tap(tool.btnSave);
        return pushedShare();
    }
    fs::path movie_;
};

TEST_F(VideoToolWatermarkTest, ARowShowsOverTheMovieInTheToolsFirstInkAndGoesToTheShareScreen) {
    struct Case {
        const char* identifier;
        bool firstBlack;  // the trim tool's set-up chooses row 0, switching the ink to black
    };
    for (const auto& c : {Case{"TrimVideoToolViewController", true}, Case{"SpeedVideoToolViewController", false}}) {
        SCOPED_TRACE(c.identifier);
        auto tool = openTool(c.identifier);
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->selectedIndexWatermark, 0u);
        EXPECT_EQ(tool->arrayWatermark.size(), 16u);
        EXPECT_TRUE(tool->viewWatermarkIcon->isHidden());
        EXPECT_FALSE(tool->watermarkImage);
        EXPECT_EQ(tool->conVwWatermarkBottom, -tool->view()->frame().height());
        EXPECT_GE(tool->viewWatermark->frame().minY(), tool->view()->bounds().height()) << "parked below the screen";

        tap(tool->btnWatermark);
        EXPECT_TRUE(tool->isWatermarkPanelOpen());
        EXPECT_DOUBLE_EQ(panelBottom(*tool), 10);
        for (bool black : {c.firstBlack, !c.firstBlack, c.firstBlack}) {
            watermarktest::tapRow(*driver_, *tool->collectionVwWatermark, kToolRowWatermark6);
            ASSERT_TRUE(tool->watermarkImage);
            EXPECT_EQ(isBlackInk(tool->watermarkImage), black);
            EXPECT_EQ(isWhiteInk(tool->watermarkImage), !black);
            EXPECT_EQ(tool->viewWatermarkIcon->image(), tool->watermarkImage);
            EXPECT_FALSE(tool->viewWatermarkIcon->isHidden());
        }
        // The icon lies in the bottom-right corner of the movie's picture.
        Rect video = tool->preview->getVideoRectFromUrl(movie_);
        Rect icon = tool->viewWatermarkIcon->frame();
        EXPECT_DOUBLE_EQ(icon.maxX(), video.maxX() - WatermarkPicker::kCornerMargin);
        EXPECT_DOUBLE_EQ(icon.maxY(), video.maxY() - WatermarkPicker::kCornerMargin);
        EXPECT_EQ(icon.size, tool->watermarkImage->size());

        tap(tool->btnDoneWatermark);
        EXPECT_FALSE(tool->isWatermarkPanelOpen());
        EXPECT_DOUBLE_EQ(tool->conVwWatermarkBottom, -160);
        EXPECT_GE(tool->viewWatermark->frame().minY(), tool->view()->bounds().height()) << "below the screen again";
        EXPECT_FALSE(tool->viewWatermarkIcon->isHidden()) << "closing keeps the choice";

        auto share = save(*tool);
        ASSERT_TRUE(share);
        EXPECT_EQ(share->watermarkImage, tool->watermarkImage);
        EXPECT_EQ(share->videoDisplaySize, video.size);
        EXPECT_EQ(share->watermarkFrame, Rect(icon.minX() - video.minX(), icon.minY() - video.minY(), icon.width(),
                                              icon.height()));
        nav_->popViewController(false);
        driver_->advance(1);

        // Row 0 takes it away: no picture goes to the share screen.
        tap(tool->btnWatermark);
        watermarktest::tapRow(*driver_, *tool->collectionVwWatermark, 0);
        EXPECT_FALSE(tool->watermarkImage);
        EXPECT_TRUE(tool->viewWatermarkIcon->isHidden());
        share = save(*tool);
        ASSERT_TRUE(share);
        EXPECT_FALSE(share->watermarkImage);
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

TEST_F(VideoToolWatermarkTest, ACustomRowOnAFreshInstallAsksForTheName) {
    auto tool = openTool("TrimVideoToolViewController");
    ASSERT_TRUE(tool);
    tap(tool->btnWatermark);
    watermarktest::checkCustomRows(*driver_, *tool, *nav_, [&] { return tool->watermarkImage; });
    EXPECT_EQ(tool->viewWatermarkIcon->image(), tool->watermarkImage);
}

// The add-music tool sets its watermark up on every appearance, opens the
// panel onto the bottom edge and hides its strip and song buttons meanwhile.
TEST_F(VideoToolWatermarkTest, TheAddMusicToolSetsUpOnEveryAppearanceStartsAgainWhiteAndKeepsTheIcon) {
    auto tool = std::dynamic_pointer_cast<AddMusicToVideoToolViewController>(openTool("AddMusicToVideoToolViewController"));
    ASSERT_TRUE(tool);
    tap(tool->btnWatermark);
    EXPECT_DOUBLE_EQ(panelBottom(*tool), 0);
    EXPECT_TRUE(tool->preview->collectionVwSeekBar->isHidden()) << "the tool's views give way";
    EXPECT_TRUE(tool->music->musicStackVw->isHidden());
    watermarktest::tapRow(*driver_, *tool->collectionVwWatermark, kToolRowWatermark6);
    EXPECT_TRUE(isWhiteInk(tool->watermarkImage)) << "no row chosen at set-up: the first ink is white";
    tap(tool->btnDoneWatermark);
    EXPECT_DOUBLE_EQ(tool->conVwWatermarkBottom, -180);
    EXPECT_FALSE(tool->preview->collectionVwSeekBar->isHidden());
    EXPECT_FALSE(tool->music->musicStackVw->isHidden());

    // Coming back to the top sets the panel up again; the icon keeps its picture.
    tap(tool->btnWatermark);
    watermarktest::tapRow(*driver_, *tool->collectionVwWatermark, kToolRowWatermark6);
    EXPECT_TRUE(isBlackInk(tool->watermarkImage));
    nav_->pushViewController(std::make_shared<videotest::RootScreen>(), false);
    driver_->advance(1);
    nav_->popViewController(false);
    driver_->advance(1);
    EXPECT_EQ(tool->selectedIndexWatermark, 0u);
    EXPECT_EQ(tool->waterMarkColor, Color::whiteColor());
    EXPECT_EQ(tool->conVwWatermarkBottom, -tool->view()->frame().height());
    EXPECT_TRUE(isBlackInk(tool->watermarkImage));
    EXPECT_FALSE(tool->viewWatermarkIcon->isHidden());

    // Closing every panel at once parks an open one below the screen.
    tap(tool->btnWatermark);
    EXPECT_TRUE(tool->parkWatermarkPanel());
    EXPECT_GE(tool->viewWatermark->frame().minY(), tool->view()->bounds().height());
    EXPECT_FALSE(tool->parkWatermarkPanel()) << "nothing was open";
}

// The trim tool's movie from the real share screen: where the icon lay
// over the preview the movie shows the watermark's black ink, elsewhere
// its own picture.
TEST_F(VideoToolWatermarkTest, TheTrimmedMovieCarriesTheWatermarkWhereThePreviewShowedIt) {
    photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{tempDir_ / "Pictures", tempDir_ / "Videos"});
    ui::ScreenFactory::registerScreen("Comman", "ShareViewController", [] { return std::make_shared<ShareViewController>(); });
    auto tool = openTool("TrimVideoToolViewController");
    ASSERT_TRUE(tool);
    tap(tool->btnWatermark);
    watermarktest::tapRow(*driver_, *tool->collectionVwWatermark, kToolRowWatermark6);
    ASSERT_TRUE(isBlackInk(tool->watermarkImage));
    tap(tool->btnDoneWatermark);
    auto share = save(*tool);
    ASSERT_TRUE(share);
    driver_->advance(0.3);  // the export starts 0.2 s after the screen loads
    loop().runUntil([&] { return share->finalVideoURL.has_value() || share->isStopped(); }, 120);
    ASSERT_TRUE(share->finalVideoURL) << ui::Toast::text();
    auto frame = chaintest::frameAt(*share->finalVideoURL, 1.0);
    ASSERT_TRUE(frame);

    // A point of the picture deep inside its ink, and one beside the picture.
    auto picture = tool->watermarkImage;
    Rect place = share->watermarkFrame;
    foundation::Size canvas = share->videoDisplaySize;
    auto inkPoint = watermarktest::deepInkPoint(*picture, 2);
    ASSERT_TRUE(inkPoint) << "the picture has a solid part";
    auto toMovie = [&](double x, double y) {
        return chaintest::colorAt(*frame, (place.minX() + x) / canvas.width, (place.minY() + y) / canvas.height);
    };
    auto ink = toMovie(inkPoint->x, inkPoint->y);
    EXPECT_TRUE(chaintest::near(ink, Color::black(), 0.15)) << ink.r << " " << ink.g << " " << ink.b;
    auto beside = toMovie(-20, place.height() / 2);
    EXPECT_TRUE(chaintest::near(beside, Color::rgba(0.2, 0.8, 0.3), 0.15)) << beside.r << " " << beside.g << " " << beside.b;
    ui::ScreenFactory::registerScreen("Comman", "ShareViewController", nullptr);
    nav_->popToRootViewController(false);
    driver_->advance(1);
    photos::PhotoLibrary::setSharedFolders(std::nullopt);
}

}  // namespace
}  // namespace velta
