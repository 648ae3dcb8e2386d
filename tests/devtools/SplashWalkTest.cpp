// The splash screens driven through the real app by velta-walk: the photo
// editor (on its generated sample picture) opens "Color Pop", "Eraser" and
// "Mosaic" from its tool strip; a finger stroke across the canvas changes
// what shows along it (colour out of the grey, the checkerboard through the
// picture, the mosaic); undo takes a stroke back; Save hands the picture to
// the editor each time.

#include <cmath>

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageOps.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/PictureDifference.h"

namespace walktest {
namespace {

using testsupport::meanDifference;

// On the default screen (390 x 844 points at scale 3) the canvas lies
// between the title bar and the bottom panel; the stroke runs along y = 375.
const foundation::Rect kAlongStroke{120, 372, 150, 6};
const foundation::Rect kAwayFromStroke{120, 300, 150, 6};
const char* const kStroke = "drag 60 375 330 375\nwait 1\n";
const char* const kShowTools = "drag 250 755 150 755\nwait 2\n";

class SplashWalkTest : public WalkFixture {
protected:
    graphics::ImagePtr area(const fs::path& shot, const foundation::Rect& rect) {
        auto picture = graphics::ImageCodec::decodeFile(shot);
        EXPECT_TRUE(picture) << shot << ": " << picture.error;
        if (!picture) return nullptr;
        picture.image->setScale(kScale);
        return graphics::ImageOps::crop(*picture.image, rect);
    }
    // The mean spread between the colour channels: 0 for grey.
    static double colourfulness(const graphics::Image& image) {
        double sum = 0;
        for (int y = 0; y < image.pixelHeight(); ++y)
            for (int x = 0; x < image.pixelWidth(); ++x) {
                const auto c = image.colorAt(x, y);
                sum += std::fabs(c.r - c.g) + std::fabs(c.g - c.b);
            }
        return sum / (image.pixelWidth() * image.pixelHeight()) * 255;
    }
    std::string openTool(const std::string& tool, const std::string& screen) {
        return "tap \"" + tool + "\"\nwait-for Nib/" + screen + "\nwait 2\n";
    }
    static std::string shot(const fs::path& file) { return "screenshot " + file.string() + "\n"; }
    static std::string saveToEditor() { return "tap \"Save\"\nwait-for Image/ImageEditorViewController\nwait 2\n"; }
};

TEST_F(SplashWalkTest, ColourPopEraserAndMosaicOpenFromThePhotoEditorAndHandTheirPictureBack) {
    auto popOpened = dir_ / "pop-opened.png", popStroked = dir_ / "pop-stroked.png";
    auto eraserOpened = dir_ / "eraser-opened.png", eraserStroked = dir_ / "eraser-stroked.png";
    auto mosaicOpened = dir_ / "mosaic-opened.png", mosaicStroked = dir_ / "mosaic-stroked.png",
         mosaicUndone = dir_ / "mosaic-undone.png";
    auto run = walk({"--grant-photo-access", "--open", "Image/ImageEditorViewController"},
                    "wait-for Image/ImageEditorViewController\nwait 1\n" + std::string(kShowTools) +
                        openTool("Color Pop", "ColorSplashCreatorViewController") +
                        "tap \"Let me try !\"\nwait 1\n" + shot(popOpened) + kStroke + shot(popStroked) +
                        saveToEditor() +
                        openTool("Eraser", "ImageEraserViewController") + shot(eraserOpened) + kStroke +
                        shot(eraserStroked) + saveToEditor() +
                        openTool("Mosaic", "BlurSplashCreatorViewController") + "tap \"Mosaic\"\nwait 1\n" +
                        shot(mosaicOpened) + kStroke + shot(mosaicStroked) + "tap \"Undo\"\nwait 1\n" +
                        shot(mosaicUndone) + saveToEditor());
    ASSERT_EQ(run.status, 0) << run.errors;

    auto greyBefore = area(popOpened, kAlongStroke), colourAfter = area(popStroked, kAlongStroke),
         greyAway = area(popStroked, kAwayFromStroke);
    ASSERT_TRUE(greyBefore && colourAfter && greyAway);
    EXPECT_LT(colourfulness(*greyBefore), 1) << "the colour splash opens grey";
    EXPECT_GT(colourfulness(*colourAfter), 10) << "the stroke let the colour through";
    EXPECT_LT(colourfulness(*greyAway), 1) << "away from the stroke it stays grey";

    auto pictureBefore = area(eraserOpened, kAlongStroke), erased = area(eraserStroked, kAlongStroke);
    ASSERT_TRUE(pictureBefore && erased);
    EXPECT_GT(meanDifference(*pictureBefore, *erased), 10) << "the eraser showed what lies behind";
    EXPECT_LT(colourfulness(*erased), 1) << "the checkerboard behind is grey and white";

    auto before = area(mosaicOpened, kAlongStroke), stroked = area(mosaicStroked, kAlongStroke),
         undone = area(mosaicUndone, kAlongStroke);
    ASSERT_TRUE(before && stroked && undone);
    EXPECT_GT(meanDifference(*before, *stroked), 2) << "the mosaic stroke shows";
    EXPECT_LT(meanDifference(*before, *undone), 0.5) << "undo took it back";
}

}  // namespace
}  // namespace walktest
