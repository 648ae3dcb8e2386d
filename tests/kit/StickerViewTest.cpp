/*
 * Checks a StickerView on its own and on the 300 x 300 canvas of CanvasTest: layout, snapping,
 * gestures, flipping, duplication and loading from a path. Most gestures are played by the
 * TestDriver on its virtual clock, and the tests then read the sticker's geometry and the messages
 * its delegate recorded. place() covers stickers without an eraser; a test that needs the erase
 * handle or no delegate builds the sticker itself. The handles start hidden, so a test shows them
 * before tapping one.
 */
#include "kit/StickerView.h"

#include <cmath>
#include <fstream>

#include "platform/graphics/ImageCodec.h"
#include "tests/kit/StickerTestSupport.h"

namespace velta::kittest {
namespace {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;

class StickerViewTest : public CanvasTest {};

TEST_F(StickerViewTest, AFreshStickerHasItsFrameHandlesAndLimitsHidden) {
    struct Case {
        bool eraser;
    };
    for (Case c : {Case{false}, Case{true}}) {
        auto sticker = StickerView::initWithStickerImage(quadrantPicture(), true, {10, 20, 200, 100}, c.eraser);
        EXPECT_EQ(sticker->minimumStickerSize(), 40);
        EXPECT_TRUE(sticker->shouldShowFlipControl());
        EXPECT_EQ(sticker->shouldShowErase(), c.eraser);
        // The picture is inset by 12.5, half a 25-point handle, on each side: 200 - 25 = 175 and
        // 100 - 25 = 75. That puts the centres of the corner handles on the picture's corners.
        EXPECT_EQ(sticker->stickerImageView->frame(), (Rect{12.5, 12.5, 175, 75}));
        EXPECT_EQ(sticker->backgroundView->frame(), (Rect{12.5, 12.5, 175, 75}));
        EXPECT_TRUE(sticker->backgroundView->isHidden());
        struct Handle {
            ui::ButtonPtr button;
            Rect frame;
        };
        // The flip handles sit at the middle of an edge: (100 - 25) / 2 = 37.5 down the right side
        // and (200 - 25) / 2 = 87.5 along the bottom.
        const Handle handles[] = {
            {sticker->btnTopLeft, {0, 0, 25, 25}},         {sticker->btnTopRight, {175, 0, 25, 25}},
            {sticker->btnBottomRight, {175, 75, 25, 25}},  {sticker->btnFlipH, {175, 37.5, 25, 25}},
            {sticker->btnFlipV, {87.5, 75, 25, 25}},
        };
        for (const auto& h : handles) {
            ASSERT_TRUE(h.button);
            EXPECT_EQ(h.button->frame(), h.frame);
            EXPECT_TRUE(h.button->isHidden());
            EXPECT_TRUE(h.button->currentImage()) << h.frame.origin.x << "," << h.frame.origin.y;
            EXPECT_EQ(h.button->cornerRadius(), 12.5);
        }
        // The flip pictures are drawn in the button's tint; the others keep their colours.
        EXPECT_TRUE(sticker->btnFlipH->currentImage()->isTemplate());
        EXPECT_FALSE(sticker->btnTopLeft->currentImage()->isTemplate());
        // The erase button exists only when the sticker is made with an eraser, so the checks on
        // it below are guarded against null.
        EXPECT_EQ(static_cast<bool>(sticker->btnErase), c.eraser);

        sticker->showStickerOption();
        EXPECT_FALSE(sticker->backgroundView->isHidden());
        EXPECT_FALSE(sticker->btnFlipV->isHidden());
        if (c.eraser) {
            EXPECT_FALSE(sticker->btnErase->isHidden());
        }
        // The handles keep to their corners and edges as the sticker grows.
        sticker->setBounds({0, 0, 300, 200});
        EXPECT_EQ(sticker->btnBottomRight->frame(), (Rect{275, 175, 25, 25}));
        EXPECT_EQ(sticker->btnFlipH->frame(), (Rect{275, 87.5, 25, 25}));
        EXPECT_EQ(sticker->stickerImageView->frame(), (Rect{12.5, 12.5, 275, 175}));
        sticker->hideStickerOption();
        EXPECT_TRUE(sticker->btnTopRight->isHidden());
        if (c.eraser) {
            EXPECT_TRUE(sticker->btnErase->isHidden());
        }
    }
}

TEST_F(StickerViewTest, ShowingAndHidingTellTheDelegateAfterwards) {
    auto sticker = place(quadrantPicture(), {20, 20, 100, 100});
    sticker->showStickerOption();
    sticker->hideStickerOption();
    // The whole list is compared, so placing the sticker must not have sent a message either.
    EXPECT_EQ(delegate_->messages, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(StickerViewTest, AngleSnapWindows) {
    const double deg = M_PI / 180;
    struct Case {
        double degrees, expected;
    };
    // An angle less than 5 degrees from a snap position moves onto it, while one exactly 5 away
    // stays: 93 becomes 90, but 85 stays 85. Full turns are kept, so -358 goes to -360 and not to
    // 0.
    const Case cases[] = {
        {4.9, 0},         {-4.9, 0},        {5, 5 * deg},       {-358, -2 * M_PI}, {-355, -355 * deg},
        {93, M_PI / 2},   {85, 85 * deg},   {-88, -M_PI / 2},   {179, M_PI},       {-183, -M_PI},
        {270, 270 * deg}, {-270, -270 * deg}, {360, 360 * deg}, {45, 45 * deg},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(StickerView::manageRotationAngle(c.degrees * deg), c.expected, 1e-12) << c.degrees;
    }
}

TEST_F(StickerViewTest, ADragSnapsToTheMiddleLinesWithinFivePoints) {
    // The canvas is 300 x 300: its middle lines are x = 150 and y = 150.
    struct Case {
        double endOffset;  // from the middle, on both axes
        bool snaps;
    };
    // The sticker's centre starts at 40, so an offset of 4 means a drag of 150 + 4 - 40 = 114 that
    // ends at 154 and snaps to 150. Here the limit itself counts: -5 ends at 145 and still snaps,
    // while 6 stays at 156.
    for (Case c : {Case{4, true}, Case{-5, true}, Case{6, false}}) {
        delegate_->messages.clear();
        auto sticker = place(quadrantPicture(), {0, 0, 80, 80});  // centre (40, 40)
        Point from = windowPoint(*canvas_, {40, 40});
        double d = 150 + c.endOffset - 40;
        driver_->drag(from, {from.x + d, from.y + d}, 0.3, 10);
        Point expected = c.snaps ? Point{150, 150} : Point{150 + c.endOffset, 150 + c.endOffset};
        EXPECT_NEAR(sticker->center().x, expected.x, 1e-9) << c.endOffset;
        EXPECT_NEAR(sticker->center().y, expected.y, 1e-9) << c.endOffset;
        ASSERT_GE(delegate_->messages.size(), 4u);
        EXPECT_EQ(delegate_->messages.front(), "start");
        EXPECT_EQ(delegate_->messages.back(), "end");
        // These are the two messages just before "end". Only the drag's last step is looked at,
        // because earlier steps were at other distances from the middle lines. The size check
        // above keeps the iterators in range.
        auto lastStep = std::vector<std::string>(delegate_->messages.end() - 3, delegate_->messages.end() - 1);
        EXPECT_EQ(lastStep, c.snaps ? (std::vector<std::string>{"alignedV", "alignedH"})
                                    : (std::vector<std::string>{"notAlignedV", "notAlignedH"}));
        // The next round starts at the same place and should find an empty canvas.
        sticker->removeFromSuperview();
    }
}

TEST_F(StickerViewTest, ATapPopsTheStickerAndShowsItsHandles) {
    auto sticker = place(quadrantPicture(), {50, 50, 100, 100});
    // A resting rotation shows whether the pop scales the sticker's own transform or replaces it
    // with a bare scale.
    sticker->setTransform(AffineTransform::rotation(0.3));
    AffineTransform rest = sticker->transform();
    driver_->tap(windowPoint(*canvas_, sticker->center()));
    EXPECT_EQ(delegate_->messages.front(), "tapped");
    EXPECT_TRUE(delegate_->heard("show"));
    EXPECT_FALSE(sticker->btnBottomRight->isHidden());
    // transform() gives the value an animation is heading for, not the one in between, so 1.2 is
    // expected right after the tap. With the 0.3 rotation, a goes from about 0.955 to 1.146.
    auto expectScale = [&](double scale, const char* when) {
        auto t = sticker->transform(), expected = rest.scaled(scale, scale);
        EXPECT_NEAR(t.a, expected.a, 1e-9) << when;
        EXPECT_NEAR(t.b, expected.b, 1e-9) << when;
    };
    // Out to 1.2 over 0.1 s, then back over 0.1 s.
    expectScale(1.2, "popping");
    driver_->advance(0.09);
    expectScale(1.2, "before 0.1 s");
    // Now 0.11 s after the tap: the way back has begun, so the target is already 1 although the
    // sticker is still moving. A further 0.1 s takes it past the end at 0.2 s.
    driver_->advance(0.02);
    expectScale(1, "coming back");
    EXPECT_TRUE(sticker->isAnimating());
    driver_->advance(0.1);
    EXPECT_FALSE(sticker->isAnimating());
    expectScale(1, "at rest");

    // A second tap during the pop must not leave the sticker bigger.
    driver_->tap(windowPoint(*canvas_, sticker->center()));
    // This tap lands while the sticker is enlarged. If the pop took that size as its resting one,
    // a would end near 1.146, not 0.955.
    driver_->tap(windowPoint(*canvas_, sticker->center()));
    driver_->advance(0.5);
    EXPECT_NEAR(sticker->transform().a, rest.a, 1e-9);
    EXPECT_NEAR(sticker->transform().b, rest.b, 1e-9);
    EXPECT_NEAR(sticker->transform().d, rest.d, 1e-9);
}

TEST_F(StickerViewTest, HandlesSendTheirMessagesAndNotATap) {
    auto sticker = StickerView::initWithStickerImage(quadrantPicture(), true, {40, 40, 150, 150}, true);
    sticker->setDelegate(delegate_);
    canvas_->addSubview(sticker);
    sticker->showStickerOption();
    driver_->settle();
    struct Case {
        ui::ButtonPtr button;
        const char* message;
    };
    for (const auto& c : {Case{sticker->btnTopLeft, "deleting"}, Case{sticker->btnTopRight, "duplicating"},
                          Case{sticker->btnErase, "erase"}}) {
        // Clears the "show" from above and the previous round's message; the exact comparison
        // below then also rules out a "tapped" beside the handle's own message.
        delegate_->messages.clear();
        driver_->tap(driver_->centerOf(c.button));
        EXPECT_EQ(delegate_->messages, std::vector<std::string>{c.message});
    }
}

TEST_F(StickerViewTest, WithoutADelegateEveryGestureStillWorks) {
    auto sticker = StickerView::initWithStickerImage(quadrantPicture(), true, {40, 40, 150, 150}, true);
    canvas_->addSubview(sticker);
    sticker->showStickerOption();
    driver_->settle();
    // The delete handle goes first, and the steps after it still need the sticker on the canvas:
    // the tap only tells the delegate, and removing the sticker is left to that delegate.
    for (const auto& button : {sticker->btnTopLeft, sticker->btnTopRight, sticker->btnErase, sticker->btnFlipH})
        driver_->tap(driver_->centerOf(button));
    Point c = windowPoint(*canvas_, sticker->center());
    driver_->drag(c, {c.x - 60, c.y}, 0.3, 6);
    // The centre starts at 40 + 150 / 2 = 115, and 115 - 60 = 55 is far from the middle line at
    // 150, so no snap interferes.
    EXPECT_NEAR(sticker->center().x, 55, 1e-9);
    EXPECT_EQ(rgbAt(*sticker->stickerImage(), 0, 0), 0x0000FFu);  // the flip handle still flips
}

TEST_F(StickerViewTest, TheCornerHandleTurnsWithSnapAndStopsShrinkingAtTheMinimum) {
    auto sticker = place(quadrantPicture(), {50, 125, 200, 50});  // centre (150, 150)
    sticker->showStickerOption();
    driver_->settle();
    Point centre = windowPoint(*canvas_, {150, 150});
    Point corner = driver_->centerOf(sticker->btnBottomRight);

    // Inwards along the diagonal almost to the centre: the width stops just over 40.
    driver_->drag(corner, {centre.x + (corner.x - centre.x) * 0.05, centre.y + (corner.y - centre.y) * 0.05}, 1, 200);
    EXPECT_GT(sticker->bounds().width(), 40);
    EXPECT_LT(sticker->bounds().width(), 42);
    // The limit applies to the width alone: the sticker keeps its 4 to 1 shape, so its height is
    // down to about 10 by then.
    EXPECT_NEAR(sticker->bounds().height(), sticker->bounds().width() / 4, 1e-9);
    EXPECT_TRUE(delegate_->heard("pinching"));
    EXPECT_EQ(delegate_->last(), "end");

    // Turned by 93 degrees (clockwise on screen) the sticker rests at exactly 90.
    sticker->setBounds({0, 0, 200, 50});
    driver_->settle();
    turnWithCorner(*driver_, *sticker, 93);
    auto t = sticker->transform();
    // A quarter turn has a = cos 90 = 0, b = sin 90 = 1 and c = -1; without the snap, b would be
    // about 0.9986.
    EXPECT_NEAR(t.a, 0, 1e-6);
    EXPECT_NEAR(t.b, 1, 1e-6);
    EXPECT_NEAR(t.c, -1, 1e-6);
    EXPECT_NEAR(sticker->bounds().width(), 200, 1e-6);
}

TEST_F(StickerViewTest, APinchMayGoBelowTheMinimum) {
    auto sticker = place(quadrantPicture(), {50, 125, 200, 50});
    // Pinching to 0.15 takes the width of 200 to about 30, below the 40 at which the corner handle
    // stops.
    driver_->pinch(windowPoint(*canvas_, {150, 150}), 0.15, 100, 0.3, 10);
    EXPECT_LT(sticker->bounds().width(), 40);
    EXPECT_NEAR(sticker->bounds().height(), sticker->bounds().width() / 4, 1e-9);
    EXPECT_NEAR(sticker->center().x, 150, 1e-9);
    EXPECT_NEAR(sticker->center().y, 150, 1e-9);
    EXPECT_EQ(delegate_->messages.front(), "start");
    EXPECT_TRUE(delegate_->heard("pinching"));
}

TEST_F(StickerViewTest, FlipHandlesTurnAndMirrorThePicture) {
    // Made as a one-colour sticker, so the picture is a template drawn in the tint set below.
    auto sticker = place(quadrantPicture(), {40, 40, 150, 150}, false);
    sticker->setStickerTinitColor(graphics::Color::rgba(1, 0, 0, 1));
    sticker->showStickerOption();
    driver_->settle();
    // Right middle: upside down (blue row on top, red still on the left).
    driver_->tap(driver_->centerOf(sticker->btnFlipH));
    EXPECT_EQ(rgbAt(*sticker->stickerImage(), 0, 0), 0x0000FFu);
    EXPECT_EQ(rgbAt(*sticker->stickerImage(), 0, 1), 0xFF0000u);
    // The flipped copy must still be a template and reach the image view, otherwise the sticker
    // would lose its tint after a flip.
    EXPECT_TRUE(sticker->stickerImage()->isTemplate());
    EXPECT_EQ(sticker->stickerImageView->image(), sticker->stickerImage());
    EXPECT_EQ(sticker->stickerImageView->tintColor(), graphics::Color::rgba(1, 0, 0, 1));
    // Twice gives the first picture back.
    driver_->tap(driver_->centerOf(sticker->btnFlipH));
    EXPECT_EQ(rgbAt(*sticker->stickerImage(), 0, 0), 0xFF0000u);
    // Bottom middle: mirrored (red on the right of the top row).
    driver_->tap(driver_->centerOf(sticker->btnFlipV));
    EXPECT_EQ(rgbAt(*sticker->stickerImage(), 3, 0), 0xFF0000u);
    EXPECT_EQ(rgbAt(*sticker->stickerImage(), 0, 1), 0x0000FFu);
    // The two upside-down flips cancelled out, so what remains changed is the mirroring.
    EXPECT_TRUE(sticker->isPictureChanged());
    EXPECT_FALSE(delegate_->heard("tapped"));
}

TEST_F(StickerViewTest, DuplicatesCopyTheListedFieldsOnly) {
    const auto red = graphics::Color::rgba(1, 0, 0, 1);
    struct Case {
        bool color;
        bool tinted;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        auto sticker = StickerView::initWithStickerImage(quadrantPicture(), c.color, {20, 30, 120, 90}, true);
        sticker->setDelegate(delegate_);
        sticker->setStickerPath("/EMOJI/Main/3.png");
        // Deliberately not the default: the copy is expected back at 40, since the minimum size is
        // not carried over.
        sticker->setMinimumStickerSize(80);
        sticker->setTransform(AffineTransform::rotation(0.4));
        sticker->setBounds({0, 0, 140, 100});
        sticker->stickerImageView->setAlpha(0.6);
        if (c.tinted) sticker->setStickerTinitColor(red);
        else sticker->stickerImageView->setTintColor(red);  // a tint a full-colour sticker never shows

        auto copy = sticker->getDuplicateSticker();
        // Compares pointers: both stickers share one image object, not equal pixels.
        EXPECT_EQ(copy->stickerImage(), sticker->stickerImage());
        EXPECT_EQ(copy->isColorSticker(), c.color);
        // The frame of a turned sticker is calculated from bounds, centre and rotation, so it gets
        // a tolerance, while the stored bounds and transform must match exactly.
        expectRectNear(copy->frame(), sticker->frame());
        EXPECT_EQ(copy->bounds(), sticker->bounds());
        EXPECT_EQ(copy->transform(), sticker->transform());
        EXPECT_EQ(copy->stickerPath(), sticker->stickerPath());
        EXPECT_EQ(copy->delegate(), sticker->delegate());
        EXPECT_TRUE(copy->shouldShowErase());
        EXPECT_EQ(copy->stickerImageView->alpha(), 0.6);
        EXPECT_EQ(copy->minimumStickerSize(), 40);
        // The tint travels only with a one-colour sticker; the red put straight on the full-colour
        // sticker's image view must stay behind.
        EXPECT_EQ(copy->stickerImageView->tintColor() == red, c.tinted);
        EXPECT_EQ(copy->stickerImageView->image()->isTemplate(), c.tinted);
        // The copy belongs to no view yet, so the caller has to add it to a canvas.
        EXPECT_EQ(copy->superview(), nullptr);
        EXPECT_TRUE(copy->btnTopLeft->isHidden());
    }
}

TEST_F(StickerViewTest, PathsAreReadAnimatedOnlyForLowerCaseGif) {
    // Only the red and blue bits are used, so 0xFF0000 gives a red frame and 0x0000FF a blue one.
    auto frame = [](uint32_t argb) { return graphics::Image::filled(8, 8, graphics::Color::rgba((argb >> 16 & 255) / 255.0, 0, (argb & 255) / 255.0, 1)); };
    auto animation = graphics::Image::animated({frame(0xFF0000), frame(0x0000FF)}, {0.1, 0.1});
    auto bytes = graphics::ImageCodec::encodeGIF(*animation).bytes;
    struct Case {
        const char* name;
        bool animated;
        bool readable;
    };
    // Both GIF files hold the same bytes, so the spelling of the extension alone decides whether
    // the sticker is animated. c.png is never written and stands for a file that cannot be read.
    for (Case c : {Case{"a.gif", true, true}, Case{"b.GIF", false, true}, Case{"c.png", false, false}}) {
        auto path = tempDir_ / c.name;
        if (c.readable) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        auto sticker = StickerView::initWithStickerPath(path, true, {0, 0, 100, 100});
        EXPECT_EQ(sticker->hasPicture(), c.readable) << c.name;
        // Without a picture there is no image to ask about, yet the sticker itself is still made
        // and has its default limits, as the checks below show.
        if (c.readable) {
            EXPECT_EQ(sticker->stickerImage()->isAnimated(), c.animated) << c.name;
            EXPECT_EQ(sticker->sourceFile(), path);
        }
        EXPECT_EQ(sticker->minimumStickerSize(), 40);
        EXPECT_FALSE(sticker->shouldShowErase());
    }
}

}  // namespace
}  // namespace velta::kittest
