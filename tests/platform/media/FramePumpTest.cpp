#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/media/FramePump.h"
#include "tests/support/CountingMovie.h"
#include "tests/support/PictureWorkRecorder.h"

using namespace media;

namespace {

// Waits (up to a minute of wall-clock time) until `done`.
template <typename Done>
bool eventually(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A reader that takes every waiting frame of a full queue and then waits
// for a later one gets it: taking the frames made room, and the pump,
// asleep while its queue was full, composes on. (A reader that left the
// pump asleep waited out its whole patience and got an earlier frame.)
TEST(FramePumpTest, AReaderThatTakesAFullQueueGetsALaterFrame) {
    testsupport::TempDir dir;
    auto asset = Asset::open(testsupport::writeCountingMovie(dir, "count.mov", 30));
    ASSERT_TRUE(asset);
    struct Case {
        const char* what;
        Time wanted;
        int frame;
    };
    const Case cases[] = {
        {"a frame past the queue", Time(12, 30), 12},
        {"the very end shows the last frame", Time(1, 1), 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramePump pump(asset, nullptr, 4);
        pump.seek(Time::zero(), asset->duration());
        // The pump stops once four frames wait.
        ASSERT_TRUE(eventually([] { return !foundation::backgroundBusy(); }));
        auto shown = pump.frameAt(c.wanted, std::chrono::seconds(30));
        ASSERT_TRUE(shown.image) << pump.error();
        EXPECT_EQ(testsupport::countingFrameOf(*shown.image), c.frame);
    }
}

// A pump that falls behind the clock composes the frame due now, not
// every frame before it that would be dropped unseen: the frames between
// are decoded but never converted. A reader keeping up still gets every
// frame in turn.
TEST(FramePumpTest, APumpBehindTheClockSkipsToTheFrameDueNow) {
    testsupport::TempDir dir;
    auto asset = Asset::open(testsupport::writeCountingMovie(dir, "count.mov", 30));
    ASSERT_TRUE(asset);
    FramePump pump(asset, nullptr, 4);
    pump.seek(Time::zero(), asset->duration());
    ASSERT_TRUE(eventually([] { return !foundation::backgroundBusy(); }));
    for (int k = 0; k < 6; ++k) {
        auto shown = pump.frameAt(Time(k, 30), std::chrono::seconds(30));
        ASSERT_TRUE(shown.image) << pump.error();
        EXPECT_EQ(testsupport::countingFrameOf(*shown.image), k);
    }
    ASSERT_TRUE(eventually([] { return !foundation::backgroundBusy(); }));  // frames 6 to 9 wait
    testsupport::PictureWorkRecorder work;
    auto shown = pump.frameAt(Time(24, 30), std::chrono::seconds(30));
    ASSERT_TRUE(shown.image) << pump.error();
    EXPECT_EQ(testsupport::countingFrameOf(*shown.image), 24);
    EXPECT_EQ(shown.time, Time(24, 30));
    ASSERT_TRUE(eventually([] { return !foundation::backgroundBusy(); }));
    // Frame 24 and the four composed after it to fill the queue; the
    // frames from 10 on are all decoded.
    auto total = [&](PictureWork kind) { return work.onMain(kind) + work.offMain(kind); };
    EXPECT_LE(total(PictureWork::Convert), 5);
    EXPECT_GE(total(PictureWork::Decode), 15);
    shown = pump.frameAt(Time(25, 30), std::chrono::seconds(30));
    ASSERT_TRUE(shown.image);
    EXPECT_EQ(testsupport::countingFrameOf(*shown.image), 25);
}

}  // namespace
