// The photo editor driven through the real app by velta-walk: opened by
// name (it then edits a generated sample picture), a COLOR filter item
// chosen and its intensity slider dragged down, then the tool strip swiped
// along to Adjust and the brightness slider dragged up; each step changes
// what the canvas shows. Save then opens the share screen and writes the
// draft.

#include <cmath>

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageOps.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/PictureDifference.h"

namespace walktest {
namespace {

using testsupport::meanDifference;

// On the default screen (390 x 844 points at scale 3) the square canvas
// lies between the title bar and the tool strip; this is its middle.
const foundation::Rect kCanvasMiddle{120, 320, 150, 150};

class PhotoEditorWalkTest : public WalkFixture {
protected:
    graphics::ImagePtr canvasOf(const fs::path& shot) {
        auto picture = graphics::ImageCodec::decodeFile(shot);
        EXPECT_TRUE(picture) << shot << ": " << picture.error;
        if (!picture) return nullptr;
        picture.image->setScale(kScale);
        return graphics::ImageOps::crop(*picture.image, kCanvasMiddle);
    }
};

TEST_F(PhotoEditorWalkTest, AFilterItsIntensityAndBrightnessChangeTheCanvas) {
    auto opened = dir_ / "opened.png", filtered = dir_ / "filtered.png", weaker = dir_ / "weaker.png",
         adjusted = dir_ / "adjusted.png";
    // The intensity panel's slider runs along y = 694 with its thumb at
    // three quarters (x = 270); the tool strip along y = 755; the Adjust
    // panel's slider along y = 674 with its thumb in the middle (brightness 0).
    auto run = walk({"--grant-photo-access", "--open", "Image/ImageEditorViewController"},
                    "wait-for Image/ImageEditorViewController\nwait 1\n"
                    "screenshot " + opened.string() + "\n"
                    "tap \"Filter\"\nwait 1\ntap \"C3\"\nwait 1\n"
                    "screenshot " + filtered.string() + "\n"
                    "tap \"Intensity\"\nwait 1\n"
                    "drag 270 694 40 694\nwait 1\n"
                    "screenshot " + weaker.string() + "\n"
                    "tap \"Done Intensity\"\nwait 1\ntap \"Done\"\nwait 1\n"
                    "drag 370 755 20 755\nwait 2\ndrag 370 755 20 755\nwait 2\ndrag 370 755 20 755\nwait 2\n"
                    "tap \"Adjust\"\nwait 1\n"
                    "drag 195 674 350 674\nwait 1\n"
                    "screenshot " + adjusted.string() + "\n"
                    "tap \"Done\"\nwait 1\ntap \"Save\"\n"
                    "wait-for Comman/ShareViewController\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto before = canvasOf(opened), afterFilter = canvasOf(filtered), afterIntensity = canvasOf(weaker),
         afterBrightness = canvasOf(adjusted);
    ASSERT_TRUE(before && afterFilter && afterIntensity && afterBrightness);
    EXPECT_GT(meanDifference(*before, *afterFilter), 2) << "the filter left the canvas as it was";
    EXPECT_GT(meanDifference(*afterFilter, *afterIntensity), 2) << "the intensity slider left the canvas as it was";
    EXPECT_GT(meanDifference(*afterIntensity, *afterBrightness), 5) << "the brightness slider left the canvas as it was";
    // Save went on to the share screen and wrote the draft beneath it.
    int drafts = 0;
    std::error_code ec;
    for (fs::directory_iterator it(lastContainer() / "Documents" / "DRAFT", ec), end; !ec && it != end; it.increment(ec))
        drafts += fs::is_regular_file(it->path() / "DraftThumb.png") && fs::is_regular_file(it->path() / "subImage.jpg");
    EXPECT_EQ(drafts, 1);
}

// The help button slides up the instruction sheet: its title, text and
// button, with the sheet's picture drawn (the card's blue covers a good
// part of the screen); "Got it" closes it. The walk checks its layout.
TEST_F(PhotoEditorWalkTest, HelpShowsTheInstructionSheetOnTheToolStrip) {
    auto shot = dir_ / "help.png";
    auto run = walk({"--grant-photo-access", "--open", "Image/ImageEditorViewController"},
                    "wait-for Image/ImageEditorViewController\nwait 1\n"
                    "tap \"Help\"\nwait 1\n"
                    "expect \"Editing your photo\" \"Got it\"\n"
                    "check-layout\n"
                    "screenshot " + shot.string() + "\n"
                    "tap \"Got it\"\nwait 1\n"
                    "expect-absent \"Editing your photo\"\n"
                    "wait-for Image/ImageEditorViewController\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto picture = graphics::ImageCodec::decodeFile(shot);
    ASSERT_TRUE(picture) << picture.error;
    const auto& image = *picture.image;
    const graphics::Color card = graphics::Color::rgba(0x2f / 255.0, 0x80 / 255.0, 0xed / 255.0);
    long blue = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const auto c = image.colorAt(x, y);
            blue += std::fabs(c.r - card.r) + std::fabs(c.g - card.g) + std::fabs(c.b - card.b) < 0.06;
        }
    // The sheet's picture is at least 200 x 100 points of a 390 x 844 screen.
    EXPECT_GT(double(blue) / (image.pixelWidth() * image.pixelHeight()), 0.04) << "the sheet's picture is missing";
}

}  // namespace
}  // namespace walktest
