/*
 * Checks the crop box arithmetic without a screen. Each test builds a CropBox from a picture size,
 * applies ratios, drags, turns or resets to it and compares the resulting rectangle with one
 * worked out by hand. Rectangles are in pixels of the picture as it is turned at that moment, so
 * after a quarter turn a 1200 x 800 picture is addressed as 800 x 1200. The order of calls
 * matters: the locked shape is the one the box has when the lock goes on, so the rectangle is set
 * first.
 */
#include "platform/ui/CropBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/ui/CropAspectPresets.h"
#include "tests/platform/ui/ExpectRect.h"

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using ui::CropAspectPresets;
using ui::CropBox;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

using controltest::expectRect;

}  // namespace

// Each preset gives the largest box of its width : height inside the
// picture, centred; 1 and every index outside 0 ... 20 give the picture's
// own proportions, 20 the custom ratio (or the picture's without one).
TEST(CropBox, PresetsShapeTheLargestCentredBox) {
    // The pictures are 3:2 and 2:3, so the same 4:5 is limited by the height in the first and by
    // the width in the second.
    const Size wide{1200, 800}, tall{600, 900};
    struct Case { const char* name; Size picture; int preset; Size custom; Rect want; };
    // The side that runs out first sets the scale and the rest is split evenly: 4:5 on the wide
    // picture takes all 800 of the height, 800 x 4 / 5 = 640 of the width, and leaves (1200 - 640)
    // / 2 = 280 on the left. Ratios are not flipped to suit the picture, so 5:3 stays wide on the
    // tall one.
    for (const Case& c : std::vector<Case>{
             {"square on wide", wide, 0, {}, {200, 0, 800, 800}},
             {"original on wide", wide, 1, {}, {0, 0, 1200, 800}},
             {"4:5 on wide is tall", wide, 2, {}, {280, 0, 640, 800}},
             {"16:9 on wide", wide, 6, {}, {0, 62.5, 1200, 675}},
             {"5:3 on wide", wide, 15, {}, {0, 40, 1200, 720}},
             {"21:9 on wide", wide, 19, {}, {0, 142.857142857, 1200, 514.285714286}},
             {"4:5 on tall is tall", tall, 2, {}, {0, 75, 600, 750}},
             {"5:3 on tall is wide", tall, 15, {}, {0, 270, 600, 360}},
             {"9:16 on tall", tall, 11, {}, {46.875, 0, 506.25, 900}},
             {"custom 3:1", wide, 20, {3, 1}, {0, 200, 1200, 400}},
             {"custom unset", wide, 20, {}, {0, 0, 1200, 800}},
             {"above 20 is original", wide, 21, {}, {0, 0, 1200, 800}},
             {"negative is original", wide, -3, {}, {0, 0, 1200, 800}},
         }) {
        SCOPED_TRACE(c.name);
        CropBox box(c.picture);
        box.setAspectRatio({1, 1});  // start from another shape: presets apply whatever the box
        box.setAspectRatio(CropAspectPresets::ratio(c.preset, c.custom));
        // The tolerance covers the 21:9 row, whose 1200 x 9 / 21 has no finite decimal form.
        expectRect(box.rect(), c.want, 1e-6);
    }
    EXPECT_EQ(CropAspectPresets::normalized(25), CropAspectPresets::original);
    EXPECT_EQ(CropAspectPresets::name(0), "Square");
    EXPECT_EQ(CropAspectPresets::name(17), "16:10");
    EXPECT_EQ(CropAspectPresets::name(99), "Original");
}

// Resizing by corners and edges, locked and free, from a 400 x 400 box at
// (200, 100) in a 1200 x 800 picture.
TEST(CropBox, DraggingCornersAndEdgesFollowsTheLock) {
    // The edges are bits that combine, two neighbouring ones making a corner; the delta is the
    // travel in picture pixels.
    struct Case { const char* name; bool locked; unsigned edges; Point delta; Rect want; };
    const unsigned L = CropBox::Left, T = CropBox::Top, R = CropBox::Right, B = CropBox::Bottom;
    // Locked corner: of -100 and -300 the larger change wins, so both sides become 400 - 300 =
    // 100. Locked bottom edge: the top stays at 100, which leaves 700 of the 800 pixels of height,
    // and the width follows to 700 about the centre x = 400, from 50 to 750. The free top edge
    // stops at 499 because a side is at least 1 pixel long unless a larger minimum is set.
    for (const Case& c : std::vector<Case>{
             {"free corner", false, R | B, {-100, -300}, {200, 100, 300, 100}},
             {"free edge", false, L, {-50, 0}, {150, 100, 450, 400}},
             {"free edge stops at the picture", false, L, {-500, 0}, {0, 100, 600, 400}},
             {"free edge stops short of the other edge", false, T, {0, 1000}, {200, 499, 400, 1}},
             {"locked corner follows the larger change", true, R | B, {-100, -300}, {200, 100, 100, 100}},
             {"locked corner keeps the far corner", true, L | T, {-100, -20}, {100, 0, 500, 500}},
             {"locked edge grows about the centre", true, R, {100, 0}, {200, 50, 500, 500}},
             {"locked corner stops at the picture, shape kept", true, R | B, {1000, 0}, {200, 100, 700, 700}},
             {"locked edge grows about the centre up to the picture", true, B, {0, 300}, {50, 100, 700, 700}},
             {"move stays inside", false, CropBox::Move, {5000, -5000}, {800, 0, 400, 400}},
             {"move when locked", true, CropBox::Move, {-50, 30}, {150, 130, 400, 400}},
         }) {
        SCOPED_TRACE(c.name);
        CropBox box({1200, 800});
        box.setRect({200, 100, 400, 400});
        box.setLocked(c.locked);
        box.drag(c.edges, c.delta);
        expectRect(box.rect(), c.want);
    }
}

TEST(CropBox, LockingAFreeBoxKeepsItsShapeAndTheMinimumHolds) {
    CropBox box({1200, 800});
    box.setRect({0, 0, 300, 400});
    box.setLocked(true);
    // The width becomes 450 and the height 600; grown about the centre y = 200 the top would be at
    // -100, so the box is shifted down to 0 instead of being cut.
    box.drag(CropBox::Right, {150, 0});
    expectRect(box.rect(), {0, 0, 450, 600});  // 3 : 4 kept, moved inside at the top

    box.setMinimumSide(50);
    box.setLocked(false);
    // The dragged corner stops 50 pixels short of the opposite one, which stays at (450, 600).
    box.drag(CropBox::Left | CropBox::Top, {1000, 1000});
    expectRect(box.rect(), {400, 550, 50, 50});
    box.setLocked(true);
    // The box is already at the minimum, so a locked drag inwards changes neither side.
    box.drag(CropBox::Bottom, {0, -200});
    expectRect(box.rect(), {400, 550, 50, 50});
}

// A quarter turn turns the box with the picture: width and height swap,
// and so does a locked shape; four turns come back to the start.
TEST(CropBox, TurningSwapsWidthAndHeight) {
    CropBox box({1200, 800});
    box.setRect({100, 50, 300, 200});
    // Clockwise, the old bottom edge becomes the left one: x = 800 - (50 + 200) = 550, and the old
    // x = 100 becomes y.
    box.rotate(true);
    EXPECT_EQ(box.angle(), 90);
    EXPECT_EQ(box.turnedSize(), (Size{800, 1200}));
    expectRect(box.rect(), {550, 100, 200, 300});
    box.rotate(false);
    EXPECT_EQ(box.angle(), 0);
    expectRect(box.rect(), {100, 50, 300, 200});
    // Counterclockwise, the old y = 50 becomes x, and y = 1200 - (100 + 300) = 800. The angle
    // wraps from 0 to 270 and does not go negative.
    box.rotate(false);
    EXPECT_EQ(box.angle(), 270);
    expectRect(box.rect(), {50, 800, 200, 300});
    for (int i = 0; i < 3; ++i) box.rotate(true);
    EXPECT_EQ(box.angle(), 180);
    box.rotate(true);
    EXPECT_EQ(box.angle(), 270);

    CropBox locked({1200, 800});
    locked.setAspectRatio(CropAspectPresets::ratio(10));  // 3:2, the whole picture
    locked.setLocked(true);
    locked.rotate(true);
    expectRect(locked.rect(), {0, 0, 800, 1200});
    // The lock now holds 2:3, so a height of 600 brings the width to 400. A lock left at 3:2 would
    // give 900 here before any limit.
    locked.drag(CropBox::Bottom, {0, -600});
    EXPECT_NEAR(locked.rect().size.width / locked.rect().size.height, 2.0 / 3.0, 1e-9);
    // Presets after a turn fit the turned picture.
    locked.setAspectRatio(CropAspectPresets::ratio(1));
    expectRect(locked.rect(), {0, 0, 800, 1200});
}

TEST(CropBox, ResetTurnsUprightAndFitsTheWholePictureOrKeepsTheShape) {
    struct Case { const char* name; bool keep; Rect turnedBox; Rect want; };
    for (const Case& c : std::vector<Case>{
             {"whole picture", false, {0, 0, 800, 400}, {0, 0, 1200, 800}},
             {"keeping a square", true, {100, 100, 300, 300}, {200, 0, 800, 800}},
             {"keeping 2:1 seen turned: 1:2 upright", true, {0, 0, 800, 400}, {400, 0, 400, 800}},
         }) {
        SCOPED_TRACE(c.name);
        CropBox box({1200, 800});
        // The turn comes before setRect because turnedBox is given in the turned, 800 x 1200
        // picture.
        box.rotate(true);
        box.setRect(c.turnedBox);
        box.reset(c.keep);
        EXPECT_EQ(box.angle(), 0);
        expectRect(box.rect(), c.want);
    }
}

// The box reported in whole pixels: edges rounded to the nearest pixel,
// never empty, never outside; unusable numbers are ignored; a picture with
// no pixels gives an empty box and survives every operation.
TEST(CropBox, PixelRectAndUnusableInput) {
    CropBox box({1200, 800});
    // Edges are rounded, not sizes: the right edge 110.6 becomes 111 and the left one 10, so the
    // width is 101, although 100.2 by itself would round to 100.
    box.setRect({10.4, 20.6, 100.2, 50.5});
    expectRect(box.pixelRect(), {10, 21, 101, 50});
    box.setRect({5.2, 5.2, 0.3, 0.3});
    expectRect(box.pixelRect(), {5, 5, 1, 1});
    // Both near edges would round to 1200 and 800, where no pixel is left, so the answer falls
    // back to the last pixel of the picture.
    box.setRect({1199.8, 799.8, 5, 5});
    expectRect(box.pixelRect(), {1199, 799, 1, 1});

    // This is the last usable box; each call below must leave it wholly unchanged, even where only
    // one number in it is bad.
    box.setRect({100, 100, 200, 200});
    box.setRect({NAN, 0, 10, 10});
    box.setRect({0, 0, inf, 10});
    box.drag(CropBox::Right, {NAN, 0});
    box.drag(CropBox::Move, {inf, 0});
    for (Size bad : {Size{-1, 2}, Size{inf, 1}, Size{0, 3}, Size{NAN, 1}}) box.setAspectRatio(bad);
    box.setMinimumSide(NAN);
    box.setMinimumSide(-5);
    expectRect(box.rect(), {100, 100, 200, 200});

    // With both sides zero, any ratio or scale taken from the picture would divide by zero.
    CropBox none(Size{0, 0});
    none.setAspectRatio({1, 1});
    none.drag(CropBox::Right | CropBox::Bottom, {10, 10});
    none.rotate(true);
    none.reset(true);
    EXPECT_TRUE(none.pixelRect().isEmpty());
    EXPECT_TRUE(CropBox(Size{NAN, 5}).pixelRect().isEmpty());
}
