// The clip-list export end to end on real movies: the share screen given
// the video editor's hand-over writes Documents/VIDEOS/FinalVideo.mov, an
// H.264 + AAC movie checked with the ffmpeg tools.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "kit/StickerView.h"
#include "model/VideoObject.h"
#include "platform/foundation/Container.h"
#include "share/export/ExportStep.h"
#include "share/export/VideoEditorHandover.h"
#include "share/export/VideoTransition.h"
#include "tests/share/ChainMovies.h"
#include "tests/share/ShareScreenTest.h"
#include "tests/support/TestColors.h"

namespace velta::sharetest {
namespace {

using chaintest::ClipSpec;
using graphics::Color;

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::kWhite;
using testsupport::kYellow;

class VideoExportChainTest : public ShareScreenTest {
protected:
    static constexpr double kFrame = 1.0 / 30;

    fs::path clip(const std::string& name, const ClipSpec& spec) {
        auto path = tempDir_ / name;
        EXPECT_TRUE(chaintest::writeClip(path, spec)) << name;
        return path;
    }

    // A clip record filling a canvas of `canvas` points.
    static std::shared_ptr<VideoObject> record(const fs::path& file, foundation::Size canvas, foundation::Size upright) {
        auto v = VideoObject::videoWithURL(file);
        v->originalVideoSize = "{" + std::to_string(static_cast<int>(upright.width)) + ", " +
                               std::to_string(static_cast<int>(upright.height)) + "}";
        v->videoBounds = {0, 0, canvas.width, canvas.height};
        v->videoCenter = {canvas.width / 2, canvas.height / 2};
        return v;
    }

    std::shared_ptr<ShareViewController> exportProject(const VideoEditorHandover& handover) {
        auto screen = push([&](ShareViewController& s) { handover.applyTo(s); });
        if (!screen) return nullptr;
        driver_->advance(0.3);  // the export starts 0.2 s after the screen loads
        waitForEnd(*screen);
        return screen;
    }

    void waitForEnd(ShareViewController& screen) {
        loop().runUntil([&] { return screen.finalVideoURL.has_value() || screen.isStopped(); }, 240);
    }

    // What the bar's label shows, in per cent (0 while it shows nothing).
    static double percentShown(const ShareViewController& screen) {
        return std::atof(screen.lblProgress->text().c_str());
    }

    static void expectPlayableMovie(const fs::path& file, int width, int height, double seconds) {
        EXPECT_EQ(chaintest::probe(file, "v:0", "codec_name"), "h264");
        EXPECT_EQ(chaintest::probe(file, "a:0", "codec_name"), "aac");
        EXPECT_EQ(chaintest::probe(file, "v:0", "width"), std::to_string(width));
        EXPECT_EQ(chaintest::probe(file, "v:0", "height"), std::to_string(height));
        EXPECT_NEAR(chaintest::probeDuration(file), seconds, 1.5 * kFrame);
    }
};

// Two clips, the second recorded turned a quarter turn back, joined by a
// one-second cross-fade, under a lookup filter, on a red canvas, with a
// sticker and the watermark.
TEST_F(VideoExportChainTest, ClipsWithLookupTransitionLayersAndTurnedSource) {
    setAutoSave(true);
    const foundation::Size canvas{36, 64};
    VideoEditorHandover h;
    auto first = clip("first.mov", {.width = 36, .height = 48, .seconds = 2, .toneHz = 440});
    auto turned = clip("turned.mov", {.width = 36, .height = 48, .seconds = 3, .orientation = 2});
    // Each clip fills the canvas's width and the upper three quarters.
    h.clips = {record(first, canvas, {36, 48}), record(turned, canvas, {36, 48})};
    for (auto& c : h.clips) {
        c->videoBounds = {0, 0, 36, 48};
        c->videoCenter = {18, 24};
    }
    h.transitions = {1};
    h.transitionDuration = 1;
    h.lutImageForFilter = chaintest::swapRedGreenLookup();
    h.filterIntensity = 1;
    h.videoBackgroundColor = kRed;
    h.videoDisplaySize = canvas;
    h.finalVideoResoultion = {72, 128};
    h.watermarkImage = graphics::Image::filled(8, 8, kWhite);
    h.watermarkFrame = {28, 56, 8, 8};
    auto sticker = std::make_shared<ui::View>(foundation::Rect{0, 0, 8, 8});
    sticker->setBackgroundColor(kYellow);
    sticker->setCenter({4, 60});
    h.arrayStickers = {sticker};

    auto screen = exportProject(h);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->finalVideoURL) << ui::Toast::text();
    auto movie = foundation::Container::current().documents() / "VIDEOS" / "FinalVideo.mov";
    EXPECT_EQ(*screen->finalVideoURL, movie);
    expectPlayableMovie(movie, 72, 128, 4);

    struct Probe { double t, x, y; Color expected; const char* what; };
    const Probe probes[] = {
        {0.5, 0.5, 0.15, kGreen, "first clip's red top through the lookup"},
        {0.5, 0.5, 0.6, kBlue, "first clip's blue bottom"},
        {3.5, 0.5, 0.15, kGreen, "turned clip's top is at the top"},
        {3.5, 0.5, 0.6, kBlue, "turned clip's bottom is at the bottom"},
        {3.5, 0.5, 0.82, kRed, "the canvas colour below the clip"},
        {3.5, 0.97, 0.97, kWhite, "the watermark in its corner"},
        {3.5, 0.05, 0.93, kYellow, "the sticker"},
    };
    for (const auto& p : probes) {
        auto frame = chaintest::frameAt(movie, p.t);
        ASSERT_TRUE(frame) << p.what;
        auto c = chaintest::colorAt(*frame, p.x, p.y);
        EXPECT_TRUE(chaintest::near(c, p.expected)) << p.what << ": " << c.r << " " << c.g << " " << c.b;
    }
    // The cross-fade: half-way through the overlap both clips show.
    EXPECT_GT(chaintest::audioPeak(movie, 0.2, 0.5), 0.2) << "the first clip's sound";
    settle(1);
    EXPECT_EQ(albumFiles().size(), 1u) << "the album gets its copy";
}

// A step whose progress the poll sees at 1 before its result is in.
class FinishedStep : public ExportStep {
public:
    double progress() const override { return 1; }
    void cancel() override {}
};

TEST_F(VideoExportChainTest, EachStepCountsOnceOnTheBar) {
    auto screen = push([](ShareViewController& s) { s.videoThumbImage = picture(); });
    ASSERT_TRUE(screen);
    driver_->advance(0.3);  // past the (empty) export's start
    screen->totalMethods = 4;
    screen->lastProgress = 0;
    screen->runExportStep(std::make_shared<FinishedStep>());
    driver_->advance(0.35);  // three polls see 1
    EXPECT_NEAR(screen->lastProgress, 0, 1e-9);
    EXPECT_TRUE(screen->collectionShare->isHidden()) << "the targets wait for the result";
    screen->completeExportStep();
    screen->completeExportStep();  // nothing runs any more: counted once
    EXPECT_NEAR(screen->lastProgress, 0.25, 1e-9);
    EXPECT_EQ(screen->lblProgress->text(), "25 %");
}

TEST_F(VideoExportChainTest, RestartWorksFromTheClipsAsHandedOver) {
    const foundation::Size canvas{32, 32};
    auto source = clip("long.mov", {.width = 32, .height = 32, .seconds = 3, .toneHz = 300});
    VideoEditorHandover h;
    auto kept = record(source, canvas, {32, 32});
    kept->videoStartTime = media::Time(30, 60);  // 0.5 s to 2.5 s
    kept->videoEndTime = media::Time(150, 60);
    auto cut = record(source, canvas, {32, 32});
    cut->isCut = true;  // the same source without 1 s to 2 s
    cut->videoStartTime = media::Time(1, 1);
    cut->videoEndTime = media::Time(2, 1);
    cut->speed = 0;  // counts as normal speed
    h.clips = {kept, cut};
    h.transitions = {};  // shorter than the gaps: none
    h.videoDisplaySize = canvas;
    h.finalVideoResoultion = {32, 32};

    auto screen = push([&](ShareViewController& s) { h.applyTo(s); });
    ASSERT_TRUE(screen);
    driver_->advance(0.3);
    // Stop once the first clip is trimmed.
    loop().runUntil([&] { return screen->indexForProcesingVideo > 0 || screen->isStopped(); }, 120);
    screen->stopExport();
    EXPECT_TRUE(screen->isStopped());
    EXPECT_FALSE(screen->finalVideoURL);
    screen->playVideoClick();  // the restart button
    waitForEnd(*screen);
    ASSERT_TRUE(screen->finalVideoURL) << ui::Toast::text();
    expectPlayableMovie(*screen->finalVideoURL, 32, 32, 4);
    EXPECT_EQ(kept->originalURL, source) << "the editor's records are untouched";
    // The two trimmed clips got files of their own.
    std::set<fs::path> trimmed;
    for (const auto& item : screen->arrayVideoURLs)
        trimmed.insert(*std::dynamic_pointer_cast<VideoObject>(item)->originalURL);
    EXPECT_EQ(trimmed.size(), 2u);
    EXPECT_FALSE(trimmed.count(source));
}

TEST_F(VideoExportChainTest, SpeedBlurredBackgroundAndSilenceForClipsWithoutSound) {
    const foundation::Size canvas{32, 48};
    VideoEditorHandover h;
    auto quiet = clip("quiet.mov", {.width = 32, .height = 32, .seconds = 2, .orientation = 3});
    auto fast = record(quiet, canvas, {32, 32});
    fast->speed = 2;  // lasts 1 s
    h.clips = {fast, record(quiet, canvas, {32, 32})};
    h.transitions = {8};  // Slide Left, longer than half the shorter clip: clamped to 0.5 s
    h.transitionDuration = 3;
    h.backgroundBlurRadius = 6;  // wide enough to be blurred on a smaller copy
    h.videoDisplaySize = canvas;
    h.finalVideoResoultion = {32, 48};
    h.audioURL = clip("music.mov", {.width = 16, .height = 16, .seconds = 5, .toneHz = 880});
    h.audioStartTime = 1.7;

    auto screen = exportProject(h);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->finalVideoURL) << ui::Toast::text();
    auto movie = *screen->finalVideoURL;
    EXPECT_EQ(movie.filename(), "FinalVideo_0.mov");
    expectPlayableMovie(movie, 32, 48, 2.5);
    EXPECT_NEAR(std::atof(chaintest::probe(movie, "a:0", "duration").c_str()), 2.5, 0.1);
    // The half turn undone, the clip in the upper two thirds; the blurred
    // copy fills the band below.
    auto frame = chaintest::frameAt(movie, 2.0);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(chaintest::near(chaintest::colorAt(*frame, 0.5, 0.1), kRed));
    EXPECT_TRUE(chaintest::near(chaintest::colorAt(*frame, 0.5, 0.55), kBlue));
    EXPECT_TRUE(chaintest::near(chaintest::colorAt(*frame, 0.5, 0.95), kBlue, 0.35)) << "the blurred copy";
    EXPECT_GT(chaintest::audioPeak(movie, 0.1, 2.2), 0.2) << "the music over the silent clips";
}

// The same project exported in one pass and step by step: a clip marked as
// cut with nothing cut out sends the export down the step-by-step road
// without changing a picture. Trim, lookup, turned source, blurred
// background, cross-fade, sticker and watermark come out the same.
TEST_F(VideoExportChainTest, OnePassMatchesTheStepByStepExport) {
    const foundation::Size canvas{36, 64};
    auto first = clip("first.mov", {.width = 36, .height = 48, .seconds = 2, .toneHz = 440, .marker = kWhite});
    auto turned = clip("turned.mov", {.width = 36, .height = 48, .seconds = 3, .orientation = 1, .marker = kYellow});
    auto project = [&](bool stepByStep) {
        VideoEditorHandover h;
        auto a = record(first, canvas, {36, 48});
        auto b = record(turned, canvas, {36, 48});
        b->videoStartTime = media::Time(30, 60);  // 0.5 s to 2.5 s
        b->videoEndTime = media::Time(150, 60);
        if (stepByStep) {
            a->isCut = true;
            a->videoStartTime = media::Time::zero();
            a->videoEndTime = media::Time::zero();
        }
        h.clips = {a, b};
        for (auto& c : h.clips) {
            c->videoBounds = {0, 0, 36, 48};
            c->videoCenter = {18, 30};
        }
        h.transitions = {1};
        h.transitionDuration = 1;
        h.lutImageForFilter = chaintest::swapRedGreenLookup();
        h.filterIntensity = 1;
        h.backgroundBlurRadius = 6;
        h.videoDisplaySize = canvas;
        h.finalVideoResoultion = {72, 128};
        h.watermarkImage = graphics::Image::filled(8, 8, kWhite);
        h.watermarkFrame = {28, 56, 8, 8};
        auto sticker = std::make_shared<ui::View>(foundation::Rect{0, 0, 8, 8});
        sticker->setBackgroundColor(kYellow);
        sticker->setCenter({4, 60});
        h.arrayStickers = {sticker};
        return h;
    };
    auto exported = [&](bool stepByStep, const std::string& name) {
        auto screen = exportProject(project(stepByStep));
        if (!screen || !screen->finalVideoURL) {
            ADD_FAILURE() << name << ": " << ui::Toast::text();
            return fs::path();
        }
        // Steps: trim, filter, blur and overlap per clip, then the merge.
        EXPECT_EQ(screen->totalMethods, stepByStep ? 9 : 1) << name;
        auto kept = tempDir_ / name;
        fs::copy_file(*screen->finalVideoURL, kept, fs::copy_options::overwrite_existing);
        return kept;
    };
    auto steps = exported(true, "steps.mov");
    auto onePass = exported(false, "onepass.mov");
    ASSERT_FALSE(steps.empty() || onePass.empty());
    expectPlayableMovie(onePass, 72, 128, 3);
    EXPECT_NEAR(chaintest::probeDuration(onePass), chaintest::probeDuration(steps), 1.5 * kFrame);

    // The first clip alone, half-way through the cross-fade, the trimmed turned clip alone.
    for (double t : {0.3, 1.5, 2.6}) {
        SCOPED_TRACE(t);
        auto a = chaintest::frameAt(steps, t), b = chaintest::frameAt(onePass, t);
        ASSERT_TRUE(a && b);
        double worst = 0, sum = 0;
        const int grid = 32;
        for (int y = 0; y < grid; ++y)
            for (int x = 0; x < grid; ++x) {
                auto ca = chaintest::colorAt(*a, (x + 0.5) / grid, (y + 0.5) / grid);
                auto cb = chaintest::colorAt(*b, (x + 0.5) / grid, (y + 0.5) / grid);
                double d = std::max({std::fabs(ca.r - cb.r), std::fabs(ca.g - cb.g), std::fabs(ca.b - cb.b)});
                worst = std::max(worst, d);
                sum += d;
            }
        EXPECT_LT(sum / (grid * grid), 0.03);
        EXPECT_LT(worst, 0.3);
    }
    auto frame = chaintest::frameAt(onePass, 0.3);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(chaintest::near(chaintest::colorAt(*frame, 0.5, 0.3), kGreen)) << "red through the lookup";
    EXPECT_TRUE(chaintest::near(chaintest::colorAt(*frame, 0.97, 0.97), kWhite)) << "the watermark";
    EXPECT_GT(chaintest::audioPeak(onePass, 0.2, 0.5), 0.2) << "the first clip's sound";
}

class OnePassRunTest : public VideoExportChainTest {
protected:
    // One long clip over its blurred copy: an export taken in one pass.
    std::shared_ptr<ShareViewController> startLongExport(int width, int height, double seconds) {
        const foundation::Size canvas{static_cast<double>(width), static_cast<double>(2 * height)};
        VideoEditorHandover h;
        auto source = clip("long.mov", {.width = width, .height = height, .seconds = seconds, .toneHz = 300});
        h.clips = {record(source, canvas, {static_cast<double>(width), static_cast<double>(height)})};
        h.backgroundBlurRadius = 2;
        h.videoDisplaySize = canvas;
        h.finalVideoResoultion = canvas;
        auto screen = push([&](ShareViewController& s) { h.applyTo(s); });
        if (!screen) return nullptr;
        driver_->advance(0.3);
        EXPECT_EQ(screen->totalMethods, 1) << "one pass";
        return screen;
    }

    // Lets the screen's clock run in steps of the bar's poll (0.1 s) until
    // `done`, for at most `seconds` of real time.
    bool advanceUntil(const std::function<bool()>& done, double seconds) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            driver_->advance(0.1);
        }
        return true;
    }
};

TEST_F(OnePassRunTest, StoppingThePassLeavesNoMovie) {
    auto screen = startLongExport(32, 32, 20);
    ASSERT_TRUE(screen);
    advanceUntil([&] { return percentShown(*screen) > 0 || screen->finalVideoURL || screen->isStopped(); }, 120);
    ASSERT_FALSE(screen->finalVideoURL) << "the pass ended before it was stopped";
    screen->stopExport();
    EXPECT_TRUE(screen->isStopped());
    const auto videos = foundation::Container::current().documents() / "VIDEOS";
    auto nothingLeft = [&] { return !fs::exists(videos) || fs::is_empty(videos); };
    // The encoder's thread drops its temporary file as it ends.
    advanceUntil(nothingLeft, 60);
    EXPECT_TRUE(nothingLeft()) << "no movie and no temporary file";
    EXPECT_FALSE(screen->finalVideoURL);
}

TEST_F(OnePassRunTest, TheBarRisesSteadilyThroughThePass) {
    auto screen = startLongExport(320, 240, 10);
    ASSERT_TRUE(screen);
    std::vector<double> shown;
    advanceUntil([&] {
        if (!screen->finalVideoURL) shown.push_back(percentShown(*screen));
        return screen->finalVideoURL || screen->isStopped();
    }, 240);
    ASSERT_TRUE(screen->finalVideoURL) << ui::Toast::text();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the bar never goes back";
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](double p) { return p > 0 && p < 100; }))
        << "the bar moves during the pass";
    EXPECT_NEAR(screen->progressRing->value(), 100, 1e-9);
    expectPlayableMovie(*screen->finalVideoURL, 320, 480, 10);
}

}  // namespace
}  // namespace velta::sharetest
