// The collage's grid mode in the real program, opened by name with two
// photos: "Layout" opens the offered layouts, and picking the second one
// (one cell above the other instead of side by side) moves the photos on
// the canvas.

#include <fstream>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

using CollageGridWalkTest = walktest::WalkFixture;

TEST_F(CollageGridWalkTest, PickingAnotherLayoutMovesThePhotosOnTheCanvas) {
    const auto red = dir_ / "red.png", blue = dir_ / "blue.png";
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(60, 60, graphics::Color::rgba(1, 0, 0)), red));
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(60, 60, graphics::Color::rgba(0, 0, 1)), blue));
    const auto inputs = dir_ / "inputs.json";
    std::ofstream(inputs) << R"({"images": [")" << red.string() << R"(", ")" << blue.string()
                          << R"("], "isFreeCollage": false})";
    const auto before = dir_ / "before.png", after = dir_ / "after.png";
    auto run = walk({"--grant-photo-access", "--open", "FreeCollage/FreeCollageViewController", "--inputs", inputs.string()},
                    "wait-for FreeCollage/FreeCollageViewController\n"
                    "wait 1\n"
                    "screenshot " + before.string() + "\n"
                    "tap \"Layout\"\n"
                    "wait 1\n"
                    "tap \"Layout 2\"\n"
                    "wait 1\n"
                    "screenshot " + after.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto first = decode(before), second = decode(after);
    ASSERT_TRUE(first && second);
    // The square canvas spans the screen's width around the middle of the
    // area between the title bar and the tool strip.
    struct Probe {
        const char* where;
        double x, y;
        graphics::Color was, is;
    };
    const auto redColour = graphics::Color::rgba(1, 0, 0), blueColour = graphics::Color::rgba(0, 0, 1);
    const Probe probes[] = {{"upper right", 292, 300, blueColour, redColour}, {"lower left", 97, 490, redColour, blueColour}};
    for (const auto& p : probes) {
        SCOPED_TRACE(p.where);
        EXPECT_LE(distance(shotColor(first, p.x, p.y), p.was), 30);
        EXPECT_LE(distance(shotColor(second, p.x, p.y), p.is), 30);
    }
}

}  // namespace
