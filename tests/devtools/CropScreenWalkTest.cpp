// The crop screen and the frame-string grid in the real app, opened by name
// through velta-walk: a ratio tapped and Done give a picture of that ratio
// on the demo screen; the grid shows the shipped four-cell layouts where
// their cell strings put them.

#include <cmath>
#include <string>

#include "model/DBController.h"
#include "model/FrameString.h"
#include "platform/foundation/Container.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

using foundation::Rect;

using walktest::kScale;

bool isBlack(uint32_t pixel) { return (pixel & 0xffffff) == 0; }

// The box round everything that is not black inside `area` (points).
Rect nonBlackBox(const graphics::Image& shot, const Rect& area) {
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    for (int y = int(area.minY() * kScale); y < int(area.maxY() * kScale) && y < shot.pixelHeight(); ++y) {
        for (int x = int(area.minX() * kScale); x < int(area.maxX() * kScale) && x < shot.pixelWidth(); ++x) {
            if (isBlack(shot.row(y)[x])) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    return {x0 / kScale, y0 / kScale, (x1 - x0 + 1) / kScale, (y1 - y0 + 1) / kScale};
}

class CropScreenWalkTest : public walktest::WalkFixture {};

TEST_F(CropScreenWalkTest, ARatioTappedThenDoneShowsAPictureOfThatRatio) {
    auto cropping = dir_ / "cropping.png", result = dir_ / "result.png";
    auto run = walk({"--grant-photo-access", "--open", "Kit/CropScreen"},
                    "wait 1\n"
                    "tap \"4:5\"\nwait 1\n"
                    "screenshot " + cropping.string() + "\n"
                    "tap \"Done\"\nwait 1\n"
                    "wait-for Kit/CropScreen\n"
                    "screenshot " + result.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("Cropped to 1600 x 2000 at 700, 0, angle 0; picture 1600 x 2000"), std::string::npos)
        << run.errors;

    // The cut picture fills its place on the demo screen (20, 120, 350 x 484
    // points, aspect fit) at 4:5, within a pixel of the screenshot.
    auto shot = decode(result);
    ASSERT_TRUE(shot);
    Rect shown = nonBlackBox(*shot, {20, 120, 350, 484});
    ASSERT_GT(shown.width(), 0);
    EXPECT_NEAR(shown.width(), 350, 1 / kScale);
    EXPECT_NEAR(shown.width() / shown.height(), 0.8, (1 / kScale) / shown.height() + 1e-3);

    // While cropping, the strip sat over the bottom of the screen: its grey
    // shows directly above the bar.
    auto before = decode(cropping);
    ASSERT_TRUE(before);
    const int stripY = int((844 - 128 - 34 + 2) * kScale), stripX = int(2 * kScale);
    EXPECT_EQ(before->row(stripY)[stripX] & 0xffffff, 0x191919u);
}

TEST_F(CropScreenWalkTest, TheGridShowsTheShippedFourCellLayoutsAtTheirRectangles) {
    auto shot = dir_ / "grid.png";
    auto run = walk({"--grant-photo-access", "--open", "Kit/FrameGrid"},
                    "wait-for Kit/FrameGrid\nwait 1\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    // The first shipped four-cell layout, as the demo scales it to its
    // 320-point canvas at (35, 150): each cell is filled right up to its
    // edges, and the margin round it stays black.
    ASSERT_TRUE(foundation::Container::configure(lastContainer()));
    auto decks = velta::DBController::selectAllDecks("4");
    ASSERT_FALSE(decks.empty());
    auto picture = decode(shot);
    ASSERT_TRUE(picture);
    for (const auto& cell : decks[0]) {
        auto parsed = velta::FrameString::parseCell(cell);
        ASSERT_TRUE(parsed) << cell;
        Rect r = velta::FrameString::canvasRect(*parsed, 0, {320, 320});
        r.origin.x += 35, r.origin.y += 150;
        Rect seen = nonBlackBox(*picture, {r.minX() - 3, r.minY() - 3, r.width() + 6, r.height() + 6});
        EXPECT_NEAR(seen.minX(), r.minX(), 1 / kScale) << cell;
        EXPECT_NEAR(seen.minY(), r.minY(), 1 / kScale) << cell;
        EXPECT_NEAR(seen.maxX(), r.maxX(), 1 / kScale) << cell;
        EXPECT_NEAR(seen.maxY(), r.maxY(), 1 / kScale) << cell;
    }
}

}  // namespace
