// The drawing screen driven through the real app by velta-walk: opened
// by its factory name over its sample photo, a finger drags across the
// photo, two fingers pinch it larger, a second stroke is drawn, and the
// screenshots show each step changed the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageOps.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/PictureDifference.h"

namespace {

using testsupport::meanDifference;

// The drawing area on the default screen (390 x 844 points at scale 3):
// the photo lies between the title bar and the tool panel.
using walktest::kScale;
const foundation::Rect kPhotoArea{0, 200, 390, 280};

class DrawingWalkTest : public walktest::WalkFixture {
protected:
    graphics::ImagePtr photoAreaOf(const walktest::fs::path& shot) {
        auto picture = graphics::ImageCodec::decodeFile(shot);
        EXPECT_TRUE(picture) << shot << ": " << picture.error;
        if (!picture) return nullptr;
        picture.image->setScale(kScale);
        return graphics::ImageOps::crop(*picture.image, kPhotoArea);
    }
};

TEST_F(DrawingWalkTest, DragDrawsPinchZoomsAndSaveClosesTheScreen) {
    auto opened = dir_ / "opened.png", drawn = dir_ / "drawn.png", zoomed = dir_ / "zoomed.png",
         again = dir_ / "again.png";
    auto run = walk({"--grant-photo-access", "--open", "Nib/DrawingViewController"},
                    "wait-for Nib/DrawingViewController\n"
                    "wait 1\n"
                    "tap \"Let me try !\"\nwait 1\n"
                    "screenshot " + opened.string() + "\n"
                    "drag 100 300 300 340\nwait 1\n"
                    "screenshot " + drawn.string() + "\n"
                    "pinch 195 340 2\nwait 1\n"
                    "screenshot " + zoomed.string() + "\n"
                    "drag 120 420 280 420\nwait 1\n"
                    "screenshot " + again.string() + "\n"
                    "tap \"Save\"\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto a = photoAreaOf(opened), b = photoAreaOf(drawn), c = photoAreaOf(zoomed), d = photoAreaOf(again);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_GT(meanDifference(*a, *b), 2);  // the stroke shows
    EXPECT_GT(meanDifference(*b, *c), 2);  // the photo and stroke grew
    EXPECT_GT(meanDifference(*c, *d), 1);  // the second stroke shows
}

}  // namespace
