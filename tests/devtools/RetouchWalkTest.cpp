// The retouch screen driven through the real app by velta-walk: the photo
// editor (on its generated sample picture) opens it from its last tool,
// the smoothing slider changes the canvas, and Save hands the picture back
// to the editor. The sample has no face, so "Eye" stays dimmed and a tap
// on it opens no panel.

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageOps.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/PictureDifference.h"

namespace walktest {
namespace {

using testsupport::meanDifference;

// On the default screen (390 x 844 points at scale 3) the retouch canvas
// lies between the title bar and the tool strip; this is its middle.
const foundation::Rect kRetouchCanvasMiddle{120, 320, 150, 150};

class RetouchWalkTest : public WalkFixture {
protected:
    graphics::ImagePtr canvasOf(const fs::path& shot) {
        auto picture = graphics::ImageCodec::decodeFile(shot);
        EXPECT_TRUE(picture) << shot << ": " << picture.error;
        if (!picture) return nullptr;
        picture.image->setScale(kScale);
        return graphics::ImageOps::crop(*picture.image, kRetouchCanvasMiddle);
    }
};

TEST_F(RetouchWalkTest, SmoothingChangesTheCanvasAndSaveReturnsToTheEditor) {
    auto opened = dir_ / "opened.png", eye = dir_ / "eye.png", smoothed = dir_ / "smoothed.png";
    // The editor's tool strip runs along y = 755; Retouch is its last tool.
    // The smoothing panel's slider runs along y = 688 from x = 38 (0).
    auto run = walk({"--grant-photo-access", "--open", "Image/ImageEditorViewController"},
                    "wait-for Image/ImageEditorViewController\nwait 1\n"
                    "drag 370 755 20 755\nwait 2\ndrag 370 755 20 755\nwait 2\n"
                    "drag 370 755 20 755\nwait 2\ndrag 370 755 20 755\nwait 2\n"
                    "tap \"Retouch\"\n"
                    "wait-for Image/BeautyViewController\nwait 3\n"
                    "screenshot " + opened.string() + "\n"
                    "tap \"Eye\"\nwait 1\n"
                    "screenshot " + eye.string() + "\n"
                    "expect \"Save\"\n"
                    "tap \"Smooth\"\nwait 1\n"
                    "drag 38 688 290 688\nwait 1\n"
                    "screenshot " + smoothed.string() + "\n"
                    "tap \"Done\"\nwait 1\ntap \"Save\"\n"
                    "wait-for Image/ImageEditorViewController\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto before = canvasOf(opened), afterEye = canvasOf(eye), after = canvasOf(smoothed);
    ASSERT_TRUE(before && afterEye && after);
    EXPECT_LT(meanDifference(*before, *afterEye), 0.5) << "the dimmed Eye tool changed the canvas";
    EXPECT_GT(meanDifference(*before, *after), 1) << "smoothing left the canvas as it was";
}

}  // namespace
}  // namespace walktest
