// The video crop screen: the box's arithmetic (pixels in eighths, the free
// corners' limits, moves that stop per axis), the stand-alone tool handing
// the share screen its rectangle, and the video editor's crop, which
// exports an upright cropped working file and hands it back to the clip.

#include <gtest/gtest.h>

#include <memory>

#include "editors/video/VideoEditorViewController.h"
#include "editors/videotools/CropBoxRules.h"
#include "editors/videotools/CropVideoViewController.h"
#include "tests/editors/video/VideoScreenFixture.h"
#include "tests/share/ChainMovies.h"

namespace velta {
namespace {

using foundation::Rect;
using graphics::Color;

TEST(CropBoxRulesTest, PixelsComeInEighthsAndTinyCropsAreRefused) {
    struct Case {
        Rect box;
        double previewWidth, videoWidth;
        std::optional<Rect> expected;
    };
    const Case cases[] = {
        {{0, 0, 360, 360}, 360, 1080, Rect{0, 0, 1080, 1080}},
        {{10, 20, 335.5, 100}, 360, 1080, Rect{30, 60, 1000, 296}},  // 1006.5 -> 1000, 300 -> 296
        {{0, 0, 2, 100}, 360, 1080, std::nullopt},                   // 6 pixels wide
        // The whole width of a preview whose scale does not come back to
        // 1080 exactly (65.14 x (1080 / 65.14) < 1080 in doubles).
        {{0, 0, 65.14, 65.14}, 65.14, 1080, Rect{0, 0, 1080, 1080}},
        {{0, 0, 100, 100}, 0, 1080, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = CropBoxRules::pixelRect(c.box, c.previewWidth, c.videoWidth);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) EXPECT_EQ(*got, *c.expected);
    }
}

TEST(CropBoxRulesTest, CornersAndMovesStayInsideThePreview) {
    const foundation::Size preview{300, 200};
    // Dragging the top-left corner far right stops at the minimum side.
    auto small = CropBoxRules::freeCorner(1, {50, 50, 150, 120}, 140, 30, preview);
    EXPECT_DOUBLE_EQ(small.width(), 90);
    EXPECT_DOUBLE_EQ(small.height(), 90);
    // Dragging the bottom-right corner past the edges stops at them.
    auto big = CropBoxRules::freeCorner(3, {50, 50, 150, 120}, 500, 500, preview);
    EXPECT_DOUBLE_EQ(big.maxX(), 300);
    EXPECT_DOUBLE_EQ(big.maxY(), 200);
    // Against the right edge the box still slides down.
    auto moved = CropBoxRules::moved({200, 20, 100, 100}, 30, 40, preview);
    EXPECT_DOUBLE_EQ(moved.minX(), 200);
    EXPECT_DOUBLE_EQ(moved.minY(), 60);
    auto square = CropBoxRules::boxForRatio(1, {0, 0, 300, 200}, preview);
    EXPECT_DOUBLE_EQ(square.width(), 200);
    EXPECT_DOUBLE_EQ(square.height(), 200);
    EXPECT_EQ(CropBoxRules::presets().size(), 20u);
    EXPECT_EQ(CropBoxRules::presets()[1].at("ratio"), "");
}

class CropVideoScreenTest : public videotest::VideoScreenTest {};

TEST_F(CropVideoScreenTest, TheToolHandsTheShareScreenItsRectangle) {
    auto file = movie("wide", 1.0, 320, 180);
    auto crop = std::dynamic_pointer_cast<CropVideoViewController>(
        ui::ScreenFactory::instantiate("Video", "CropVideoViewController"));
    ASSERT_TRUE(crop);
    crop->setMainURL(file, true);
    nav_->pushViewController(crop, true);
    driver_->advance(1);
    EXPECT_EQ(crop->selectedIndex, 0u);
    auto rect = crop->cropRectInPixels();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->width(), rect->height()) << "1:1 at the start";
    crop->doneClicked();
    driver_->advance(1);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->toolType, "Crop");
    EXPECT_EQ(share->cropRect, *rect);
    EXPECT_EQ(share->videoUrl, file);
}

TEST_F(CropVideoScreenTest, TheEditorsCropComesBackUprightToItsClip) {
    // Recorded turned a quarter turn: shown upright, red above blue.
    auto turned = container().documents() / "turned.mov";
    ASSERT_TRUE(chaintest::writeClip(turned, {.width = 180, .height = 320, .seconds = 1, .orientation = 1}));
    auto editor = std::dynamic_pointer_cast<VideoEditorViewController>(
        ui::ScreenFactory::instantiate("Video", "VideoEditorViewController"));
    ASSERT_TRUE(editor);
    editor->setArrayVideo({turned}, 0);
    nav_->pushViewController(editor, true);
    driver_->advance(1);
    auto clip = editor->arrayVideoURLs.at(0);
    editor->cropVideo(0);
    driver_->advance(1);
    auto crop = std::dynamic_pointer_cast<CropVideoViewController>(nav_->presentedViewController());
    ASSERT_TRUE(crop) << "the crop screen is presented over the editor";
    EXPECT_EQ(crop->videoSize(), (foundation::Size{180, 320}));
    crop->doneClicked();  // 1:1 over the middle of the upright picture
    // The export runs in the background; its answer comes on the main queue.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return editor->arrayVideoURLs.at(0) != clip; }, 60));
    driver_->advance(1);
    EXPECT_FALSE(nav_->presentedViewController()) << "the crop screen closed";
    auto updated = editor->arrayVideoURLs.at(0);
    ASSERT_NE(updated, clip);
    EXPECT_EQ(updated->mainURL, turned) << "the clip keeps its source";
    ASSERT_TRUE(updated->originalURL);
    EXPECT_EQ(updated->originalURL->filename().string().rfind("CropVideo_", 0), 0u);
    EXPECT_EQ(updated->originalVideoSize, "{176, 176}");
    auto frame = chaintest::frameAt(*updated->originalURL, 0.5);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(chaintest::near(chaintest::colorAt(*frame, 0.5, 0.1), Color::rgba(1, 0, 0))) << "upright: red on top";
    EXPECT_TRUE(chaintest::near(chaintest::colorAt(*frame, 0.5, 0.9), Color::rgba(0, 0, 1)));
}

}  // namespace
}  // namespace velta
