/*
 * Checks that a video view asks for frames at the pixel size it covers and shows the right one at
 * that size. The request travels from the view to the player item or file source; frames come back
 * straight from a player, or through filters into the view's input. Clips are made of frames whose
 * colour tells their number, so a test can name the one on show. A screenshot at a scale comes
 * first to set the pixels per point, and a tick follows before sizes are read, as the views take
 * up changes on their ticks.
 */
#include "platform/ui/LiveVideoView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "platform/imaging/InvertFilter.h"
#include "platform/imaging/MovieSource.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/media/Player.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/CountingMovie.h"
#include "tests/support/PictureWorkRecorder.h"

using foundation::AffineTransform;
using foundation::Rect;
using media::VideoGravity;
using testsupport::countingColor;
using testsupport::countingFrameAt;

namespace {

using Pixels = std::pair<int, int>;

class LiveVideoViewTest : public controltest::ScreenTest {
protected:
    // SDL's dummy driver lets the players run on machines with no sound device. It is set before
    // the first test, and the 1 replaces any value already there.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // Waits until the item has left Unknown, which a failed load does too, so the status is then
    // checked and the item's error reported. These are EXPECTs because an ASSERT can't be used in
    // a function that returns a value.
    media::PlayerPtr readyPlayer(const std::string& movie) {
        auto item = media::PlayerItem::createWithPath(movie);
        auto player = media::Player::create(item);
        EXPECT_TRUE(loop().runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }));
        EXPECT_EQ(item->status(), media::PlayerItemStatus::ReadyToPlay) << item->error();
        return player;
    }
    // Puts a view on the screen, or inside a given parent, and lets the screen settle. A null
    // player is for views that are fed by a filter chain instead.
    std::shared_ptr<ui::LiveVideoView> placed(const media::PlayerPtr& player, Rect frame,
                                              const ui::ViewPtr& parent = nullptr) {
        auto view = std::make_shared<ui::LiveVideoView>(frame);
        view->setPlayer(player);
        (parent ? parent : root())->addSubview(view);
        ui->settle();
        return view;
    }
    // No picture counts as 0 by 0, so the waiting conditions can compare sizes before the first
    // frame has arrived.
    static Pixels sizeOf(const graphics::ImagePtr& image) {
        return image ? Pixels{image->pixelWidth(), image->pixelHeight()} : Pixels{0, 0};
    }
    // Ticks the views until `done` holds (frames are recomposed off the main thread).
    bool tickUntil(const std::function<bool()>& done) {
        return loop().runUntil([&] {
            // The clock is moved on inside the condition, so every try gives the views another
            // tick to pick up what the other threads have finished.
            ui->advance(ui::LiveVideoView::tickInterval);
            return done();
        }, 60);
    }
    // True only if the callback came and reported the seek as finished; an interrupted seek and
    // one that never reports both give false.
    bool seek(media::Player& player, const media::Time& t) {
        bool landed = false, finished = false;
        player.seekToTime(t, [&](bool f) { landed = true; finished = f; });
        return loop().runUntil([&] { return landed; }) && finished;
    }
    // The counting frame the screen shows at the centre of `view` (screenshot at `scale`).
    int frameShownIn(const graphics::Image& shot, const ui::View& view, double scale) {
        // Converting to a null view gives window coordinates in points; times the scale they are
        // the screenshot's pixels.
        auto c = view.convertPointTo({view.bounds().midX(), view.bounds().midY()}, nullptr);
        return countingFrameAt(shot, int(c.x * scale), int(c.y * scale));
    }
};

TEST_F(LiveVideoViewTest, TwoViewsOfAFullHdClipGetFramesAtTheirOwnSizesAndShowTheExactFrameAfterASeek) {
    auto movie = testsupport::writeCountingMovie(tempDir_, "hd.mov", 20, 1920, 1080);
    // Made after the clip has been written, so that the writing does not enter the counts.
    testsupport::PictureWorkRecorder work;
    // Two players on one file have an item each, so neither view's size affects the frames of the
    // other.
    auto smallPlayer = readyPlayer(movie), widePlayer = readyPlayer(movie);
    auto small = placed(smallPlayer, {20, 80, 130, 130 * 9 / 16.0});
    auto wide = placed(widePlayer, {0, 300, 390, 390 * 9 / 16.0});
    for (auto& v : {small, wide}) v->setVideoGravity(VideoGravity::ResizeAspect);
    const double scale = 3;
    ui->screenshot(scale);  // the window is shown at three pixels a point

    // At three pixels a point, 130 by 73.125 points is 390 by 219.375 pixels, rounded to 219; the
    // wide view's 390 by 219.375 points become 1170 by 658.
    EXPECT_EQ(small->pictureRequest(), (Pixels{390, 219}));
    EXPECT_EQ(wide->pictureRequest(), (Pixels{1170, 658}));
    ASSERT_TRUE(tickUntil([&] {
        return sizeOf(small->currentImage()) == Pixels{390, 219} && sizeOf(wide->currentImage()) == Pixels{1170, 658};
    })) << sizeOf(small->currentImage()).first << " " << sizeOf(wide->currentImage()).first;

    // Playing, the frames keep coming at the views' sizes.
    smallPlayer->play();
    widePlayer->play();
    // At thirty frames a second 0.3 seconds is the start of frame 9. The extra millionth keeps a
    // rounding error from leaving the clock just short of it, on frame 8.
    ui->advance(0.3 + 1e-6);
    smallPlayer->pause();
    widePlayer->pause();
    EXPECT_EQ(sizeOf(small->currentImage()), (Pixels{390, 219}));
    EXPECT_EQ(sizeOf(wide->currentImage()), (Pixels{1170, 658}));
    EXPECT_EQ(testsupport::countingFrameOf(*small->currentImage()), 9);

    // After an exact seek both show the frame of that time.
    for (auto& p : {smallPlayer, widePlayer}) ASSERT_TRUE(seek(*p, media::Time(17, 30)));
    // One tick lets the views take up the sought frame before the screenshot is made.
    ui->advance(ui::LiveVideoView::tickInterval);
    auto shot = ui->screenshot(scale);
    EXPECT_EQ(frameShownIn(*shot, *small, scale), 17);
    EXPECT_EQ(frameShownIn(*shot, *wide, scale), 17);
    EXPECT_EQ(sizeOf(small->currentImage()), (Pixels{390, 219}));

    EXPECT_EQ(work.onMainTotal(), 0) << "the main thread never decodes, scales or converts";
    // Without these two, the zero above would also hold if the recorder had heard of no work at
    // all.
    EXPECT_GT(work.offMain(media::PictureWork::Decode), 0);
    EXPECT_GT(work.offMain(media::PictureWork::Scale), 0);
}

TEST_F(LiveVideoViewTest, AsksForThePixelsItCoversAsItIsZoomedAndTurned) {
    // A 4:3 clip in a square view of 130 points, at three pixels a point.
    auto player = readyPlayer(testsupport::writeCountingMovie(tempDir_, "count.mov", 4));
    // The view sits inside a holder so that a transform on an ancestor can be tried as well as one
    // on the view itself.
    auto holder = std::make_shared<ui::View>(Rect{50, 100, 200, 200});
    root()->addSubview(holder);
    auto view = placed(player, {35, 35, 130, 130}, holder);
    ui->screenshot(3);
    struct Case {
        const char* what;
        VideoGravity gravity;
        AffineTransform holderTransform, viewTransform;
        Pixels request;
    };
    // The view covers 390 pixels a side. Fitting 4:3 gives 390 by 292.5, rounded to 293; filling
    // gives 520 by 390. Scale multiplies the request: 1.5 times gives 585 by 438.75, rounded to
    // 439, and half size while filling gives 260 by 195. Turning alone changes nothing, since the
    // request is in the picture's own width and height.
    const Case cases[] = {
        {"fit", VideoGravity::ResizeAspect, {}, {}, {390, 293}},
        {"fill", VideoGravity::ResizeAspectFill, {}, {}, {520, 390}},
        {"stretch", VideoGravity::Resize, {}, {}, {390, 390}},
        {"zoomed twice", VideoGravity::ResizeAspect, AffineTransform::scale(2, 2), {}, {780, 585}},
        {"turned a quarter", VideoGravity::ResizeAspect, {}, AffineTransform::rotation(M_PI / 2), {390, 293}},
        {"zoomed and turned", VideoGravity::ResizeAspect, AffineTransform::rotation(M_PI / 4).scaled(1.5, 1.5), {},
         {585, 439}},
        {"shrunk", VideoGravity::ResizeAspectFill, AffineTransform::scale(0.5, 0.5), {}, {260, 195}},
    };
    auto item = player->currentItem();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same view goes through all the cases, so gravity and both transforms are set each
        // time and nothing is left over from the case before.
        view->setVideoGravity(c.gravity);
        holder->setTransform(c.holderTransform);
        view->setTransform(c.viewTransform);
        ui->advance(ui::LiveVideoView::tickInterval);
        EXPECT_EQ(view->pictureRequest(), c.request);
        EXPECT_EQ(item->frameSizeLimit(), c.request) << "the item hears it";
    }
    // Out of the window the view asks for nothing.
    view->removeFromSuperview();
    // Read without another tick: leaving the window has to withdraw the request by itself.
    EXPECT_EQ(item->frameSizeLimit(), (Pixels{0, 0}));
}

// Tells the scroll view which view to scale; without such a delegate a new zoom scale would have
// no content to act on.
class Zooming : public ui::ScrollViewDelegate {
public:
    explicit Zooming(ui::ViewPtr content) : content_(std::move(content)) {}
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override { return content_; }

private:
    ui::ViewPtr content_;
};

TEST_F(LiveVideoViewTest, ViewsOfOneItemInAScrollViewGetTheLargestNeed) {
    auto player = readyPlayer(testsupport::writeCountingMovie(tempDir_, "count.mov", 4, 640, 480));
    auto scroll = std::make_shared<ui::ScrollView>(Rect{0, 100, 390, 400});
    auto content = std::make_shared<ui::View>(Rect{0, 0, 390, 400});
    auto zooming = std::make_shared<Zooming>(content);
    scroll->setDelegate(zooming);
    scroll->setContentSize({390, 400});
    scroll->setMaximumZoomScale(4);
    scroll->addSubview(content);
    root()->addSubview(scroll);
    // Both views show the same player, so they share one item and must agree on one frame size.
    auto a = placed(player, {10, 10, 40, 30}, content);
    auto b = placed(player, {100, 10, 80, 60}, content);
    for (auto& v : {a, b}) v->setVideoGravity(VideoGravity::Resize);
    ui->screenshot(2);
    auto item = player->currentItem();
    ui->advance(ui::LiveVideoView::tickInterval);
    // At two pixels a point the views need 80 by 60 and 160 by 120; the item is given the larger.
    EXPECT_EQ(item->frameSizeLimit(), (Pixels{160, 120}));
    // The smaller view receives the larger frames too, since both are served from the one item.
    ASSERT_TRUE(tickUntil([&] { return sizeOf(a->currentImage()) == Pixels{160, 120}; }));

    scroll->setZoomScale(3);
    ui->advance(ui::LiveVideoView::tickInterval);
    // Zoom counts like any other scale: 40 points times 3 times 2 pixels is 240. The second view
    // needs 480 by 360, which again sets the item's limit.
    EXPECT_EQ(a->pictureRequest(), (Pixels{240, 180}));
    EXPECT_EQ(item->frameSizeLimit(), (Pixels{480, 360}));
    ASSERT_TRUE(tickUntil([&] { return sizeOf(a->currentImage()) == Pixels{480, 360}; }));

    b->removeFromSuperview();
    ui->advance(ui::LiveVideoView::tickInterval);
    // With the larger view gone the limit falls back to what the remaining one needs, so a
    // departed view must not go on holding it up.
    EXPECT_EQ(item->frameSizeLimit(), (Pixels{240, 180}));
    ASSERT_TRUE(tickUntil([&] { return sizeOf(a->currentImage()) == Pixels{240, 180}; }));
    // Playback was never started, so the frames made anew at three different sizes must all still
    // be the first one.
    EXPECT_EQ(testsupport::countingFrameOf(*a->currentImage()), 0);
}

TEST_F(LiveVideoViewTest, ChainFedViewShowsTheFilteredFramesAtItsSize) {
    auto player = readyPlayer(testsupport::writeCountingMovie(tempDir_, "count.mov", 20, 640, 360));
    auto item = player->currentItem();
    auto view = placed(nullptr, {20, 100, 160, 90});
    // The chain hands the view finished pictures and not where they came from, so the view is told
    // which item to send its size request to.
    view->setFeedingItem(item);
    auto source = imaging::MovieSource::createWithPlayerItem(item);
    auto invert = std::make_shared<imaging::InvertFilter>();
    source->addTarget(invert);
    invert->addTarget(view->input());
    // Started once the targets are linked, so the first frames already have somewhere to go.
    ASSERT_TRUE(source->startProcessing());
    ui->screenshot(2);
    ui->advance(ui::LiveVideoView::tickInterval);
    // 160 by 90 points at two pixels a point.
    EXPECT_EQ(item->frameSizeLimit(), (Pixels{320, 180}));

    ASSERT_TRUE(seek(*player, media::Time(10, 30)));
    ASSERT_TRUE(tickUntil([&] { return sizeOf(view->currentImage()) == Pixels{320, 180}; }));
    auto shot = ui->screenshot(2);
    graphics::Color want = countingColor(10);
    graphics::Color inverted = graphics::Color::rgba(1 - want.r, 1 - want.g, 1 - want.b);
    // Pixel (200, 290) is point (100, 145), the centre of the view.
    EXPECT_TRUE(controltest::near(shot->colorAt(200, 290), inverted, 4.0 / 255));
    const auto white = graphics::Color::rgba(1, 1, 1);
    EXPECT_TRUE(controltest::near(shot->colorAt(20, 290), white));  // nothing outside the view
    // Point 40 is 20 points inside the view's left edge. It shows the picture now and must not
    // once the picture stands upright, so it tells the two apart below.
    EXPECT_TRUE(controltest::near(shot->colorAt(80, 290), inverted, 4.0 / 255));

    // Turned a quarter, the picture stands upright in the middle of the
    // wide view, and the item is asked for its own width along the view's height.
    view->setInputRotation(imaging::InputRotation::Right);
    ui->advance(ui::LiveVideoView::tickInterval);
    // The picture's width now runs along the view's height, 90 points or 180 pixels; its height is
    // 180 * 9 / 16 = 101.25, rounded to 101.
    EXPECT_EQ(item->frameSizeLimit(), (Pixels{180, 101}));
    ASSERT_TRUE(tickUntil([&] { return sizeOf(view->currentImage()) == Pixels{180, 101}; }));
    shot = ui->screenshot(2);
    EXPECT_TRUE(controltest::near(shot->colorAt(200, 290), inverted, 4.0 / 255));
    // Upright, the picture is about 101 pixels wide around pixel 200, so it covers roughly 150 to
    // 250 and leaves pixel 80 bare.
    EXPECT_TRUE(controltest::near(shot->colorAt(80, 290), white));
    source->endProcessing();
}

TEST_F(LiveVideoViewTest, APlayerItemSourceFeedsTheViewAtItsSizeWithNoPictureWorkOnTheMainThread) {
    auto movie = testsupport::writeCountingMovie(tempDir_, "hd.mov", 20, 1920, 1080);
    testsupport::PictureWorkRecorder work;
    auto player = readyPlayer(movie);
    auto item = player->currentItem();
    auto view = placed(nullptr, {0, 300, 390, 390 * 9 / 16.0});
    auto source = imaging::MovieSource::createWithPlayerItem(item);
    // Here the view sends its request to the source, which passes it on to the item: both sizes
    // are checked below.
    view->setFeedingSource(source);
    // Inverted twice: the counting colours come out as they went in.
    auto invert = std::make_shared<imaging::InvertFilter>(), back = std::make_shared<imaging::InvertFilter>();
    auto sharpen = std::make_shared<imaging::SharpenFilter>(0.3);
    source->addTarget(invert);
    invert->addTarget(sharpen);
    sharpen->addTarget(back);
    // The view's input ends the chain, so a frame reaches the screen only after all three filters.
    back->addTarget(view->input());
    ASSERT_TRUE(source->startProcessing());
    const double scale = 3;
    ui->screenshot(scale);
    ui->advance(ui::LiveVideoView::tickInterval);
    EXPECT_EQ(source->displaySize(), (Pixels{1170, 658}));
    EXPECT_EQ(item->frameSizeLimit(), (Pixels{1170, 658}));

    player->play();
    ui->advance(0.3 + 1e-6);
    player->pause();
    // Size and frame number are awaited together, as either can be right before the other: a frame
    // may still be on its way through the filters at the moment of the pause.
    ASSERT_TRUE(tickUntil([&] {
        auto shown = view->currentImage();
        return shown && sizeOf(shown) == Pixels{1170, 658} && testsupport::countingFrameOf(*shown) == 9;
    })) << "after a pause the view shows the frame of that moment at its size";

    ASSERT_TRUE(seek(*player, media::Time(17, 30)));
    ASSERT_TRUE(tickUntil([&] {
        auto shown = view->currentImage();
        return shown && testsupport::countingFrameOf(*shown) == 17;
    })) << "an exact seek shows the frame of that time";
    EXPECT_EQ(sizeOf(view->currentImage()), (Pixels{1170, 658}));
    auto shot = ui->screenshot(scale);
    EXPECT_EQ(frameShownIn(*shot, *view, scale), 17);

    EXPECT_EQ(work.onMainTotal(), 0) << "the main thread never decodes, scales, converts or filters";
    // Shows that the recorder did see the filters at work, so the zero on the main thread means
    // something.
    EXPECT_GT(work.offMain(media::PictureWork::Filter), 0);
    EXPECT_GT(work.offMain(media::PictureWork::Scale), 0);
    source->endProcessing();
}

TEST_F(LiveVideoViewTest, AFileSourceDecodesToTheSizeTheViewDraws) {
    auto movie = testsupport::writeCountingMovie(tempDir_, "wide.mov", 8, 640, 360);
    auto view = placed(nullptr, {20, 100, 160, 90});
    auto source = imaging::MovieSource::createWithPath(movie);
    view->setFeedingSource(source);
    source->addTarget(view->input());
    ui->screenshot(2);
    ui->advance(ui::LiveVideoView::tickInterval);
    // Checked before processing starts: the request has to be in place by then for the file's
    // first frame to be decoded at this size.
    EXPECT_EQ(source->displaySize(), (Pixels{320, 180}));
    bool done = false;
    // Set before the start so that the end of so short a clip can't be missed.
    source->completionBlock = [&](bool finished) { done = finished; };
    ASSERT_TRUE(source->startProcessing());
    ASSERT_TRUE(loop().runUntil([&] { return done; }));
    // A last tick lets the view take up the final frame after the source has finished.
    ui->advance(ui::LiveVideoView::tickInterval);
    EXPECT_EQ(sizeOf(view->currentImage()), (Pixels{320, 180}));
    // Eight frames are numbered 0 to 7, so 7 is the last.
    EXPECT_EQ(testsupport::countingFrameOf(*view->currentImage()), 7);

    view->removeFromSuperview();
    EXPECT_EQ(source->displaySize(), (Pixels{0, 0})) << "out of the window the view asks for nothing";
}

TEST_F(LiveVideoViewTest, ReplacingTheViewAndSourceOnAClipChangeLeavesNothingRunning) {
    auto player = readyPlayer(testsupport::writeCountingMovie(tempDir_, "count.mov", 30, 640, 360));
    auto item = player->currentItem();
    auto makeView = [&] { return placed(nullptr, {20, 100, 160, 90}); };
    // Builds a source of its own for the shared item and starts it, so two chains can run on one
    // player at the same time, as they do during the change below.
    auto chainFor = [&](const std::shared_ptr<ui::LiveVideoView>& view) {
        auto source = imaging::MovieSource::createWithPlayerItem(item);
        view->setFeedingSource(source);
        auto invert = std::make_shared<imaging::InvertFilter>();
        source->addTarget(invert);
        invert->addTarget(view->input());
        EXPECT_TRUE(source->startProcessing());
        return source;
    };
    ui->screenshot(2);
    auto oldView = makeView();
    auto oldSource = chainFor(oldView);
    player->play();
    ui->advance(0.2);
    ASSERT_TRUE(tickUntil([&] { return oldView->currentImage() != nullptr; }));

    // The screen's clip change: the old view goes, the old source is
    // cancelled, and a new pair takes over while the player plays on.
    oldView->removeFromSuperview();
    // Taken before the last owning pointer is dropped. If the view is then gone, neither its
    // running source nor the filter was keeping it alive.
    std::weak_ptr<ui::LiveVideoView> goneView = oldView;
    oldView.reset();
    EXPECT_TRUE(goneView.expired());
    auto view = makeView();
    auto source = chainFor(view);
    // For this stretch the old source still runs beside the new one; ending it afterwards must not
    // stop the frames of its successor.
    ui->advance(0.2);
    oldSource->endProcessing();
    ui->advance(0.2);
    oldSource.reset();
    ASSERT_TRUE(tickUntil([&] { return view->currentImage() != nullptr; }));
    // 160 by 90 points at two pixels a point: the new view's need alone, with nothing left from
    // the old one.
    EXPECT_EQ(item->frameSizeLimit(), (Pixels{320, 180})) << "only the view on show asks";
    player->pause();
    source->endProcessing();
}

// Given another player, or put in place of another view, the view keeps
// the picture on show until the next player's first frame is there: the
// screen never shows it blank in between. Without a player it shows nothing.
TEST_F(LiveVideoViewTest, ThePictureOnShowStaysUntilTheNextOneIsThere) {
    const auto movie = testsupport::writeCountingMovie(tempDir_, "count.mov", 30, 160, 90);
    const Rect frame{20, 100, 160, 90};
    struct Case {
        const char* name;
        bool newView;
    };
    for (const Case& c : {Case{"another player", false}, Case{"a view in place of another", true}}) {
        SCOPED_TRACE(c.name);
        auto first = readyPlayer(movie);
        // Frame 12 can be told from the next player's first frame, 0, and from an empty view,
        // which reads as -1.
        ASSERT_TRUE(seek(*first, media::Time(12, 30)));
        auto view = placed(first, frame);
        ASSERT_TRUE(tickUntil([&] { return view->currentImage() != nullptr; }));
        ASSERT_EQ(frameShownIn(*ui->screenshot(), *view, 1), 12);
        // The next player's item is still loading.
        auto next = media::Player::create(media::PlayerItem::createWithPath(movie));
        if (c.newView) {
            auto incoming = std::make_shared<ui::LiveVideoView>(frame);
            // The picture is taken over before the old view loses its player, because a view
            // without a player drops what it shows.
            incoming->holdPictureOf(*view);
            view->setPlayer(nullptr);
            view->removeFromSuperview();
            incoming->setPlayer(next);
            root()->addSubview(incoming);
            view = incoming;
        } else {
            view->setPlayer(next);
        }
        // Makes sure the next item is still loading; had it been ready already, the checks that
        // follow would not be testing the gap.
        ASSERT_EQ(next->currentItem()->status(), media::PlayerItemStatus::Unknown);
        EXPECT_FALSE(view->isReadyForDisplay()) << "the view has no picture of its own yet";
        EXPECT_EQ(frameShownIn(*ui->screenshot(), *view, 1), 12) << "the last picture stays";
        // Becomes true with the new player's own first frame; a picture held over from before does
        // not count.
        ASSERT_TRUE(tickUntil([&] { return view->isReadyForDisplay(); }));
        EXPECT_EQ(frameShownIn(*ui->screenshot(), *view, 1), 0) << "the next player's first frame replaces it";
        view->setPlayer(nullptr);
        // Taking the player away has to clear a held picture as well as the view's own.
        EXPECT_EQ(view->drawnImage(), nullptr);
        EXPECT_EQ(frameShownIn(*ui->screenshot(), *view, 1), -1) << "without a player the view is empty";
        // Leaves the screen empty for the next case, which uses the same frame.
        view->removeFromSuperview();
    }
}

}  // namespace
