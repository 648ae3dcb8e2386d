// Where and how long a movie source's chain runs: on a worker, never on
// the main thread, and never after the source was ended or dropped.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/imaging/InvertFilter.h"
#include "platform/imaging/MovieSource.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/media/Player.h"
#include "tests/platform/imaging/TestMovies.h"
#include "tests/support/PictureWorkRecorder.h"

using namespace imaging;
using namespace imaging::test;

namespace {

// Keeps what reaches it, from whichever thread: sizes, centre colours,
// and whether any frame came on the main thread.
class ThreadedLog : public Input {
public:
    void receiveFrame(const Frame& frame, int) override {
        auto picture = frame.materialize();
        // A frame without a picture is left out, so it shows up as a missing entry in count().
        if (!picture) return;
        // Taken only after the picture is made, so a test polling count() is not held up by that
        // work.
        std::lock_guard lock(mutex_);
        if (foundation::RunLoop::main().isMainThread()) ++onMain_;
        sizes_.push_back({picture->pixelWidth(), picture->pixelHeight()});
        colours_.push_back(picture->colorAt(picture->pixelWidth() / 2, picture->pixelHeight() / 2));
    }
    size_t count() const {
        std::lock_guard lock(mutex_);
        return sizes_.size();
    }
    int onMain() const {
        std::lock_guard lock(mutex_);
        return onMain_;
    }
    // Returns a copy made under the lock, so the caller can walk through it while further frames
    // come in.
    std::vector<std::pair<int, int>> sizes() const {
        std::lock_guard lock(mutex_);
        return sizes_;
    }
    std::vector<graphics::Color> colours() const {
        std::lock_guard lock(mutex_);
        return colours_;
    }

private:
    // Mutable so that the const getters can lock it too.
    mutable std::mutex mutex_;
    int onMain_ = 0;
    std::vector<std::pair<int, int>> sizes_;
    std::vector<graphics::Color> colours_;
};

// Passes frames on, but holds the first one until released, so a test can
// act while a frame is inside the chain.
class GateFilter : public Filter {
public:
    void release() {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a render about to wait cannot miss it. The gate stays open from
        // then on: later frames pass without waiting, and so does a first frame that comes after
        // the release.
        open_ = true;
        changed_.notify_all();
    }
    // Stays true once the first frame has come, whereas inside() falls back to false each time a
    // frame leaves render.
    bool entered() const { return entered_; }
    bool inside() const { return inside_; }

protected:
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr&) override {
        // Raised before entered_, so a test that has seen entered() and then finds inside() false
        // knows that the frame has left the gate.
        inside_ = true;
        entered_ = true;
        std::unique_lock lock(mutex_);
        // Waiting gives up the mutex, which is what lets release() take it from another thread.
        changed_.wait(lock, [&] { return open_; });
        inside_ = false;
        return inputs.front();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_, unlike the two atomics below, which tests poll without locking.
    bool open_ = false;
    std::atomic<bool> entered_{false}, inside_{false};
};

class MovieSourceWorkerTest : public MovieTest {
protected:
    media::PlayerPtr readyPlayer(const std::string& movie) {
        auto item = media::PlayerItem::createWithPath(movie);
        auto player = media::Player::create(item);
        // These are EXPECT checks because a fatal assertion cannot be used in a function that
        // returns a value. The player is therefore returned even when its item failed, and the
        // failure is on record.
        EXPECT_TRUE(loop().runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }));
        EXPECT_EQ(item->status(), media::PlayerItemStatus::ReadyToPlay) << item->error();
        return player;
    }
    // Runs the loop until the file source's completion (true) or a failure.
    bool runToEnd(MovieSource& source) {
        bool done = false;
        source.completionBlock = [&](bool) { done = true; };
        if (!source.startProcessing()) return false;
        const bool ended = loop().runUntil([&] { return done; });
        // The block writes to the local done, which is gone once this returns, so it is taken off
        // the source after the run.
        source.completionBlock = nullptr;
        return ended;
    }
};

TEST_F(MovieSourceWorkerTest, FiltersRunOffTheMainThreadForFilesAndPlayerItems) {
    const auto movie = writeMovie(tempDir_, "count.mov", 12);
    struct Case {
        const char* what;
        bool item;
    };
    for (const Case c : {Case{"a file", false}, Case{"a player item", true}}) {
        SCOPED_TRACE(c.what);
        // Set up before the player and the source, so that decoding is recorded from the very
        // first frame.
        testsupport::PictureWorkRecorder work;
        auto player = c.item ? readyPlayer(movie) : nullptr;
        auto source = c.item ? MovieSource::createWithPlayerItem(player->currentItem()) : MovieSource::createWithPath(movie);
        auto invert = std::make_shared<InvertFilter>();
        auto sharpen = std::make_shared<SharpenFilter>(0.5);
        auto log = std::make_shared<ThreadedLog>();
        source->addTarget(invert);
        invert->addTarget(sharpen);
        sharpen->addTarget(log);
        if (c.item) {
            ASSERT_TRUE(source->startProcessing());
            player->play();
            // Frame 6 is due at 0.2 seconds, so frames 0 to 6 can have been sent by now; the wait
            // below is content with six of them.
            advance(0.2 + 1e-6);
            player->pause();
            // Moving the clock does not mean that the worker has caught up, so the loop runs until
            // the log has enough.
            ASSERT_TRUE(loop().runUntil([&] { return log->count() >= 6; }));
            source->endProcessing();
        } else {
            ASSERT_TRUE(runToEnd(*source));
            EXPECT_EQ(log->count(), 12u);
        }
        EXPECT_EQ(log->onMain(), 0) << "no frame goes through the chain on the main thread";
        EXPECT_EQ(work.onMain(media::PictureWork::Filter), 0);
        // Without this, a recorder that had seen no work at all would pass the checks for zero on
        // the main thread.
        EXPECT_GT(work.offMain(media::PictureWork::Filter), 0);
        EXPECT_EQ(work.onMainTotal(), 0) << "nor is any frame decoded, scaled or converted there";
        // Inverted counting colours (sharpening a flat picture changes nothing).
        auto colours = log->colours();
        ASSERT_FALSE(colours.empty());
        // Frame 0 first: the file's, or the one the paused item shows.
        EXPECT_TRUE(nearLevels(colours.front(), 255, 0, 255));
    }
}

TEST_F(MovieSourceWorkerTest, AFileIsDecodedToCoverTheDisplaySize) {
    const auto movie = writeMovie(tempDir_, "count.mov", 4, 64, 48);
    struct Case {
        const char* what;
        std::pair<int, int> display, frames;
    };
    // The larger of the two side ratios sets the scale, with 1 as the limit. For a 40 x 10 box
    // over 64 x 48 the ratios are 0.625 and about 0.21, so 0.625 wins and the height becomes 30.
    // For 640 x 480 both are 10, which is cut to 1.
    const Case cases[] = {
        {"no size told: as stored", {0, 0}, {64, 48}},
        {"half the size", {32, 24}, {32, 24}},
        {"a wide box: covered along its width", {40, 10}, {40, 30}},
        {"larger than stored: never grown", {640, 480}, {64, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = MovieSource::createWithPath(movie);
        auto log = std::make_shared<ThreadedLog>();
        source->addTarget(log);
        // Told before the start, so that even the first frame is decoded at the new size.
        source->setDisplaySize(c.display.first, c.display.second);
        ASSERT_TRUE(runToEnd(*source));
        ASSERT_EQ(log->count(), 4u);
        for (auto size : log->sizes()) EXPECT_EQ(size, c.frames);
        auto colours = log->colours();
        // Scaling a flat picture leaves its colour alone, so the plain counting levels are
        // expected at each size.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(nearLevels(colours[i], 8 * i, 255 - 8 * i, 0)) << i;
    }
}

TEST_F(MovieSourceWorkerTest, EndingWhileAFrameIsInTheChainWaitsForItAndSendsNothingMore) {
    auto source = MovieSource::createWithPath(writeMovie(tempDir_, "count.mov", 30));
    auto gate = std::make_shared<GateFilter>();
    auto log = std::make_shared<ThreadedLog>();
    source->addTarget(gate);
    gate->addTarget(log);
    int completions = 0;
    source->completionBlock = [&](bool) { ++completions; };
    ASSERT_TRUE(source->startProcessing());
    ASSERT_TRUE(loop().runUntil([&] { return gate->entered(); }));
    std::atomic<bool> ending{false};
    // endProcessing waits for the frame held in the gate and blocks this thread while it does, so
    // the gate has to be opened from another one.
    std::thread opener([&] {
        while (!ending) std::this_thread::yield();
        gate->release();
    });
    ending = true;
    source->endProcessing();
    EXPECT_FALSE(gate->inside()) << "the frame in the chain came out before endProcessing returned";
    // Noted as soon as the end returns, to be compared once the worker and the loop have nothing
    // left to do.
    const size_t seen = log->count();
    EXPECT_LE(seen, 1u);
    // The thread uses locals of this test and must be joined before they go; destroying a joinable
    // std::thread ends the program. The checks since it was started are EXPECTs, so none of them
    // can return early past this line.
    opener.join();
    foundation::waitForBackgroundIdle();
    loop().drain();
    EXPECT_EQ(log->count(), seen) << "nothing is sent after the end";
    EXPECT_EQ(completions, 0);
}

TEST_F(MovieSourceWorkerTest, ASourceDroppedWhileItsChainRunsIsFreedSafely) {
    // The gate and the log are made outside the inner scope because they are still needed after
    // the source has been dropped.
    auto gate = std::make_shared<GateFilter>();
    auto log = std::make_shared<ThreadedLog>();
    std::weak_ptr<MovieSource> weak;
    {
        auto source = MovieSource::createWithPath(writeMovie(tempDir_, "count.mov", 30));
        // Watches the source without keeping it alive.
        weak = source;
        source->addTarget(gate);
        gate->addTarget(log);
        source->completionBlock = [](bool) { ADD_FAILURE() << "a dropped source completes nothing"; };
        ASSERT_TRUE(source->startProcessing());
        ASSERT_TRUE(loop().runUntil([&] { return gate->entered(); }));
    }  // the screen lets go of the source while a frame is in its chain
    // Opened only after the source was let go, on the same thread. If dropping the source waited
    // for its frame, the test would hang before it got here.
    gate->release();
    foundation::waitForBackgroundIdle();
    loop().drain();
    // With the worker idle and the queue empty, neither may still be holding on to the source.
    EXPECT_TRUE(weak.expired());
    EXPECT_LE(log->count(), 1u) << "no frame follows once the source is gone";
}

TEST_F(MovieSourceWorkerTest, AnItemSourceTellsTheItemItsSizeAndAChainChangeReachesAPausedPreview) {
    auto player = readyPlayer(writeMovie(tempDir_, "count.mov", 20, 64, 48));
    auto item = player->currentItem();
    auto log = std::make_shared<ThreadedLog>();
    {
        auto source = MovieSource::createWithPlayerItem(item);
        source->setDisplaySize(32, 24);
        // The limit is on the item as soon as the size is set, before processing starts.
        EXPECT_EQ(item->frameSizeLimit(), (std::pair<int, int>{32, 24}));
        auto invert = std::make_shared<InvertFilter>();
        source->addTarget(log);
        ASSERT_TRUE(source->startProcessing());
        // Ten thirtieths of a second is frame 10, with red 80, green 175 and blue 0.
        player->seekToTime(media::Time(10, 30));
        ASSERT_TRUE(loop().runUntil([&] { return log->count() >= 1 && log->sizes().back() == std::pair{32, 24}; }));
        EXPECT_TRUE(nearLevels(log->colours().back(), 80, 175, 0));

        // Paused, an inverting filter goes in: the frame on show goes through again.
        const size_t before = log->count();
        // The inverter is put between the source and the same log. No new movie frame is due while
        // paused, so an extra entry can only be the frame on show sent again: 80, 175, 0 arrives
        // as 175, 80, 255.
        source->changeChain([&] {
            source->removeAllTargets();
            source->addTarget(invert);
            invert->addTarget(log);
        });
        ASSERT_TRUE(loop().runUntil([&] { return log->count() > before; }));
        EXPECT_TRUE(nearLevels(log->colours().back(), 175, 80, 255));
        source->endProcessing();
    }
    // Lets go of anything still queued that might hold the source, so that it is gone before the
    // limit is read. A limit of 0 x 0 stands for no size asked for.
    loop().drain();
    EXPECT_EQ(item->frameSizeLimit(), (std::pair<int, int>{0, 0})) << "a dropped source asks for nothing";
}

TEST_F(MovieSourceWorkerTest, SourcesHeldOnlyByDroppedTasksLetGoOfTheirItem) {
    auto player = readyPlayer(writeMovie(tempDir_, "count.mov", 4));
    auto item = player->currentItem();
    // One source of each kind is dropped in the same way: this one is running and has set a limit
    // on its item, while the file source was never started.
    auto itemSource = MovieSource::createWithPlayerItem(item);
    itemSource->setDisplaySize(32, 24);
    ASSERT_TRUE(itemSource->startProcessing());
    auto fileSource = MovieSource::createWithPath(writeMovie(tempDir_, "other.mov", 4));
    // The last holders are tasks the run loop drops unrun (as when a test
    // or the app winds it up): the sources go while the loop is busy.
    loop().async([itemSource, fileSource] {});
    // From here on, of the holders made in this test, only the queued task still has the two
    // sources.
    itemSource.reset();
    fileSource.reset();
    // Throwing away the queued task destroys its captures, so both sources are destroyed in the
    // middle of this call and must cope with a loop that is being emptied.
    loop().reset();
    EXPECT_EQ(item->frameSizeLimit(), (std::pair<int, int>{0, 0}));
}

}  // namespace
