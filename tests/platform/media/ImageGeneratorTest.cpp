/*
 * Checks that still pictures taken from a movie show exactly the frame asked for, at the right
 * size and the right way up. The movies carry their answer in their pixels, as a colour change at
 * a known frame or a frame number that can be read back. Asynchronous answers are gathered in
 * maps, and a promise releases the test once the last one is in. A recorder counts decoded frames
 * to show that neighbouring requests share their reading.
 */
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <mutex>

#include "platform/media/ImageGenerator.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/support/CountingMovie.h"
#include "tests/support/PictureWorkRecorder.h"

using namespace media;
using namespace mediatest;

TEST(ImageGeneratorTest, ExactFramesTurnedUprightAndFitted) {
    testsupport::TempDir dir;
    // A portrait recording: 64x48 pixels turned a quarter clockwise.
    auto path = writeHalfAndHalfMovie(dir, "portrait.mov", 64, 48, 30, {0, 1, -1, 0, 48, 0});
    auto asset = Asset::open(path);
    ASSERT_TRUE(asset);
    auto gen = ImageGenerator::create(asset);

    Time actual;
    std::string error;
    // Frame 14 is the last red one and frame 15 the first blue, so being off by a single frame in
    // either direction shows. The track's turn is not applied yet, so the width is still 64.
    auto raw = gen->copyImageAtTime(Time(14, 30), &actual, &error);
    ASSERT_TRUE(raw) << error;
    EXPECT_EQ(actual, Time(14, 30));
    EXPECT_EQ(raw->pixelWidth(), 64);
    EXPECT_TRUE(near(raw->colorAt(40, 30), 255, 0, 0));
    EXPECT_TRUE(near(raw->colorAt(4, 4), 0, 255, 0));
    auto next = gen->copyImageAtTime(Time(15, 30));  // the first blue frame, exactly
    ASSERT_TRUE(next);
    EXPECT_TRUE(near(next->colorAt(40, 30), 0, 0, 255));

    gen->appliesPreferredTrackTransform = true;
    auto upright = gen->copyImageAtTime(Time(1, 1) - Time(1, 30));
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->pixelWidth(), 48);
    EXPECT_EQ(upright->pixelHeight(), 64);
    // The transform maps (x, y) to (48 - y, x), so the green at (4, 4) moves to (44, 4).
    EXPECT_TRUE(near(upright->colorAt(44, 4), 0, 255, 0)) << "the top-left corner turns to the top right";
    EXPECT_TRUE(near(upright->colorAt(4, 4), 0, 0, 255));

    // The upright 48x64 picture shrinks by 24 / 64 = 0.375 to 18x24. Had the turn been lost, it
    // would be 24x18.
    gen->maximumSize = {24, 24};
    auto small = gen->copyImageAtTime(Time::zero());
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixelWidth(), 18);
    EXPECT_EQ(small->pixelHeight(), 24);
}

TEST(ImageGeneratorTest, AsynchronousRequestsAnswerOncePerTime) {
    testsupport::TempDir dir;
    auto asset = Asset::open(writeHalfAndHalfMovie(dir, "clip.mov", 64, 48, 30));
    ASSERT_TRUE(asset);
    auto gen = ImageGenerator::create(asset);
    std::map<double, ImageGeneratorResult> results;
    std::map<double, graphics::Color> colours;
    std::promise<void> done;
    // The time that fails stands between two good ones, so its failure must not stop the request
    // after it.
    const std::vector<Time> times = {Time(0, 1), Time(5, 1), Time(29, 30)};
    gen->generateImagesAsynchronously(times, [&](const Time& t, graphics::ImagePtr img, const Time&,
                                                 ImageGeneratorResult r, const std::string&) {
        results[t.seconds()] = r;
        if (img) colours[t.seconds()] = img->colorAt(40, 30);
        // The map grows once per distinct time, so the times must differ for the promise to be
        // kept.
        if (results.size() == times.size()) done.set_value();
    });
    done.get_future().wait();
    EXPECT_EQ(results[0], ImageGeneratorResult::Succeeded);
    EXPECT_EQ(results[5], ImageGeneratorResult::Failed) << "5 s is past the end";
    EXPECT_EQ(results[29.0 / 30], ImageGeneratorResult::Succeeded);
    EXPECT_TRUE(near(colours[0], 255, 0, 0));
    EXPECT_TRUE(near(colours[29.0 / 30], 0, 0, 255));
}

namespace {

// Asks for one picture per time, as strip cells do (each cell its own
// request, handed to the caller's thread through `pictures`).
std::map<int, graphics::ImagePtr> askCellByCell(const AssetPtr& asset, const std::vector<int>& frames, bool generatorPerCell) {
    // Guards the map and the size check together, so that just one answer sees the full count and
    // keeps the promise.
    std::mutex mutex;
    std::map<int, graphics::ImagePtr> pictures;
    std::promise<void> done;
    std::shared_ptr<ImageGenerator> shared;
    for (int k : frames) {
        // Unless each cell gets its own generator, the first one made serves all the later cells.
        auto gen = generatorPerCell || !shared ? ImageGenerator::create(asset) : shared;
        if (!shared) shared = gen;
        gen->appliesPreferredTrackTransform = true;
        gen->maximumSize = {24, 24};
        // The frame number is copied because the loop variable moves on before the answer comes.
        // The list must be non-empty and without duplicates, or the count is never reached.
        gen->generateImagesAsynchronously({Time(k, 30)}, [&, k, count = frames.size()](
                                                              const Time&, graphics::ImagePtr img, const Time&,
                                                              ImageGeneratorResult, const std::string&) {
            std::lock_guard lock(mutex);
            // A null picture is stored too, so a failed cell shows up in the caller's check
            // instead of leaving the wait below hanging.
            pictures[k] = img;
            if (pictures.size() == count) done.set_value();
        });
    }
    done.get_future().wait();
    return pictures;
}

}  // namespace

TEST(ImageGeneratorTest, StripThumbnailsShowTheFrameOfTheirTimeAndReadTheMovieOnce) {
    testsupport::TempDir dir;
    auto asset = Asset::open(testsupport::writeCountingMovie(dir, "count.mov", 30, 320, 180));
    ASSERT_TRUE(asset);
    struct Case {
        const char* what;
        std::vector<int> frames;
        bool generatorPerCell;
    };
    std::vector<int> everyFrame;
    for (int k = 0; k < 30; ++k) everyFrame.push_back(k);
    const Case cases[] = {
        {"one generator, cells in order", everyFrame, false},
        {"a generator per cell, cells in order", everyFrame, true},
        {"a generator per cell, scrolled back and forth", {20, 3, 27, 0, 14}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the counts do not add up across cases.
        testsupport::PictureWorkRecorder work;
        auto pictures = askCellByCell(asset, c.frames, c.generatorPerCell);
        for (int k : c.frames) {
            ASSERT_TRUE(pictures[k]) << k;
            EXPECT_EQ(pictures[k]->pixelWidth(), 24) << k;
            // 320x180 fitted into 24x24 scales by 0.075, and the height of 13.5 rounds to 14.
            EXPECT_EQ(pictures[k]->pixelHeight(), 14) << k;
            EXPECT_EQ(testsupport::countingFrameOf(*pictures[k]), k);
        }
        // Only cells in order can share one pass, since jumping back means reading again. Thirty
        // cells that each started from the first frame could take 1 + 2 + ... + 30 = 465 decodes.
        if (c.frames == everyFrame)
            EXPECT_LE(work.offMain(PictureWork::Decode), 31) << "the cells read the movie on, not from its start each";
    }
}
