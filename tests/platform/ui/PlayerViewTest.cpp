/*
 * Checks that a player view paints the right movie frame in the right place, and that the player
 * screen's button, time label and scrubber stay in step with the player. A short movie whose
 * colour changes every half second lets one pixel tell which moment is on screen. Tests change the
 * player or touch the controls, then move the UI clock on with advance(), and compare screenshot
 * pixels with the colour due at that time. Loading and seeking finish through the event loop
 * instead, so those steps wait with runUntil() before anything is checked.
 */
#include "platform/ui/PlayerView.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/media/SampleMovie.h"
#include "platform/ui/PlayerViewController.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/TestColors.h"

using foundation::Rect;
using graphics::Color;
using media::VideoGravity;

namespace {

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::kWhite;
using testsupport::kYellow;

// Colours after H.264 and back are close, not exact.
bool looksLike(Color got, Color want) { return controltest::near(got, want, 0.12); }

::testing::AssertionResult pixelIs(const graphics::Image& image, double x, double y, Color want) {
    // Window points serve directly as image pixels, with any fraction cut off.
    Color got = image.colorAt(int(x), int(y));
    if (looksLike(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << got.r << " " << got.g << " "
                                         << got.b << " " << got.a << ", wanted " << want.r << " " << want.g << " "
                                         << want.b;
}

// Supplies a loaded player, a seek that waits, and a view on a white background, so that a white
// pixel means no video was drawn there.
class PlayerViewTest : public controltest::ScreenTest {
protected:
    // Runs once before the suite's first test, so SDL finds the dummy driver when it opens audio
    // and needs no sound device. The final 1 replaces a value already in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // A 2 s movie of 160 x 90: red, green, blue, yellow for half a second each.
    media::PlayerPtr readyPlayer() {
        auto path = (tempDir_ / "steps.mov").string();
        std::string error;
        // A second call within the same directory reuses the movie instead of encoding it again.
        // The checks here are EXPECT because ASSERT macros cannot be used in a function that
        // returns a value.
        if (!std::filesystem::exists(path)) {
            EXPECT_TRUE(movie.write(path, &error)) << error;
        }
        auto item = media::PlayerItem::createWithPath(path);
        auto player = media::Player::create(item);
        // A new item stays Unknown until the loop has handled its loading. The wait also ends on
        // failure, which the next check reports with the item's own error.
        EXPECT_TRUE(loop().runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }));
        EXPECT_EQ(item->status(), media::PlayerItemStatus::ReadyToPlay) << item->error();
        return player;
    }
    // Returns true once the completion handler has run, whatever result it was given. With 600
    // units to the second, 0.7 s is 420 units.
    bool seek(media::Player& player, double seconds) {
        bool landed = false;
        player.seekToTime(media::Time::makeWithSeconds(seconds, 600), [&](bool) { landed = true; });
        return loop().runUntil([&] { return landed; });
    }
    std::shared_ptr<ui::PlayerView> placed(media::PlayerPtr player, Rect frame) {
        root()->setBackgroundColor(kWhite);
        auto view = add(std::make_shared<ui::PlayerView>(frame));
        view->setPlayer(std::move(player));
        // One tick lets the view pick up the player's current frame before the caller takes a
        // screenshot.
        ui->advance(ui::PlayerView::tickInterval);
        return view;
    }

    // Both writes the file and gives the expected colour for a time, so the two agree.
    media::SampleMovie movie;
};

TEST_F(PlayerViewTest, ShowsTheFrameOnShowAfterEachSeek) {
    auto player = readyPlayer();
    auto view = placed(player, {20, 40, 160, 90});
    // The first frame shows before anything is played.
    EXPECT_TRUE(pixelIs(*ui->screenshot(), 100, 85, kRed));
    // Goes forward through green, blue and yellow, then back to red, so a seek against playing
    // order is covered too.
    for (double t : {0.7, 1.2, 1.9, 0.1}) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(seek(*player, t));
        ui->advance(ui::PlayerView::tickInterval);
        auto shot = ui->screenshot();
        EXPECT_TRUE(pixelIs(*shot, 100, 85, movie.colorAt(t)));
        EXPECT_TRUE(pixelIs(*shot, 10, 85, kWhite));  // nothing drawn outside the view
    }
}

TEST_F(PlayerViewTest, GravityPlacesTheFrameInTheBounds) {
    // A 16:9 frame in a square view 100 points from the left edge.
    struct Case {
        VideoGravity gravity;
        // In the view's own coordinates, unlike the pixels below. ResizeAspect scales by 200/160 =
        // 1.25, giving a height of 112.5 and a top of (200 - 112.5) / 2 = 43.75, which is 143.75
        // in the window. ResizeAspectFill scales by 200/90, giving a width of 355.56 and a left
        // edge of -77.78; the white pixels at 95 and 305 show that the overhang is clipped.
        Rect videoRect;
        std::vector<std::pair<foundation::Point, Color>> pixels;  // window points
    };
    const Case cases[] = {
        {VideoGravity::ResizeAspect, {0, 43.75, 200, 112.5},
         {{{200, 200}, kRed}, {{200, 110}, kWhite}, {{200, 290}, kWhite}, {{105, 150}, kRed}}},
        {VideoGravity::ResizeAspectFill, {-77.78, 0, 355.56, 200},
         {{{200, 200}, kRed}, {{200, 105}, kRed}, {{105, 295}, kRed}, {{95, 200}, kWhite}, {{305, 200}, kWhite}}},
        {VideoGravity::Resize, {0, 0, 200, 200}, {{{105, 105}, kRed}, {{295, 295}, kRed}, {{95, 200}, kWhite}}},
    };
    auto view = placed(readyPlayer(), {100, 100, 200, 200});
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.gravity));
        view->setVideoGravity(c.gravity);
        Rect r = view->videoRect();
        EXPECT_NEAR(r.minX(), c.videoRect.minX(), 0.01);
        EXPECT_NEAR(r.minY(), c.videoRect.minY(), 0.01);
        EXPECT_NEAR(r.width(), c.videoRect.width(), 0.01);
        EXPECT_NEAR(r.height(), c.videoRect.height(), 0.01);
        // No advance() comes first: a new gravity has to show in the very next screenshot.
        auto shot = ui->screenshot();
        for (const auto& [point, color] : c.pixels) EXPECT_TRUE(pixelIs(*shot, point.x, point.y, color));
    }
}

TEST_F(PlayerViewTest, KeepsDrawingWhilePlayingAndWithoutAPlayerDrawsNothing) {
    auto view = placed(nullptr, {0, 0, 160, 90});
    EXPECT_FALSE(view->isReadyForDisplay());
    EXPECT_EQ(view->videoRect(), Rect{});
    EXPECT_TRUE(pixelIs(*ui->screenshot(), 80, 45, kWhite));

    auto player = readyPlayer();
    view->setPlayer(player);
    ui->screenshot();  // the first frame is drawn and kept
    player->play();
    // Shifts the samples to 0.2 s past each colour change, so a slightly late frame still has the
    // expected colour.
    ui->advance(0.2);
    for (double t : {0.7, 1.2, 1.7}) {
        SCOPED_TRACE(t);
        ui->advance(0.5);
        EXPECT_TRUE(pixelIs(*ui->screenshot(), 80, 45, movie.colorAt(t)));
    }
}

class PlayerScreenTest : public PlayerViewTest {
protected:
    void SetUp() override {
        // Goes first because readyPlayer() relies on the base fixture's directory and loop.
        PlayerViewTest::SetUp();
        player = readyPlayer();
        controller = std::make_shared<ui::PlayerViewController>();
        controller->setPlayer(player);
        ui->show(controller);
        ui->advance(ui::PlayerView::tickInterval);
    }
    ui::ViewPtr button() { return ui->findByTitle(playing() ? "Pause" : "Play"); }
    bool playing() { return player->rate() > 0; }
    std::string timeText() { return controller->timeLabel()->title(); }
    // The middle of the picture (fitted into the tall view, with bands above and below).
    Color centre() {
        auto p = ui->centerOf(controller->playerView());
        return ui->screenshot()->colorAt(int(p.x), int(p.y));
    }

    media::PlayerPtr player;
    std::shared_ptr<ui::PlayerViewController> controller;
};

TEST_F(PlayerScreenTest, PlayAndPauseFollowTheButtonAndTheEnd) {
    ASSERT_TRUE(ui->findByTitle("Play"));
    EXPECT_EQ(timeText(), "0:00 / 0:02");
    ui->tap(ui->findByTitle("Play"));
    EXPECT_TRUE(playing());
    ASSERT_TRUE(ui->findByTitle("Pause"));
    ui->advance(1.1);
    EXPECT_EQ(timeText(), "0:01 / 0:02");
    EXPECT_TRUE(looksLike(centre(), kBlue));

    ui->tap(ui->findByTitle("Pause"));
    EXPECT_FALSE(playing());
    double stopped = player->currentTime().seconds();
    // Longer than a colour step, so a player that kept running would clearly show it.
    ui->advance(0.5);
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), stopped);
    EXPECT_TRUE(ui->findByTitle("Play"));

    // Played to the end the button offers Play again, which starts over.
    ui->tap(ui->findByTitle("Play"));
    // From about 1.1 s this runs past the 2 s end, where the player must stop by itself.
    ui->advance(1.5);
    EXPECT_FALSE(playing());
    EXPECT_TRUE(ui->findByTitle("Play"));
    EXPECT_EQ(timeText(), "0:02 / 0:02");
    ui->tap(ui->findByTitle("Play"));
    // Starting over involves a seek that lands through the loop, so the position is awaited before
    // the clock moves on.
    ASSERT_TRUE(loop().runUntil([&] { return player->currentTime().seconds() < 0.5; }));
    EXPECT_TRUE(playing());
    ui->advance(0.2);
    EXPECT_TRUE(looksLike(centre(), kRed));
}

TEST_F(PlayerScreenTest, ScrubbingSeeksAndPlaysOnOnlyWhenItWasPlaying) {
    auto slider = controller->scrubber();
    // Turns a time on the scrubber into the window point that the touch calls take.
    auto at = [&](double seconds) { return slider->convertPointTo(slider->pointForValue(seconds), nullptr); };
    for (bool wasPlaying : {false, true}) {
        SCOPED_TRACE(wasPlaying);
        // The second pass would otherwise begin at 1.7 s, where the first one ended.
        ASSERT_TRUE(seek(*player, 0));
        if (wasPlaying) player->play();
        ui->advance(ui::PlayerView::tickInterval);  // the thumb follows the player
        EXPECT_LT(slider->value(), 0.05);
        auto finger = ui->touchDown(at(slider->value()));
        EXPECT_FALSE(playing());  // paused while the finger is down
        ui->touchMove(finger, at(0.8));
        ui->touchMove(finger, at(1.7));
        EXPECT_FALSE(playing());
        ui->touchUp(finger);
        EXPECT_EQ(playing(), wasPlaying);
        // Holds the position at the scrubbed time; left playing, the second pass would drift
        // beyond the 0.05 s tolerance while waiting for yellow.
        player->pause();
        ASSERT_TRUE(loop().runUntil([&] {
            ui->advance(ui::PlayerView::tickInterval);
            return looksLike(centre(), kYellow);
        }));
        EXPECT_NEAR(player->currentTime().seconds(), 1.7, 0.05);
    }
}

TEST_F(PlayerScreenTest, WithoutControlsThePictureFillsTheScreen) {
    auto playerView = controller->playerView();
    EXPECT_EQ(playerView->frame().height(), controller->view()->bounds().height() - ui::PlayerViewController::controlsHeight);
    controller->setShowsPlaybackControls(false);
    ui->settle();
    EXPECT_FALSE(ui->findByTitle("Play"));
    EXPECT_EQ(playerView->frame(), controller->view()->bounds());
}

TEST(PlayerTimeText, MinutesAndSeconds) {
    struct Case { double seconds; const char* text; };
    // Seconds are cut, not rounded (1.99 gives 0:01), minutes run past 59 with no hours field
    // (3605 gives 60:05), and negative times show as zero.
    const Case cases[] = {{0, "0:00"}, {1.99, "0:01"}, {61, "1:01"}, {3600 + 5, "60:05"}, {-3, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(ui::PlayerViewController::timeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
