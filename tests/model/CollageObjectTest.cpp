/*
 * Checks how a collage cell is set up from a clip or a photo, and that its length follows the
 * range it plays. No readable media is needed: the clip's path leads nowhere and the photo is a
 * filled picture.
 */
#include <gtest/gtest.h>

#include "model/CollageObject.h"

namespace velta {
namespace {

TEST(CollageObjectTest, AClipThatCannotBeReadIsAnEmptyClipAtFullVolume) {
    auto cell = CollageObject::videoWithURL("/nonexistent/clip.mov");
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isVideo());
    EXPECT_EQ(cell->videoVolume, 1.0);
    EXPECT_EQ(cell->videoLength, 0);
    EXPECT_FALSE(cell->videoTime.seconds() > 0);
    EXPECT_EQ(cell->originalURL, cell->mainURL);
}

TEST(CollageObjectTest, SetRangeKeepsTheLengthWithTheRange) {
    CollageObject cell;
    // At 30 units a second this runs from 1 s to 4 s, so 3 s play. The reversed range, 3 s to 1 s,
    // gives 0 and not -2.
    cell.setRange(media::Time(30, 30), media::Time(120, 30));
    EXPECT_DOUBLE_EQ(cell.videoTime.seconds(), 3.0);
    EXPECT_DOUBLE_EQ(cell.videoLength, 3.0);
    cell.setRange(media::Time(90, 30), media::Time(30, 30));  // reversed: nothing plays
    EXPECT_EQ(cell.videoLength, 0);
}

TEST(CollageObjectTest, APhotoCellKeepsAnUprightBase) {
    auto picture = graphics::Image::filled(4, 2, graphics::Color::whiteColor());
    // The quarter turn makes the 4 x 2 picture 2 wide as seen, and the upright base must keep that
    // width.
    picture->setOrientation(graphics::Orientation::Right);
    auto cell = CollageObject::imageWithImage(picture);
    EXPECT_FALSE(cell->isVideo());
    EXPECT_EQ(cell->image, picture);
    ASSERT_TRUE(cell->originalImage);
    EXPECT_EQ(cell->originalImage->orientation(), graphics::Orientation::Up);
    EXPECT_EQ(cell->originalImage->orientedPixelWidth(), picture->orientedPixelWidth());
    EXPECT_EQ(cell->videoLength, 0);
}

}  // namespace
}  // namespace velta
