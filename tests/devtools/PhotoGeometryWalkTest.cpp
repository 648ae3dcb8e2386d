// The photo editor's geometry in the real program, driven by velta-walk:
// a picked photo cropped to 4:5 on the crop screen and turned right in the
// Rotate panel, then saved through the share screen (the album file holds
// the cropped, turned photo); and the "Size" and "Frame" panels reached by
// their labels, "Story" and "F3" reshaping the canvas and framing the photo.
//
// The tool strip runs along y = 755 on the default 390 x 844 screen; a
// swipe of 200 points along it (it glides on) brings Size, Crop and
// Rotate into view, a further one of 80 points Frame.

#include <algorithm>
#include <cmath>

#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/TestColors.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::kYellow;
using walktest::kScale;
const std::string kStripSwipe = "drag 300 755 100 755\nwait 1\n";
const std::string kShortStripSwipe = "drag 200 755 120 755\nwait 1\n";

class PhotoGeometryWalkTest : public walktest::WalkFixture {
protected:
    // Four flat quarters: red top left, green top right, blue bottom left,
    // yellow bottom right.
    fs::path writeQuartersPhoto() {
        fs::create_directories(pictures());
        auto photo = graphics::Image::create(1000, 1000);
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1000; ++x)
                photo->row(y)[x] = (y < 500 ? (x < 500 ? kRed : kGreen) : (x < 500 ? kBlue : kYellow)).premultipliedPixel();
        auto path = pictures() / "quarters.png";
        EXPECT_TRUE(graphics::ImageCodec::writePNG(*photo, path));
        return path;
    }
    // The box of the canvas in a screenshot (points): what is not the
    // screen's dark background between the title bar and the tool strip.
    static foundation::Rect canvasBox(const graphics::Image& shot) {
        int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
        for (int y = int(100 * kScale); y < int(690 * kScale); y += 1) {
            for (int x = 0; x < shot.pixelWidth(); x += 1) {
                Color c = shot.colorAt(x, y);
                if (c.r + c.g + c.b < 0.4) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
        if (x1 < 0) return {};
        return {x0 / kScale, y0 / kScale, (x1 - x0 + 1) / kScale, (y1 - y0 + 1) / kScale};
    }
};

TEST_F(PhotoGeometryWalkTest, CropToFourFiveAndRotateRightThenSaveGivesTheCroppedTurnedPhoto) {
    const auto photo = writeQuartersPhoto();
    turnAutoSaveOff();
    auto run = walk({}, walktest::editorOn(photo) + kStripSwipe +
                            "tap \"Crop\"\nwait 2\n"
                            "tap \"4:5\"\nwait 1\n"
                            "tap \"Done\"\nwait 2\n"
                            "wait-for Image/ImageEditorViewController\n"
                            "tap \"Rotate\"\nwait 1\n"
                            "tap \"Rotate\"\nwait 1\n"
                            "tap \"Done\"\nwait 1\n"
                            "tap \"Save\"\n"
                            "wait-for Comman/ShareViewController\nwait 2\n"
                            "tap \"Save\"\nwait 3\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u);
    auto saved = decode(files[0]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelWidth(), saved->pixelHeight()) << "the canvas is square";
    // The 4:5 cut turned right is 5:4: it spans the square's width and 80 %
    // of its height, with white bars above and below.
    EXPECT_LE(distance(at(*saved, 0.5, 0.04), Color::whiteColor()), 6) << "a white bar above the photo";
    EXPECT_LE(distance(at(*saved, 0.5, 0.96), Color::whiteColor()), 6) << "a white bar below the photo";
    EXPECT_GT(distance(at(*saved, 0.02, 0.5), Color::whiteColor()), 60) << "the photo reaches the sides";
    EXPECT_GT(distance(at(*saved, 0.5, 0.13), Color::whiteColor()), 60) << "the photo starts a tenth down";
    // Turned clockwise: the left column (red over blue) is now the top row.
    struct Spot {
        double fx, fy;
        Color expected;
        const char* what;
    } spots[] = {
        {0.25, 0.3, kBlue, "top left"},
        {0.75, 0.3, kRed, "top right"},
        {0.25, 0.7, kYellow, "bottom left"},
        {0.75, 0.7, kGreen, "bottom right"},
    };
    for (const auto& s : spots) EXPECT_LE(distance(at(*saved, s.fx, s.fy), s.expected), 12) << s.what;
}

TEST_F(PhotoGeometryWalkTest, StoryAndAFrameAreReachedByTheirLabels) {
    auto opened = dir_ / "opened.png", story = dir_ / "story.png", framed = dir_ / "framed.png";
    auto run = walk({"--grant-photo-access", "--open", "Image/ImageEditorViewController"},
                    "wait-for Image/ImageEditorViewController\nwait 5\n"  // the first-time hint has gone
                    "screenshot " + opened.string() + "\n" + kStripSwipe +
                    "tap \"Size\"\nwait 1\n"
                    "tap \"Story\"\nwait 1\n"
                    "tap \"Done\"\nwait 1\n"
                    "screenshot " + story.string() + "\n" + kShortStripSwipe +
                    "tap \"Frame\"\nwait 1\n"
                    "tap \"F3\"\nwait 1\n"
                    "tap \"Done\"\nwait 1\n"
                    "screenshot " + framed.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto before = decode(opened), tall = decode(story), withFrame = decode(framed);
    ASSERT_TRUE(before && tall && withFrame);
    auto square = canvasBox(*before), storyBox = canvasBox(*tall);
    ASSERT_GT(square.height(), 0);
    ASSERT_GT(storyBox.height(), 0);
    EXPECT_NEAR(square.width() / square.height(), 1, 0.02);
    EXPECT_NEAR(storyBox.width() / storyBox.height(), 0.5625, 0.02);
    // The frame changes what the canvas shows along the photo's edge.
    int changed = 0, total = 0;
    for (double fy = 0.3; fy < 0.7; fy += 0.02) {
        for (double x : {storyBox.minX() + 3, storyBox.maxX() - 3}) {
            ++total;
            changed += distance(tall->colorAt(int(x * kScale), int((storyBox.minY() + fy * storyBox.height()) * kScale)),
                                withFrame->colorAt(int(x * kScale), int((storyBox.minY() + fy * storyBox.height()) * kScale))) > 20;
        }
    }
    EXPECT_GT(changed, total / 2) << "the frame did not show at the photo's sides";
}

}  // namespace
