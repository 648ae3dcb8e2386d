// The slideshow's movie writer on its own: real H.264 files checked with
// ffprobe and decoded frames, and the bound on a slide whose picture never
// comes, on the virtual clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "editors/slideshow/SlideshowMovieWriter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "tests/editors/slideshow/SlideshowFixture.h"
#include "tests/share/ExportMovies.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestColors.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using graphics::Color;
using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;

// Runs the writer without any editor: the slides are callbacks that record what the writer asks
// for and hand out plain pictures. The records are members, so a test can look at them after
// write() has returned.
class SlideshowMovieWriterTest : public testsupport::AppTest {
protected:
    struct Result {
        bool ok = false;
        graphics::ImagePtr first;
        std::string error;
    };

    // Writes `colours` as slides, each picture ready from its first pass
    // unless its slide is listed in `neverReady`.
    std::optional<Result> write(const std::vector<Color>& colours, double seconds, std::vector<size_t> neverReady = {}) {
        // Returns the writer's answer, or an empty optional if none came in time. The folder for
        // the movie must exist already; each test creates it first.
        writer_ = SlideshowMovieWriter::make();
        writer_->encoderPreset = "ultrafast";
        SlideshowMovieWriter::Slides slides;
        slides.count = colours.size();
        slides.show = [this](size_t k) { shown_.push_back(k); };
        // A null picture means "not ready yet", and the writer keeps asking. A slide listed in
        // neverReady gives null on every call.
        slides.snapshot = [colours, neverReady](size_t k) -> graphics::ImagePtr {
            for (size_t missing : neverReady)
                if (missing == k) return nullptr;
            return graphics::Image::filled(96, 64, colours[k]);
        };
        // Times are kept relative to the start of the write, so they compare directly with the
        // writer's own limits.
        slides.requestAgain = [this](size_t k) { askedAgain_.push_back({k, loop().now() - started_}); };
        started_ = loop().now();
        std::optional<Result> result;
        writer_->start(path(), {96, 64}, seconds, std::move(slides),
                       [&result](bool ok, graphics::ImagePtr first, const std::string& error) {
                           result = Result{ok, first, error};
                       });
        // Each round lets pending work run, then moves the clock on by 0.1 s if there is still no
        // answer. 400 rounds give at least 40 s of clock time before the loop gives up, so a
        // writer that hangs fails the test instead of blocking it.
        for (int i = 0; i < 400 && !result; ++i) {
            loop().runUntil([&] { return result.has_value(); }, 0.05);
            if (!result) loop().advance(0.1);
        }
        return result;
    }

    fs::path path() const { return tempDir_.path() / "VIDEOS" / "final_slideshow.mp4"; }

    std::shared_ptr<SlideshowMovieWriter> writer_;
    std::vector<size_t> shown_;
    std::vector<std::pair<size_t, double>> askedAgain_;
    double started_ = 0;
};

TEST_F(SlideshowMovieWriterTest, EachSlideLastsItsTimeAndTheMovieEndsAfterTheLast) {
    fs::create_directories(path().parent_path());
    auto result = write({kBlue, kRed, kGreen}, 2.0);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->ok) << result->error;
    EXPECT_EQ(slideshowtest::probeStreams(path()), "h264,video\n");
    // Three slides of 2 s make 6 s, give or take one frame at 30 frames a second.
    EXPECT_NEAR(sharetest::probeDuration(path()), 6.0, 1.0 / 30);
    EXPECT_EQ(sharetest::probeVideoSize(path()), (foundation::Size{96, 64}));
    // The frame at 5.9 s makes sure that the last slide stays for its whole time and isn't cut to
    // a single frame.
    const std::pair<double, Color> frames[] = {{1, kBlue}, {3, kRed}, {5, kGreen}, {5.9, kGreen}};
    for (const auto& [second, colour] : frames) {
        auto frame = sharetest::uprightFrame(path(), second);
        ASSERT_TRUE(frame) << second;
        EXPECT_TRUE(sharetest::near(sharetest::colorAt(*frame, 0.5, 0.5), colour)) << "frame at " << second << " s";
    }
    ASSERT_TRUE(result->first);
    EXPECT_TRUE(sharetest::near(sharetest::colorAt(*result->first, 0.5, 0.5), kBlue));
    // Each slide is shown once and in order.
    EXPECT_EQ(shown_, (std::vector<size_t>{0, 1, 2}));
    // The movie grows under this second name beside the final path, and nothing may be left there
    // afterwards.
    EXPECT_FALSE(fs::exists(fs::path(path().string() + ".writing.mov")));
}

TEST_F(SlideshowMovieWriterTest, SlideTimesInSinglePrecisionEndOnWholeThirtieths) {
    fs::create_directories(path().parent_path());
    auto result = write({kRed, kGreen, kBlue}, 2.3);
    ASSERT_TRUE(result && result->ok);
    // In single precision 2.3 s is slightly less than 69 frames, so three slides end at frame 206,
    // not 207. The tolerance of half a frame is small enough to tell the two apart.
    EXPECT_NEAR(sharetest::probeDuration(path()), 206.0 / 30, 0.5 / 30);
    // Slide 2 starts at 68/30 s.
    auto before = sharetest::uprightFrame(path(), 67.5 / 30);
    auto after = sharetest::uprightFrame(path(), 68.5 / 30);
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(sharetest::near(sharetest::colorAt(*before, 0.5, 0.5), kRed));
    EXPECT_TRUE(sharetest::near(sharetest::colorAt(*after, 0.5, 0.5), kGreen));
}

TEST_F(SlideshowMovieWriterTest, ASlideWithoutAPictureStopsTheWriteWithinTheBound) {
    fs::create_directories(path().parent_path());
    // An earlier movie does not survive a write that stops.
    { std::ofstream(path()) << "old movie"; }
    // Only the middle slide lacks its picture, so the write starts normally and gets stuck after
    // the first slide.
    auto result = write({kRed, kGreen, kBlue}, 2.0, {1});
    ASSERT_TRUE(result) << "the writer never answered";
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(result->error.empty());
    double waited = loop().now() - started_;
    // The lower bound shows that the writer really waited; the tiny margin is for the rounding in
    // adding up many steps of 0.1 s.
    EXPECT_GE(waited, SlideshowMovieWriter::kPictureWaitLimit - 1e-6);
    EXPECT_LT(waited, SlideshowMovieWriter::kPictureWaitLimit + 1);
    // Asked again once, for that slide, halfway through the wait.
    ASSERT_EQ(askedAgain_.size(), 1u);
    EXPECT_EQ(askedAgain_[0].first, 1u);
    // The clock moves in steps, so the request can come a little after its exact moment; 0.2 s
    // leaves room for that.
    EXPECT_NEAR(askedAgain_[0].second, SlideshowMovieWriter::kRequestAgainAfter, 0.2);
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_FALSE(fs::exists(fs::path(path().string() + ".writing.mov")));
    EXPECT_FALSE(writer_->isWriting());
}

TEST_F(SlideshowMovieWriterTest, APictureThatComesLateIsWrittenNotSkipped) {
    fs::create_directories(path().parent_path());
    writer_ = SlideshowMovieWriter::make();
    writer_->encoderPreset = "ultrafast";
    // The clock starts here, before the write, and the picture depends on it alone, however often
    // the writer asks.
    double readyAt = loop().now() + 3;  // slide 2's picture arrives 3 s into the write
    SlideshowMovieWriter::Slides slides;
    // The show and requestAgain callbacks stay unset in this test, so the writer has to manage
    // without them.
    slides.count = 2;
    slides.snapshot = [this, readyAt](size_t k) -> graphics::ImagePtr {
        if (k == 1 && loop().now() < readyAt) return nullptr;
        return graphics::Image::filled(64, 64, k == 0 ? kRed : kBlue);
    };
    std::optional<bool> ok;
    writer_->start(path(), {64, 64}, 1.0, std::move(slides),
                   [&ok](bool done, graphics::ImagePtr, const std::string&) { ok = done; });
    // 200 rounds of 0.1 s give 20 s of clock time, well past the 3 s at which the picture arrives.
    for (int i = 0; i < 200 && !ok; ++i) {
        loop().runUntil([&] { return ok.has_value(); }, 0.05);
        if (!ok) loop().advance(0.1);
    }
    ASSERT_TRUE(ok && *ok);
    // Two slides of 1 s still make 2 s: the time spent waiting for the picture doesn't go into the
    // movie.
    EXPECT_NEAR(sharetest::probeDuration(path()), 2.0, 1.0 / 30);
    // The middle of the second slide, which must show the late picture and not a repeat of the
    // first.
    auto second = sharetest::uprightFrame(path(), 1.5);
    ASSERT_TRUE(second);
    EXPECT_TRUE(sharetest::near(sharetest::colorAt(*second, 0.5, 0.5), kBlue));
}

}  // namespace
}  // namespace velta
