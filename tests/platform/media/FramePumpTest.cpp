#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/media/FramePump.h"
#include "tests/support/CountingMovie.h"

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

}  // namespace
