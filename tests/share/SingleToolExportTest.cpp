// The single video tools' compositions, exported for real: lengths, sizes,
// upright pictures whichever way the source was recorded, and refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <future>

#include "platform/media/ExportSession.h"
#include "share/export/SingleToolExport.h"
#include "share/export/VideoOrientation.h"
#include "tests/share/ExportMovies.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestColors.h"

namespace velta::sharetest {
namespace {

namespace fs = std::filesystem;
using foundation::AffineTransform;
using media::Time;

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::kWhite;
using testsupport::kYellow;

// Plans each tool's composition straight from an asset, without the share screen, and exports it.
// A test writes a movie of four coloured quadrants, opens it, asks SingleToolExport for a plan and
// passes that to exportPlan(). The written file is then probed for length and size, and
// expectQuadrants() reads its colours to tell which moment and which way up it shows. All files of
// a test go into one temporary folder, so their names must differ.
class SingleToolExportTest : public ::testing::Test {
protected:
    fs::path movie(const std::string& name, const QuadrantMovie& spec) {
        auto path = dir_ / name;
        EXPECT_TRUE(writeQuadrantMovie(path, spec)) << name;
        return path;
    }
    // A file that does not open is recorded as a failure and still returned as a null asset, so
    // callers assert on the result before they dereference it.
    media::AssetPtr open(const fs::path& path) {
        auto asset = media::Asset::open(path.string());
        EXPECT_TRUE(asset) << path;
        return asset;
    }
    // Exports the plan as the share screen does; the written file or nothing.
    std::optional<fs::path> exportPlan(const ToolExportPlan& plan, const std::string& name) {
        auto session = media::ExportSession::create(plan.composition, media::ExportPreset::HighestQuality);
        session->outputPath = (dir_ / name).string();
        session->outputFileType = media::FileType::QuickTimeMovie;
        session->videoComposition = plan.videoComposition;
        session->timeRange = plan.timeRange;
        session->encoderPreset = "ultrafast";
        // The completion handler holds this local by reference, which is sound only because the
        // wait below does not return before the handler has run. There is no timeout: a session
        // that never calls back, even on failure, would hang the test.
        std::promise<void> done;
        session->exportAsynchronously([&] { done.set_value(); });
        done.get_future().wait();
        EXPECT_EQ(session->status(), media::ExportStatus::Completed) << session->error();
        // The status is read again because EXPECT does not leave the function. Callers assert on
        // the returned path, so a failed export ends their test there.
        if (session->status() != media::ExportStatus::Completed) return std::nullopt;
        return dir_ / name;
    }
    // The samples sit at the middle of each quadrant, away from the borders where encoding blends
    // neighbouring colours. Only the top-left colour is a parameter, since that is the quadrant
    // that changes at the mark. The ASSERT inside leaves this helper, not the calling test.
    void expectQuadrants(const fs::path& path, double at, graphics::Color topLeft = kRed) {
        auto frame = uprightFrame(path, at);
        ASSERT_TRUE(frame) << path;
        EXPECT_TRUE(near(colorAt(*frame, 0.25, 0.25), topLeft)) << path << " top-left at " << at;
        EXPECT_TRUE(near(colorAt(*frame, 0.75, 0.25), kGreen)) << path << " top-right";
        EXPECT_TRUE(near(colorAt(*frame, 0.25, 0.75), kBlue)) << path << " bottom-left";
        EXPECT_TRUE(near(colorAt(*frame, 0.75, 0.75), kYellow)) << path << " bottom-right";
    }

    testsupport::TempDir dir_;
};

TEST_F(SingleToolExportTest, LengthsOfTrimCutAndSpeed) {
    // 10 s with sound; the top-left quadrant turns white at 5 s.
    QuadrantMovie marked;
    marked.markSecond = 5;
    auto source = movie("source.mov", marked);
    auto asset = open(source);
    ASSERT_TRUE(asset);
    struct Case {
        const char* name;
        std::function<std::optional<ToolExportPlan>(std::string*)> plan;
        double length;
        // A moment of the result and the top-left colour it must show.
        double at;
        graphics::Color topLeft;
    };
    // Each sampled moment leads back to a source second on a known side of the mark at 5 s. At
    // speed 2 the result's 3 s is the source's 6 s, so white; at speed 0.5 its 9 s is 4.5 s, still
    // red; in the trim its 1 s is 3 s, red. The lengths follow from the 10 s source: 10 / 2, 10 /
    // 0.5, 5 - 2 and 10 - 3.
    const Case cases[] = {
        {"speed 2", [&](std::string* e) { return SingleToolExport::speed(*asset, 2.0, e); }, 5, 3.0, kWhite},
        {"speed 0.5", [&](std::string* e) { return SingleToolExport::speed(*asset, 0.5, e); }, 20, 9.0, kRed},
        {"trim 2-5", [&](std::string* e) { return SingleToolExport::trim(*asset, seconds(2), seconds(5), e); }, 3, 1.0,
         kRed},
        // 0-2 s, then 5-10 s: the result's 3 s is the source's 6 s.
        {"cut 2-5", [&](std::string* e) { return SingleToolExport::cut(*asset, seconds(2), seconds(5), e); }, 7, 3.0,
         kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto plan = c.plan(&error);
        ASSERT_TRUE(plan) << error;
        auto out = exportPlan(*plan, std::string(c.name) + ".mov");
        ASSERT_TRUE(out);
        EXPECT_NEAR(probeDuration(*out), c.length, 0.1);
        // Measured on the first sound stream itself, because the length of the whole file could be
        // right while the sound is shorter than the picture.
        EXPECT_NEAR(probeStreamDuration(*out, "a:0"), c.length, 0.1) << "the sound follows the picture";
        EXPECT_EQ(probeVideoSize(*out), (foundation::Size{64, 36}));
        expectQuadrants(*out, c.at, c.topLeft);
    }
    EXPECT_NEAR(probeDuration(source), 10, 0.1) << "the source is left as it was";
}

TEST_F(SingleToolExportTest, TurnedSourcesComeOutUpright) {
    struct Case {
        const char* name;
        AffineTransform transform;
        foundation::Size shown;
    };
    // The turns are built from the stored size, 64 x 36. A quarter turn swaps the sides, so those
    // cases must be shown as 36 x 64, while a half turn keeps the size.
    const Case cases[] = {
        {"as stored", {}, {64, 36}},
        {"quarter turn clockwise", clockwise(64, 36), {36, 64}},
        {"quarter turn anticlockwise", anticlockwise(64, 36), {36, 64}},
        {"half turn", halfTurn(64, 36), {64, 36}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuadrantMovie spec;
        spec.seconds = 1;
        spec.transform = c.transform;
        auto source = movie(std::string(c.name) + " source.mov", spec);
        auto asset = open(source);
        ASSERT_TRUE(asset);
        // Settles the expected upright size before any export, so that a wrong size further down
        // points to the tool and not to the reading of the transform.
        ASSERT_EQ(VideoOrientation::uprightSize(*asset->tracksWithMediaType(media::MediaType::Video).front()),
                  c.shown);
        std::string error;
        using Planner = std::function<std::optional<ToolExportPlan>()>;
        // The planners hold asset and error by reference, so they are good only within this round
        // of the loop. The trim keeps the whole second, the cut leaves 0.8 s and the speed change
        // about 0.67 s.
        const std::pair<const char*, Planner> tools[] = {
            {"trim", [&] { return SingleToolExport::trim(*asset, seconds(0), seconds(1), &error); }},
            {"cut", [&] { return SingleToolExport::cut(*asset, seconds(0.2), seconds(0.4), &error); }},
            {"speed", [&] { return SingleToolExport::speed(*asset, 1.5, &error); }},
        };
        for (const auto& [tool, planner] : tools) {
            SCOPED_TRACE(tool);
            auto plan = planner();
            ASSERT_TRUE(plan) << error;
            auto out = exportPlan(*plan, std::string(c.name) + " " + tool + ".mov");
            ASSERT_TRUE(out);
            EXPECT_EQ(probeVideoSize(*out), c.shown);
            // 0.1 s lies inside all three results, and in the cut it comes before the removed part
            // starts at 0.2 s.
            expectQuadrants(*out, 0.1);
        }
    }
}

TEST_F(SingleToolExportTest, CropOfAPortraitRecordingHasTheCropSizeUpright) {
    // A 1080 x 1920 portrait recording: stored 1920 x 1080, turned clockwise.
    auto source = movie("portrait.mov", {.width = 1920, .height = 1080, .seconds = 0.5,
                                         .transform = clockwise(1920, 1080), .sound = false, .markSecond = 1e9});
    // The mark at 1e9 s lies far beyond the half second of this movie, so the top-left quadrant
    // stays red throughout.
    auto asset = open(source);
    ASSERT_TRUE(asset);
    struct Case {
        foundation::Rect rect;
        graphics::Color topLeft, bottomRight;
    };
    // The rects are in upright pixels, where each quadrant is 540 x 960. The third one spans x 270
    // to 810 and y 480 to 1440, centred on the point where the quadrants meet. Its sample at 0.1
    // falls on (324, 576), in the red quadrant, and the one at 0.9 on (756, 1344), in the yellow
    // one.
    const Case cases[] = {
        // The top-left quarter of the upright picture, then its lower right.
        {{0, 0, 540, 960}, kRed, kRed},
        {{540, 960, 540, 960}, kYellow, kYellow},
        // Across the middle: each corner lands in its own quadrant.
        {{270, 480, 540, 960}, kRed, kYellow},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        std::string error;
        auto plan = SingleToolExport::crop(*asset, c.rect, &error);
        ASSERT_TRUE(plan) << error;
        EXPECT_TRUE(plan->overlay);
        // The counter moves on only here, so the trace above and the file name carry the same
        // number.
        auto out = exportPlan(*plan, "crop" + std::to_string(n++) + ".mov");
        ASSERT_TRUE(out);
        EXPECT_EQ(probeVideoSize(*out), c.rect.size);
        auto frame = uprightFrame(*out, 0.1);
        ASSERT_TRUE(frame);
        // A picture left lying on its side would be 960 wide here.
        EXPECT_EQ(frame->pixelWidth(), 540);
        EXPECT_TRUE(near(colorAt(*frame, 0.1, 0.1), c.topLeft));
        EXPECT_TRUE(near(colorAt(*frame, 0.9, 0.9), c.bottomRight));
    }
}

TEST_F(SingleToolExportTest, RefusesWhatCannotGiveAMovie) {
    QuadrantMovie shortMovie;
    shortMovie.seconds = 2;
    auto source = movie("source.mov", shortMovie);
    auto asset = open(source);
    ASSERT_TRUE(asset);
    struct Case {
        const char* name;
        std::function<std::optional<ToolExportPlan>(std::string*)> plan;
    };
    // Every comparison with NaN is false, so a plain "speed <= 0" test would let it through. That
    // is why it has a case of its own.
    const double nan = std::nan("");
    // The limits come from the 2 s, 64 x 36 source. A trim to 3 s runs past its end, a cut of 0-2
    // s leaves nothing, and a crop starting at x = 64 begins exactly on the right edge, so it
    // shares no pixel with the picture.
    const Case cases[] = {
        {"speed 0", [&](std::string* e) { return SingleToolExport::speed(*asset, 0, e); }},
        {"speed below 0", [&](std::string* e) { return SingleToolExport::speed(*asset, -1, e); }},
        {"speed not a number", [&](std::string* e) { return SingleToolExport::speed(*asset, nan, e); }},
        {"trim backwards", [&](std::string* e) { return SingleToolExport::trim(*asset, seconds(1.5), seconds(1), e); }},
        {"trim past the end", [&](std::string* e) { return SingleToolExport::trim(*asset, seconds(1), seconds(3), e); }},
        {"trim of nothing", [&](std::string* e) { return SingleToolExport::trim(*asset, seconds(1), seconds(1), e); }},
        {"trim of invalid times", [&](std::string* e) { return SingleToolExport::trim(*asset, Time(), Time(), e); }},
        {"cut of everything", [&](std::string* e) { return SingleToolExport::cut(*asset, seconds(0), seconds(2), e); }},
        {"crop of no area", [&](std::string* e) { return SingleToolExport::crop(*asset, {10, 10, 0, 20}, e); }},
        {"crop outside", [&](std::string* e) { return SingleToolExport::crop(*asset, {64, 0, 20, 20}, e); }},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that the message of an earlier refusal cannot pass for this one.
        // A refusal has two halves: no plan, and a reason in the string.
        std::string error;
        EXPECT_FALSE(c.plan(&error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
}  // namespace velta::sharetest
