/*
 * Drives Player and PlayerItem through short counting movies, whose pictures tell their own frame
 * number, and checks status, observers, seeking, rates, end handling and frame taps. Each test
 * builds a player, lets the loop run until the item leaves Unknown, and then moves time on with
 * advance(), so clock readings can be compared almost exactly. Callbacks write into locals of the
 * test, which are read once the loop has run. The last two player tests turn the virtual clock off
 * and wait for the end of playback instead. A separate test checks the picture's placement by
 * plain geometry, without a player.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/media/Composition.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerLayer.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/PlaybackFixtures.h"

using namespace media;
using namespace mediatest;

namespace {

// Keeps the movie path for the length of one test and adds helpers that hide the asynchronous
// steps: loading an item and landing a seek both need the loop to run before their result can be
// seen.
class PlayerTest : public PlaybackTest {
protected:
    // A player over a 30-frame counting movie, ready to play.
    PlayerPtr readyPlayer(PlayerItemPtr* itemOut = nullptr) {
        // Written on the first call and reused afterwards, so a test that asks for several
        // players, as the end action test does, encodes the movie once.
        if (movie_.empty()) movie_ = writeCountingMovie(tempDir_, "count.mov", 30);
        auto item = PlayerItem::createWithPath(movie_);
        auto player = Player::create(item);
        // The status changes only while the loop runs. EXPECT is used because the ASSERT macros
        // return without a value, which a function returning a PlayerPtr cannot do.
        EXPECT_TRUE(loop().runUntil([&] { return item->status() != PlayerItemStatus::Unknown; }));
        EXPECT_EQ(item->status(), PlayerItemStatus::ReadyToPlay) << item->error();
        if (itemOut) *itemOut = item;
        return player;
    }
    // Seeks and waits for the seek to land.
    bool seek(Player& player, const Time& t) {
        // Two flags, because a seek that was replaced also calls back, with false. Landing ends
        // the wait, while finishing decides the result.
        bool landed = false, finished = false;
        player.seekToTime(t, [&](bool f) { landed = true; finished = f; });
        return loop().runUntil([&] { return landed; }) && finished;
    }
    double now() { return loop().now(); }
    std::string movie_;
};

TEST_F(PlayerTest, ItemStatusFollowsWhatTheFileHolds) {
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before an item opens it.
    std::ofstream(tempDir_ / "notes.mov") << "not a movie at all";
    struct Case { std::string path; PlayerItemStatus status; };
    const Case cases[] = {
        {writeCountingMovie(tempDir_, "good.mov", 30), PlayerItemStatus::ReadyToPlay},
        {(tempDir_ / "notes.mov").string(), PlayerItemStatus::Failed},
        {(tempDir_ / "missing.mov").string(), PlayerItemStatus::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto item = PlayerItem::createWithPath(c.path);
        std::vector<PlayerItemStatus> changes;
        // Setting the handler after creation misses nothing: the item is still Unknown here, and
        // its status moves only once the loop runs.
        item->onStatusChange = [&](PlayerItemStatus s) { changes.push_back(s); };
        EXPECT_EQ(item->status(), PlayerItemStatus::Unknown);
        ASSERT_TRUE(loop().runUntil([&] { return item->status() != PlayerItemStatus::Unknown; }));
        EXPECT_EQ(item->status(), c.status);
        // Comparing the whole list shows that the status changed exactly once, straight from
        // Unknown to its final value.
        EXPECT_EQ(changes, std::vector<PlayerItemStatus>{c.status});
        if (c.status == PlayerItemStatus::ReadyToPlay) {
            // 30 frames at 30 frames a second last one second. The first frame is already there
            // before anything plays.
            EXPECT_EQ(item->duration(), Time(1, 1));
            ASSERT_TRUE(item->currentFrame());
            EXPECT_EQ(countingFrameOf(*item->currentFrame()), 0);
        } else {
            EXPECT_FALSE(item->error().empty());
        }
    }
}

TEST_F(PlayerTest, PeriodicObserverFiresAtEveryIntervalOnTheClock) {
    auto player = readyPlayer();
    std::vector<std::pair<double, double>> calls;  // clock, item time
    // The clock readings are compared with absolute values below, so the virtual clock must still
    // read 0 when play() is called.
    player->addPeriodicTimeObserver(Time(1, 4), [&](const Time& t) { calls.emplace_back(now(), t.seconds()); });
    player->play();
    // Stops between the marks at 0.5 and 0.75, so that rounding cannot add or lose a call.
    advance(0.6);
    // Playback starting, then each quarter second.
    std::vector<std::pair<double, double>> want{{0, 0}, {0.25, 0.25}, {0.5, 0.5}};
    ASSERT_EQ(calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(calls[i].first, want[i].first, 1e-9);
        EXPECT_NEAR(calls[i].second, want[i].second, 1e-9);
    }
    // From here on only the calls made by pausing, and after it, are counted.
    calls.clear();
    player->pause();  // stopping is reported too
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].second, 0.6, 1e-3);
    advance(1);
    EXPECT_EQ(calls.size(), 1u) << "a paused player reports nothing";
}

TEST_F(PlayerTest, PeriodicObserverFinerThanTheFramesRunsOncePerFrameShown) {
    PlayerItemPtr item;
    auto player = readyPlayer(&item);
    struct Call { double time, clock; int frame; };
    std::vector<Call> calls;
    // The interval is a twentieth of a frame's 1/30 second, so the frames, not the interval, limit
    // how often this runs.
    player->addPeriodicTimeObserver(Time(1, 600), [&](const Time& t) {
        calls.push_back({t.seconds(), player->currentTime().seconds(), countingFrameOf(*player->currentFrame())});
    });
    player->play();
    // Frame 15 is due at 0.5 and frame 16 at about 0.533, so 0.51 lies clear of both. The start
    // and 15 frames make the 16 calls.
    advance(0.51);
    // Playback starting, then once for each of frames 1 to 15, with the
    // time of that frame and that frame on show.
    ASSERT_EQ(calls.size(), 16u);
    for (size_t k = 0; k < calls.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(calls[k].time, k / 30.0, 1e-9);
        EXPECT_NEAR(calls[k].clock, calls[k].time, 1e-9);
        EXPECT_EQ(calls[k].frame, static_cast<int>(k));
    }
    // After a seek back, the observer goes on once a frame from there.
    ASSERT_TRUE(seek(*player, Time(3, 30)));
    // Drops what was reported up to the landing on frame 3. The player is still playing, so 0.1 s
    // more brings frames 4, 5 and 6; the extra microsecond keeps rounding from leaving out frame
    // 6, due right at the edge.
    calls.clear();
    advance(0.1 + 1e-6);
    std::vector<int> frames;
    for (const auto& c : calls) frames.push_back(c.frame);
    EXPECT_EQ(frames, (std::vector<int>{4, 5, 6}));
}

TEST_F(PlayerTest, BoundaryObserverFiresWhenPlaybackPassesItsTimes) {
    auto player = readyPlayer();
    std::vector<double> fired;
    player->addBoundaryTimeObserver({Time(3, 10), Time(6, 10)}, [&] { fired.push_back(player->currentTime().seconds()); });
    player->play();
    // 0.29 stops just short of the boundary at 0.3, and the next 0.02 carries playback to 0.31,
    // just past it.
    advance(0.29);
    EXPECT_TRUE(fired.empty());
    advance(0.02);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 0.3, 1e-9);
    // Jumping over the second time by a seek does not count; playing back over the first does.
    ASSERT_TRUE(seek(*player, Time(7, 10)));
    // Plays from 0.7 to 0.8, beyond both boundaries, so a new entry could only come from the jump
    // over 0.6.
    advance(0.1);
    EXPECT_EQ(fired.size(), 1u);
    ASSERT_TRUE(seek(*player, Time(2, 10)));
    // Plays from 0.2 to 0.35, which passes 0.3 a second time but stays short of 0.6. A boundary is
    // therefore not used up by firing once.
    advance(0.15);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[1], 0.3, 1e-9);
}

TEST_F(PlayerTest, EndNotifiesWithTheItemAndFollowsTheEndAction) {
    struct Case { ActionAtItemEnd action; double rateAfter; };
    // With None the rate stays 1 after the end although the time no longer moves; with Pause it
    // drops to 0.
    for (const auto& c : {Case{ActionAtItemEnd::Pause, 0}, Case{ActionAtItemEnd::None, 1}}) {
        PlayerItemPtr item;
        auto player = readyPlayer(&item);
        player->actionAtItemEnd = c.action;
        std::vector<double> notified;
        // The item given as the last argument ties the observer to this item's notifications.
        auto token = foundation::NotificationCenter::defaultCenter().addObserver(
            foundation::notifications::kPlayerItemDidPlayToEndTime, [&](const foundation::Notification&) { notified.push_back(now()); },
            item.get());
        int callbacks = 0;
        player->onItemEnd = [&] { ++callbacks; };
        // The second case begins with the clock already moved on by the first, so the end is
        // measured from here.
        double start = now();
        player->play();
        advance(0.99);
        EXPECT_TRUE(notified.empty());
        // Runs to 1.99 s, almost a second beyond the end. The recorded time shows that the notice
        // came at 1.0 and not when the advance finished, and the single entry shows that it is not
        // repeated.
        advance(1);
        ASSERT_EQ(notified.size(), 1u);
        EXPECT_NEAR(notified[0] - start, 1.0, 1e-9);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(player->currentTime(), Time(1, 1)) << "it stays at the end";
        EXPECT_EQ(player->rate(), c.rateAfter);
        ASSERT_TRUE(player->currentFrame());
        EXPECT_EQ(countingFrameOf(*player->currentFrame()), 29);
    }
}

TEST_F(PlayerTest, ZeroToleranceSeekShowsTheExactFrame) {
    PlayerItemPtr item;
    auto player = readyPlayer(&item);
    std::vector<int> tapped;
    // The player is never started in this test, so the frames arriving here come from seeks alone.
    item->addFrameTap([&](const graphics::ImagePtr& frame, const Time&) { tapped.push_back(countingFrameOf(*frame)); });
    struct Case { Time to; int frame; };
    const Case cases[] = {
        {Time(17, 30), 17},
        {Time(15, 60), 7},     // halfway through frame 7
        {Time(3, 30), 3},      // backwards
        {Time(5, 1), 29},      // past the end: the last frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.description());
        ASSERT_TRUE(seek(*player, c.to));
        ASSERT_FALSE(tapped.empty());
        EXPECT_EQ(tapped.back(), c.frame);
        // The time kept is the one asked for, not the start of the frame shown: 15/60 stays 0.25 s
        // although frame 7 starts at 7/30. Only a time past the end is changed, from 5 s to 1 s.
        EXPECT_EQ(player->currentTime(), Time::min(c.to, Time(1, 1)));
    }
    // A seek replaced by another reports it did not finish.
    std::vector<bool> results;
    // Both seeks are issued before the loop runs again, so the second overtakes the first. The
    // order of results matters too: the replaced seek reports false before the other reports true.
    player->seekToTime(Time(1, 30), [&](bool f) { results.push_back(f); });
    player->seekToTime(Time(2, 30), [&](bool f) { results.push_back(f); });
    ASSERT_TRUE(loop().runUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(tapped.back(), 2);
}

TEST_F(PlayerTest, RateTwoReachesTheEndInHalfTheTime) {
    auto player = readyPlayer();
    bool ended = false;
    player->onItemEnd = [&] { ended = true; };
    // Setting a rate above 0 starts a stopped player; play() is not needed.
    player->setRate(2);
    advance(0.25);
    EXPECT_NEAR(player->currentTime().seconds(), 0.5, 1e-6);
    EXPECT_EQ(countingFrameOf(*player->currentFrame()), 15);
    // 0.49 s at rate 2 makes 0.98 s of the movie, still short of the end; the next 0.02 s takes it
    // past 1 s.
    advance(0.24);
    EXPECT_FALSE(ended);
    advance(0.02);
    EXPECT_TRUE(ended);
    // A negative rate is not kept: it reads back as 0.
    player->setRate(-3);
    EXPECT_EQ(player->rate(), 0);
}

TEST_F(PlayerTest, TwoTapsOnOneItemBothReceiveEveryFrame) {
    PlayerItemPtr item;
    auto player = readyPlayer(&item);
    std::vector<std::pair<int, double>> first, second;
    // The taps are added after the item became ready, so neither sees frame 0, which was already
    // on show.
    item->addFrameTap([&](const graphics::ImagePtr& f, const Time& t) { first.emplace_back(countingFrameOf(*f), t.seconds()); });
    int id = item->addFrameTap([&](const graphics::ImagePtr& f, const Time& t) { second.emplace_back(countingFrameOf(*f), t.seconds()); });
    player->play();
    // Frame 15 is due at exactly 0.5 s; the extra microsecond makes sure it is included.
    advance(0.5 + 1e-6);
    ASSERT_EQ(first.size(), 15u) << "frames 1 to 15 follow frame 0";
    EXPECT_EQ(first, second);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].first, static_cast<int>(i) + 1);
        EXPECT_NEAR(first[i].second, (i + 1) / 30.0, 1e-9);
    }
    item->removeFrameTap(id);
    // Three more frames fall due, and only the tap that is left receives them.
    advance(0.1);
    EXPECT_GT(first.size(), second.size());
}

TEST_F(PlayerTest, ForwardEndTimeStopsPlaybackEarly) {
    PlayerItemPtr item;
    auto player = readyPlayer(&item);
    ASSERT_TRUE(seek(*player, Time(6, 30)));
    // The end is moved to 0.5 s with the item standing at 6/30, or 0.2 s, which leaves 0.3 s to
    // play. The two advances below reach 0.29 and then 0.31.
    item->setForwardPlaybackEndTime(Time(1, 2));
    bool ended = false;
    player->onItemEnd = [&] { ended = true; };
    player->play();
    advance(0.29);
    EXPECT_FALSE(ended);
    advance(0.02);
    EXPECT_TRUE(ended);
    EXPECT_EQ(player->currentTime(), Time(1, 2));
}

TEST_F(PlayerTest, CompositionItemPlaysWhatTheEditMakes) {
    auto asset = Asset::open(writeCountingMovie(tempDir_, "count.mov", 30));
    ASSERT_TRUE(asset);
    // Frames 20..29 first, then 0..9 played at half speed.
    auto comp = Composition::create();
    // The edit is built in order: frames 20 to 29 fill 0 to 10/30, frames 0 to 9 follow up to
    // 20/30, and stretching that second part to 20/30 moves the end to 30/30, hence the duration
    // of one second.
    ASSERT_TRUE(comp->insertTimeRange(TimeRange(Time(20, 30), Time(10, 30)), *asset, Time::zero()));
    ASSERT_TRUE(comp->insertTimeRange(TimeRange(Time::zero(), Time(10, 30)), *asset, Time(10, 30)));
    comp->scaleTimeRange(TimeRange(Time(10, 30), Time(10, 30)), Time(20, 30));
    auto item = PlayerItem::create(comp, VideoComposition::withPropertiesOfAsset(*comp));
    auto player = Player::create(item);
    ASSERT_TRUE(loop().runUntil([&] { return item->status() != PlayerItemStatus::Unknown; }));
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay) << item->error();
    EXPECT_EQ(item->duration(), Time(1, 1));
    std::vector<int> frames;
    item->addFrameTap([&](const graphics::ImagePtr& f, const Time&) { frames.push_back(countingFrameOf(*f)); });
    player->play();
    advance(1.1);
    // The edit has 30 output frames, but the first, source frame 20, was shown before the tap was
    // added. So frames[i] is output frame i + 1: frames[9] is output 10, the first of the slowed
    // part, and the last is output 29, source (29 - 10) / 2 = 9.
    ASSERT_EQ(frames.size(), 29u);
    EXPECT_EQ(frames[0], 21);
    EXPECT_EQ(frames[8], 29);
    EXPECT_EQ(frames[9], 0);
    EXPECT_EQ(frames[10], 0) << "half speed shows each frame twice";
    EXPECT_EQ(frames[11], 1);
    EXPECT_EQ(frames.back(), 9);
}

TEST_F(PlayerTest, PlaysToTheEndOnTheRealClockToo) {
    loop().useVirtualClock(false);
    PlayerItemPtr item;
    auto player = readyPlayer(&item);
    std::vector<int> frames;
    item->addFrameTap([&](const graphics::ImagePtr& f, const Time&) { frames.push_back(countingFrameOf(*f)); });
    bool ended = false;
    player->onItemEnd = [&] { ended = true; };
    player->setRate(4);
    ASSERT_TRUE(loop().runUntil([&] { return ended; }, 20));
    ASSERT_FALSE(frames.empty());
    // On the real clock late frames may be skipped, so the test asks only that they never go
    // backwards and that the last one is shown.
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(frames.back(), 29);
    EXPECT_EQ(player->currentTime(), Time(1, 1));
}

TEST_F(PlayerTest, ThePictureKeepsToTheClockWhileTheMainThreadIsBusy) {
    loop().useVirtualClock(false);
    PlayerItemPtr item;
    auto player = readyPlayer(&item);
    // Other work on the main thread (nine cells drawing) makes every frame's
    // timer fire late; the lateness must not add up.
    auto busy = loop().schedule(0.01, true, [](foundation::Timer&) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(6);
        while (std::chrono::steady_clock::now() < until) {}
    });
    // The real clock minus the item's, read between two readings of the
    // real clock (a busy machine may stop the thread between them): it lies
    // in [lo, hi] at the first frame and must stay there. The item's clock
    // stops at the end, so a frame shown so late that the end has passed
    // (a loaded machine) tells nothing about it and is not measured.
    double lo = 0, hi = 0, worst = 0;
    int frames = 0;
    item->addFrameTap([&](const graphics::ImagePtr&, const Time& t) {
        if (t >= item->endTime()) return;
        const double before = now();
        const double media = item->currentTime().seconds();
        const double after = now();
        // The item's clock may reach the end after the check of t above, so the reading itself is
        // checked as well.
        if (media >= item->endTime().seconds()) return;
        if (frames++ == 0) {
            lo = before - media;
            hi = after - media;
            return;
        }
        // Positive only if the new interval lies wholly outside the first one. With a first
        // interval of 1.000 to 1.001, a later one of 1.004 to 1.005 gives 1.004 - 1.001 = 0.003, a
        // lag over the limit below; overlapping intervals give 0 or less.
        worst = std::max({worst, (before - media) - hi, lo - (after - media)});
    });
    bool ended = false;
    player->onItemEnd = [&] { ended = true; };
    player->setRate(1);
    ASSERT_TRUE(loop().runUntil([&] { return ended; }, 20));
    busy->invalidate();
    EXPECT_GT(frames, 1);
    EXPECT_LT(worst, 0.002) << "the playback clock fell behind the real one";
}

TEST(PlayerLayerTest, GravityPlacesThePicture) {
    struct Case { VideoGravity gravity; foundation::Rect want; };
    const foundation::Rect bounds(10, 20, 200, 100);
    // The picture is 32 by 64. Fitting scales by min(200/32, 100/64) = 1.5625 to 50 by 100,
    // centred at x = 10 + (200 - 50) / 2 = 85. Filling scales by 6.25 to 200 by 400, centred at y
    // = 20 + (100 - 400) / 2 = -130, so it reaches outside the bounds.
    const Case cases[] = {
        {VideoGravity::Resize, bounds},
        {VideoGravity::ResizeAspect, {85, 20, 50, 100}},
        {VideoGravity::ResizeAspectFill, {10, -130, 200, 400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerLayer::videoRect({32, 64}, bounds, c.gravity), c.want) << static_cast<int>(c.gravity);
}

}  // namespace
