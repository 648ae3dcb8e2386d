// The pieces every video export shares: turning sources upright, output
// names, transition names and lengths, the video editor's hand-over, and
// the layers laid over a finished movie.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/foundation/Random.h"
#include "platform/graphics/Context.h"
#include "platform/media/LayerRenderer.h"
#include "share/ShareViewController.h"
#include "share/export/ClipCompositions.h"
#include "share/export/ClipFrameSteps.h"
#include "share/export/ExportFileNames.h"
#include "share/export/VideoEditorHandover.h"
#include "share/export/VideoOrientation.h"
#include "share/export/VideoLayers.h"
#include "share/export/VideoTransition.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/TempDir.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using foundation::AffineTransform;
using foundation::Point;
using foundation::Size;

struct TurnCase {
    const char* name;
    AffineTransform preferred;
    int code;
    imaging::InputRotation rotation;
    Size upright;
    Point topLeftLandsAt;  // where the stored picture's (0, 0) ends up
};

TEST(VideoOrientationTest, EveryTurnComesOutUprightAtTheOrigin) {
    const Size natural{64, 48};
    const TurnCase cases[] = {
        {"none", AffineTransform{}, 4, imaging::InputRotation::None, {64, 48}, {0, 0}},
        {"clockwise", AffineTransform{0, 1, -1, 0, 48, 0}, 1, imaging::InputRotation::Right, {48, 64}, {48, 0}},
        // A stored translation that does not match is ignored: only the turn counts.
        {"clockwise, odd shift", AffineTransform{0, 1, -1, 0, 0, 0}, 1, imaging::InputRotation::Right, {48, 64}, {48, 0}},
        {"anticlockwise", AffineTransform{0, -1, 1, 0, 0, 64}, 2, imaging::InputRotation::Left, {48, 64}, {0, 64}},
        {"half turn", AffineTransform{-1, 0, 0, -1, 64, 48}, 3, imaging::InputRotation::Rotate180, {64, 48}, {64, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VideoOrientation::codeOfTransform(c.preferred), c.code);
        EXPECT_EQ(VideoOrientation::rotationForCode(c.code), c.rotation);
        auto size = VideoOrientation::uprightSize(c.preferred, natural);
        EXPECT_DOUBLE_EQ(size.width, c.upright.width);
        EXPECT_DOUBLE_EQ(size.height, c.upright.height);
        auto t = VideoOrientation::uprightTransform(c.preferred, natural);
        auto box = t.apply(foundation::Rect{0, 0, natural.width, natural.height});
        EXPECT_NEAR(box.minX(), 0, 1e-9);
        EXPECT_NEAR(box.minY(), 0, 1e-9);
        EXPECT_NEAR(box.width(), c.upright.width, 1e-9);
        EXPECT_NEAR(box.height(), c.upright.height, 1e-9);
        auto p = t.apply(Point{0, 0});
        EXPECT_NEAR(p.x, c.topLeftLandsAt.x, 1e-9);
        EXPECT_NEAR(p.y, c.topLeftLandsAt.y, 1e-9);
    }
    EXPECT_EQ(VideoOrientation::rotationForCode(0), imaging::InputRotation::None);
    EXPECT_EQ(VideoOrientation::rotationForCode(7), imaging::InputRotation::None);
}

TEST(ExportFileNamesTest, RandomSuffixFollowsTheNameForm) {
    foundation::ScopedRandomSource random(
        std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{0, 25, 26, 51}));
    EXPECT_EQ(ExportFileNames::stringWithRandomSuffixForFile("clip.mov", 4), "clip_azAZ.mov");
    EXPECT_EQ(ExportFileNames::stringWithRandomSuffixForFile("clip", 1), "clip_a.");
    EXPECT_EQ(ExportFileNames::stringWithRandomSuffixForFile("clip.mov", 0), "clip_.mov");
}

TEST(ExportFileNamesTest, WorkingFilesNeverTakeAnExistingOrInputName) {
    testsupport::TempDir dir;
    std::ofstream(dir / "clip_a.mov") << "kept";
    // The first draw names an existing file, the second is free.
    foundation::ScopedRandomSource random(
        std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{0, 1}));
    auto path = ExportFileNames::uniqueSuffixedPath(dir.path(), "clip.mov", 1);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->filename(), "clip_b.mov");

    // A cut clip keeps its source's name while it is free ...
    auto own = ExportFileNames::ownNameOrUnique(dir.path(), "movie.mov", "/elsewhere/movie.mov");
    ASSERT_TRUE(own);
    EXPECT_EQ(*own, dir / "movie.mov");
    // ... and gets another when that would overwrite its own input or an
    // earlier clip's output.
    std::ofstream(dir / "movie.mov") << "earlier clip";
    for (const fs::path& input : {fs::path("/elsewhere/movie.mov"), dir / "movie.mov"}) {
        auto other = ExportFileNames::ownNameOrUnique(dir.path(), "movie.mov", input);
        ASSERT_TRUE(other);
        EXPECT_NE(*other, dir / "movie.mov");
        EXPECT_EQ(other->parent_path(), dir.path());
        EXPECT_FALSE(fs::exists(*other));
    }
}

TEST(VideoTransitionTest, NamesTypesAndLengths) {
    const char* expected[] = {"None", "Cross Fade", "Fade In", "Fade Out", "Left", "Right",
                              "Top", "Bottom", "Slide Left", "Slide Right", "Slide Top", "Slide Bottom"};
    for (int i = 0; i < VideoTransition::kCount; ++i) EXPECT_EQ(VideoTransition::nameOf(i), expected[i]);
    EXPECT_EQ(VideoTransition::nameOf(12), "None");

    // A list shorter than the gaps, and types out of range, count as none.
    std::vector<int> list{1, 15};
    EXPECT_EQ(VideoTransition::typeAtGap(list, 0), 1);
    EXPECT_EQ(VideoTransition::typeAtGap(list, 1), VideoTransition::kNone);
    EXPECT_EQ(VideoTransition::typeAtGap(list, 2), VideoTransition::kNone);
    EXPECT_EQ(VideoTransition::typeAtGap({-3}, 0), VideoTransition::kNone);

    struct { double duration, outgoing, incoming, used; } lengths[] = {
        {1, 4, 3, 1},       // fits
        {2, 4, 3, 1.5},     // half the shorter neighbour
        {2, 1, 8, 0.5},
        {-1, 4, 4, 0},      // never negative
        {std::nan(""), 4, 4, 0},
    };
    for (const auto& l : lengths)
        EXPECT_DOUBLE_EQ(VideoTransition::clampedDuration(l.duration, l.outgoing, l.incoming), l.used);
}

TEST(VideoEditorHandoverTest, TheShareScreenWorksOnCopies) {
    auto clip = std::make_shared<VideoObject>();
    clip->originalURL = "/clips/a.mov";
    clip->speed = 2;
    VideoEditorHandover handover;
    handover.clips = {clip};
    handover.transitions = {3};
    handover.finalVideoResoultion = {719.6, 1280.4};
    handover.valueSepia = 0.4;  // one adjustment away from its default

    ShareViewController share;
    handover.applyTo(share);
    ASSERT_EQ(share.arrayVideoURLs.size(), 1u);
    auto copy = std::dynamic_pointer_cast<VideoObject>(share.arrayVideoURLs[0]);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), clip.get());
    copy->originalURL = "/TRIM/a_x.mov";
    EXPECT_EQ(clip->originalURL, fs::path("/clips/a.mov"));
    EXPECT_DOUBLE_EQ(copy->speed, 2);
    EXPECT_EQ(share.arrayVideoTransitions, std::vector<int>{3});
    EXPECT_DOUBLE_EQ(share.finalVideoResoultion.width, 720);
    EXPECT_DOUBLE_EQ(share.finalVideoResoultion.height, 1280);
    EXPECT_TRUE(share.isAdjustChanged);
    EXPECT_TRUE(std::isnan(share.backgroundBlurRadius));
}

// The layers over a finished movie are placed at render pixels per canvas
// point; a screen that hands over no canvas size (0 wide or high) gets its
// layers in the movie's own pixels, never none.
TEST(VideoLayersTest, TheOverlayKeepsItsLayersWithoutACanvasSize) {
    struct Case {
        const char* what;
        Size canvas;
        foundation::Rect expected;  // the layer's frame in render pixels
    };
    const Case cases[] = {
        {"canvas half the render size", {100, 50}, {20, 40, 80, 60}},
        {"no canvas width", {0, 50}, {10, 20, 40, 30}},
        {"no canvas size", {0, 0}, {10, 20, 40, 30}},
    };
    for (const auto& c : cases) {
        auto sticker = std::make_shared<ui::View>(foundation::Rect{10, 20, 40, 30});
        sticker->setBackgroundColor(graphics::Color::rgba(1, 0, 0));
        VideoOverlay overlay;
        overlay.stickers = {sticker};
        overlay.canvasSize = c.canvas;
        media::VideoComposition composition;
        composition.renderSize = {200, 100};
        VideoLayers::applyVideoEffectsToFinalComposition(composition, composition.renderSize, overlay);
        ASSERT_TRUE(composition.animationTool) << c.what << ": no layers laid";
        const auto& layers = composition.animationTool->parentLayer->sublayers();
        ASSERT_EQ(layers.size(), 2u) << c.what << ": the video and the sticker";
        auto frame = layers[1]->frame();
        EXPECT_NEAR(frame.minX(), c.expected.minX(), 1e-9) << c.what;
        EXPECT_NEAR(frame.minY(), c.expected.minY(), 1e-9) << c.what;
        EXPECT_NEAR(frame.width(), c.expected.width(), 1e-9) << c.what;
        EXPECT_NEAR(frame.height(), c.expected.height(), 1e-9) << c.what;
        EXPECT_TRUE(layers[1]->contents) << c.what << ": the sticker's picture";
    }
}

// The watermark fills its place on the canvas, scaled to the movie, as the
// screen showed it there: a picture of another shape keeps its own, centred
// in the place; the movie shows around it.
TEST(VideoLayersTest, TheWatermarkIsFittedIntoItsPlaceAtTheMoviesScale) {
    const auto white = graphics::Color::rgba(1, 1, 1), green = graphics::Color::rgba(0, 1, 0);
    VideoOverlay overlay;
    overlay.watermarkImage = graphics::Image::filled(20, 10, white);
    overlay.watermarkFrame = {100, 40, 40, 40};  // canvas points; the picture is twice as wide as high
    overlay.canvasSize = {200, 100};
    media::VideoComposition composition;
    composition.renderSize = {400, 200};  // two render pixels per canvas point
    VideoLayers::applyVideoEffectsToFinalComposition(composition, composition.renderSize, overlay);
    ASSERT_TRUE(composition.animationTool);
    auto frame = graphics::Image::create(400, 200);
    media::LayerRenderer::render(*composition.animationTool, graphics::Image::filled(400, 200, green), 0, *frame);
    // The place is x 200..280, y 80..160 in the movie; the picture fills
    // its width and the middle half of its height (y 100..140).
    struct Probe {
        int x, y;
        graphics::Color expected;
        const char* what;
    };
    const Probe probes[] = {
        {240, 120, white, "the picture's middle"},         {203, 103, white, "its top-left corner"},
        {277, 137, white, "its bottom-right corner"},      {240, 90, green, "the place above the picture"},
        {240, 150, green, "the place below the picture"},  {190, 120, green, "left of the place"},
        {290, 120, green, "right of the place"},
    };
    for (const auto& p : probes) {
        auto c = frame->colorAt(p.x, p.y);
        EXPECT_NEAR(c.r, p.expected.r, 0.05) << p.what;
        EXPECT_NEAR(c.g, p.expected.g, 0.05) << p.what;
        EXPECT_NEAR(c.b, p.expected.b, 0.05) << p.what;
    }
}

// The look and the blurred background as steps on single pictures: the
// look swaps red and green through the lookup (a neutral look hands the
// picture on as it is); the clip lands where its transform puts it, over
// its copy blurred across the whole frame; threads calling at once get
// what one caller gets.
TEST(ClipFrameStepsTest, LookAndClipOverItsBlurredCopy) {
    auto halves = graphics::Image::create(40, 20);
    {
        graphics::Context c(halves);
        c.setFillColor(graphics::Color::rgba(1, 0, 0));
        c.fillRect({0, 0, 20, 20});
        c.setFillColor(graphics::Color::rgba(0, 0, 1));
        c.fillRect({20, 0, 20, 20});
    }
    ClipLook swap;
    swap.lookup = chaintest::swapRedGreenLookup();
    PooledFilterChain look([swap] { return swap.chain(); });
    auto looked = look.apply(halves);
    ASSERT_TRUE(looked);
    EXPECT_TRUE(chaintest::near(chaintest::colorAt(*looked, 0.25, 0.5), graphics::Color::rgba(0, 1, 0)));
    EXPECT_TRUE(chaintest::near(chaintest::colorAt(*looked, 0.75, 0.5), graphics::Color::rgba(0, 0, 1)));
    PooledFilterChain neutral([] { return ClipLook{}.chain(); });
    auto same = neutral.apply(halves);
    ASSERT_TRUE(same);
    EXPECT_TRUE(chaintest::near(chaintest::colorAt(*same, 0.25, 0.5), graphics::Color::rgba(1, 0, 0), 0.02));

    // The clip fills the frame's width from y = 30 to 50 of 80.
    const Size render{40, 80};
    const AffineTransform front = AffineTransform::translation(0, 30);
    ClipOverBlurStep step(6, {40, 20}, render, front, ClipCompositions::fillTransform({}, {40, 20}, render));
    auto frame = step.apply(halves);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->pixelWidth(), 40);
    ASSERT_EQ(frame->pixelHeight(), 80);
    struct Probe { double x, y; graphics::Color expected; double tolerance; const char* what; };
    const Probe probes[] = {
        {0.25, 0.5, graphics::Color::rgba(1, 0, 0), 0.05, "the clip's red half"},
        {0.75, 0.5, graphics::Color::rgba(0, 0, 1), 0.05, "the clip's blue half"},
        {0.5, 0.1, graphics::Color::rgba(0.5, 0, 0.5), 0.25, "above it, the copy blurred across the middle"},
    };
    for (const auto& p : probes) {
        auto c = chaintest::colorAt(*frame, p.x, p.y);
        EXPECT_TRUE(chaintest::near(c, p.expected, p.tolerance)) << p.what << ": " << c.r << " " << c.g << " " << c.b;
    }
    auto left = chaintest::colorAt(*frame, 0.02, 0.1), right = chaintest::colorAt(*frame, 0.98, 0.1);
    EXPECT_GT(left.r, left.b) << "the blurred copy keeps red to the left";
    EXPECT_GT(right.b, right.r) << "and blue to the right";

    std::vector<graphics::ImagePtr> made(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < made.size(); ++i)
        threads.emplace_back([&, i] { made[i] = step.apply(halves); });
    for (auto& t : threads) t.join();
    auto pixels = [](const graphics::Image& picture) {
        std::vector<uint32_t> out;
        for (int y = 0; y < picture.pixelHeight(); ++y) out.insert(out.end(), picture.row(y), picture.row(y) + picture.pixelWidth());
        return out;
    };
    for (const auto& m : made) {
        ASSERT_TRUE(m);
        EXPECT_EQ(pixels(*m), pixels(*frame));
    }
}

}  // namespace
}  // namespace velta
