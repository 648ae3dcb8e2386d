#include <gtest/gtest.h>

#include <utility>

#include "platform/media/Player.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/PlaybackFixtures.h"
#include "tests/support/PictureWorkRecorder.h"

using namespace media;
using namespace mediatest;

namespace {

using Size = std::pair<int, int>;

class PlayerFrameSizeTest : public PlaybackTest {
protected:
    PlayerPtr readyPlayer(const std::string& movie, PlayerItemPtr* itemOut) {
        auto item = PlayerItem::createWithPath(movie);
        auto player = Player::create(item);
        EXPECT_TRUE(loop().runUntil([&] { return item->status() != PlayerItemStatus::Unknown; }));
        EXPECT_EQ(item->status(), PlayerItemStatus::ReadyToPlay) << item->error();
        *itemOut = item;
        return player;
    }
    static Size sizeOf(const PlayerItem& item) {
        auto frame = item.currentFrame();
        return frame ? Size{frame->pixelWidth(), frame->pixelHeight()} : Size{0, 0};
    }
    // Waits until the frame on show has `size`.
    bool frameReaches(const PlayerItem& item, Size size) {
        return loop().runUntil([&] { return sizeOf(item) == size; }, 60);
    }
};

TEST_F(PlayerFrameSizeTest, FramesCoverTheLargestViewAndAreMadeOffTheMainThread) {
    auto movie = writeCountingMovie(tempDir_, "wide.mov", 20, 640, 360);
    testsupport::PictureWorkRecorder work;
    PlayerItemPtr item;
    auto player = readyPlayer(movie, &item);
    EXPECT_EQ(sizeOf(*item), (Size{640, 360})) << "full size while no view says otherwise";
    bool landed = false;
    player->seekToTime(Time(7, 30), [&](bool) { landed = true; });
    ASSERT_TRUE(loop().runUntil([&] { return landed; }));

    // Each change recomposes the frame on show (paused) at the new size.
    int small = 0, large = 0;
    struct Step { const char* what; std::function<void()> change; Size frame; };
    const Step steps[] = {
        {"a small view", [&] { small = item->addDisplaySize(130, 73); }, {130, 73}},
        {"a larger view", [&] { large = item->addDisplaySize(320, 180); }, {320, 180}},
        {"a tall request covers the height", [&] { item->setDisplaySize(small, 100, 300); }, {533, 300}},
        {"the larger view goes", [&] { item->removeDisplaySize(large); item->setDisplaySize(small, 130, 73); }, {130, 73}},
        {"never above the natural size", [&] { item->setDisplaySize(small, 1280, 720); }, {640, 360}},
        {"back down", [&] { item->setDisplaySize(small, 160, 90); }, {160, 90}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(frameReaches(*item, step.frame)) << sizeOf(*item).first << "x" << sizeOf(*item).second;
        EXPECT_EQ(countingFrameOf(*item->currentFrame()), 7);
    }
    // Playing, every frame comes at that size.
    std::vector<Size> tapped;
    item->addFrameTap([&](const graphics::ImagePtr& f, const Time&) { tapped.emplace_back(f->pixelWidth(), f->pixelHeight()); });
    player->play();
    advance(0.2);
    ASSERT_FALSE(tapped.empty());
    for (const auto& s : tapped) EXPECT_EQ(s, (Size{160, 90}));
    EXPECT_EQ(countingFrameOf(*item->currentFrame()), 13);
    // Changed while playing, the frames after the few composed ahead follow.
    item->setDisplaySize(small, 320, 180);
    advance(0.2);
    EXPECT_EQ(sizeOf(*item), (Size{320, 180}));
    EXPECT_EQ(countingFrameOf(*item->currentFrame()), 19);

    EXPECT_EQ(work.onMainTotal(), 0) << "decoding, scaling and conversion stay off the main thread";
    EXPECT_GT(work.offMain(PictureWork::Decode), 0);
    EXPECT_GT(work.offMain(PictureWork::Scale), 0);
}

// A view at half the movie's size or less lets the player decode quickly
// (see VideoFrameReader::setPreviewDecoding); no view, or a larger one,
// keeps every frame exact. Either way frames come at the size asked and
// show the frame due.
TEST_F(PlayerFrameSizeTest, OnlyViewsAtHalfSizeOrLessDecodeQuickly) {
    auto movie = writeCountingMovie(tempDir_, "wide.mov", 30, 640, 360);
    struct Case {
        const char* what;
        Size view, frame;
        bool quick;
    };
    const Case cases[] = {
        {"no view", {0, 0}, {640, 360}, false},
        {"a view a little over half the size", {330, 186}, {331, 186}, false},
        {"a view of half the size", {320, 180}, {320, 180}, true},
        {"a collage cell", {130, 73}, {130, 73}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::PictureWorkRecorder work;
        auto item = PlayerItem::createWithPath(movie);
        if (c.view.first > 0) item->addDisplaySize(c.view.first, c.view.second);
        auto player = Player::create(item);
        ASSERT_TRUE(loop().runUntil([&] { return item->status() != PlayerItemStatus::Unknown; }));
        player->play();
        advance(0.2);
        EXPECT_EQ(sizeOf(*item), c.frame);
        EXPECT_EQ(countingFrameOf(*item->currentFrame()), 6);
        EXPECT_GT(work.offMain(PictureWork::Decode), 0);
        EXPECT_EQ(work.offMain(PictureWork::QuickDecode) > 0, c.quick);
    }
}

// Playing, a view that grows past half the movie's size brings exact
// decoding back, and shrinking again quick decoding.
TEST_F(PlayerFrameSizeTest, DecodingFollowsTheViewWhilePlaying) {
    auto movie = writeCountingMovie(tempDir_, "wide.mov", 32, 640, 360);
    auto item = PlayerItem::createWithPath(movie);
    const int view = item->addDisplaySize(160, 90);
    auto player = Player::create(item);
    ASSERT_TRUE(loop().runUntil([&] { return item->status() != PlayerItemStatus::Unknown; }));
    player->play();
    struct Step {
        const char* what;
        Size view;
        bool quick;
        int frameAfter;  // the frame on show at the end of the step
    };
    const Step steps[] = {
        {"small", {160, 90}, true, 9},
        {"large", {640, 360}, false, 18},
        {"small again", {160, 90}, true, 27},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        item->setDisplaySize(view, step.view.first, step.view.second);
        advance(0.2);  // past the frames composed ahead at the size before
        testsupport::PictureWorkRecorder work;
        advance(0.1);
        EXPECT_EQ(sizeOf(*item), step.view);
        EXPECT_EQ(countingFrameOf(*item->currentFrame()), step.frameAfter);
        // The frames shown in the window were composed ahead of the clock;
        // the pump's thread decodes their successors when it next gets the
        // processor, which on a busy machine may be after the window.
        ASSERT_TRUE(loop().runUntil([&] {
            return work.offMain(PictureWork::Decode) > 0 && (!step.quick || work.offMain(PictureWork::QuickDecode) > 0);
        }, 60));
        EXPECT_EQ(work.offMain(PictureWork::QuickDecode) > 0, step.quick);
    }
}

// A portrait recording stored sideways (64 x 48 turned a quarter clockwise)
// plays upright, as a player shows it, at the size the views ask for.
TEST_F(PlayerFrameSizeTest, AMovieStoredTurnedPlaysUpright) {
    auto movie = writeHalfAndHalfMovie(tempDir_, "portrait.mov", 64, 48, 30, {0, 1, -1, 0, 48, 0});
    PlayerItemPtr item;
    auto player = readyPlayer(movie, &item);
    ASSERT_EQ(sizeOf(*item), (Size{48, 64}));
    auto frame = item->currentFrame();
    EXPECT_TRUE(near(frame->colorAt(44, 4), 0, 255, 0)) << "the stored top-left corner shows at the top right";
    EXPECT_TRUE(near(frame->colorAt(4, 4), 255, 0, 0));
    EXPECT_TRUE(near(frame->colorAt(24, 60), 255, 0, 0));

    item->addDisplaySize(24, 24);
    ASSERT_TRUE(frameReaches(*item, {24, 32}));
    EXPECT_TRUE(near(item->currentFrame()->colorAt(22, 2), 0, 255, 0));
    EXPECT_TRUE(near(item->currentFrame()->colorAt(2, 2), 255, 0, 0));
}

}  // namespace
