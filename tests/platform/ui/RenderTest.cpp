/*
 * Builds small view trees with known colours, renders them to images and compares single pixels
 * with the colours worked out by hand. Most of the pictures come from ui::snapshot, whose scale
 * argument turns points into pixels, so a probe at scale 2 has twice the coordinates of the point
 * it stands for. Two view classes with draw methods of their own cover custom drawing, hit testing
 * by alpha and the redrawing of kept pictures. Several tests change a tree between two snapshots,
 * and each later snapshot has to show the change and nothing left over from before.
 */
#include "platform/ui/ViewRenderer.h"

#include <gtest/gtest.h>

#include "platform/graphics/Context.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestColors.h"

using foundation::AffineTransform;
using foundation::Rect;
using graphics::Color;
using ui::View;

namespace {

// About 0.0098, or two and a half steps of an 8-bit channel; the colour channels get twice that,
// five steps.
constexpr double tol = 2.5 / 255;

void expectColor(const graphics::Image& image, int x, int y, Color want) {
    Color got = image.colorAt(x, y);
    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y << " got " << got.r << " " << got.g << " " << got.b
                                    << " " << got.a);
    EXPECT_NEAR(got.a, want.a, tol);
    // Where no alpha is wanted the colour of the pixel can't be seen, so it isn't compared.
    if (want.a > 0) {
        EXPECT_NEAR(got.r, want.r, 2 * tol);
        EXPECT_NEAR(got.g, want.g, 2 * tol);
        EXPECT_NEAR(got.b, want.b, 2 * tol);
    }
}

using controltest::colored;

// Draws a filled circle across its bounds.
class DotView : public View {
public:
    using View::View;
    // Tells the renderer that this view has a picture of its own besides its background.
    bool drawsContent() const override { return true; }
    void draw(graphics::Context& ctx, const Rect& rect) override {
        ctx.setFillColor(Color::rgba(0, 0, 1));
        ctx.fillEllipse(rect);
    }
};

class RenderTest : public testsupport::AppTest {};

using testsupport::kGreen;
using testsupport::kRed;
using testsupport::kWhite;

TEST_F(RenderTest, SnapshotShowsBackgroundsSubviewsAlphaAndHidden) {
    auto root = colored({0, 0, 100, 100}, kWhite);
    auto a = colored({10, 10, 30, 30}, kRed);
    auto half = colored({50, 10, 30, 30}, kGreen);
    half->setAlpha(0.5);
    auto hidden = colored({10, 50, 30, 30}, kRed);
    hidden->setHidden(true);
    auto moved = colored({0, 0, 10, 10}, kRed);
    // The scaling works about the centre, so the side of 10 becomes 20 and reaches 10 points each
    // way from 75. The probes at 67 and 84 fall just inside, the one at 63 just outside.
    moved->setTransform(AffineTransform::scale(2, 2));
    moved->setCenter({75, 75});  // covers 65..85
    root->addSubview(a);
    root->addSubview(half);
    root->addSubview(hidden);
    root->addSubview(moved);

    for (double scale : {1.0, 3.0}) {
        SCOPED_TRACE(scale);
        auto image = ui::snapshot(*root, scale);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), int(100 * scale));
        // Takes points and multiplies them into pixels, so one list of probes serves both scales:
        // point 20 is pixel 20 at scale 1 and pixel 60 at scale 3.
        auto at = [&](double x, double y, Color c) { expectColor(*image, int(x * scale), int(y * scale), c); };
        at(20, 20, kRed);
        at(5, 5, kWhite);
        at(60, 20, Color::rgba(0.5, 1, 0.5));  // green at half over white
        at(20, 60, kWhite);                     // hidden draws nothing
        at(67, 67, kRed);
        at(84, 84, kRed);
        at(63, 63, kWhite);
    }
}

TEST_F(RenderTest, CornerRadiusClipsContentOnlyWhenClipping) {
    auto root = colored({0, 0, 100, 100}, kWhite);
    auto card = colored({0, 0, 100, 100}, kRed);
    // The corner's arc is centred at (40, 40). Pixel (2, 2) is about 54 away from there, well
    // beyond the radius of 40, so it shows whether the corner was cut. The top edge is straight
    // from x 40 to 60, which is why (50, 1) has to stay green.
    card->setCornerRadius(40);
    auto inner = colored({0, 0, 100, 100}, kGreen);
    card->addSubview(inner);
    root->addSubview(card);

    auto unclipped = ui::snapshot(*root, 1);
    expectColor(*unclipped, 2, 2, kGreen);  // the subview spills over the rounded corner

    card->setClipsToBounds(true);
    auto clipped = ui::snapshot(*root, 1);
    expectColor(*clipped, 2, 2, kWhite);
    expectColor(*clipped, 97, 97, kWhite);
    expectColor(*clipped, 50, 50, kGreen);
    expectColor(*clipped, 50, 1, kGreen);  // the straight edge stays

    // Without subviews the background itself is rounded.
    inner->removeFromSuperview();
    // With clipping off again the card still rounds its own red background, so the radius doesn't
    // depend on the clipping flag.
    card->setClipsToBounds(false);
    auto bg = ui::snapshot(*root, 1);
    expectColor(*bg, 2, 2, kWhite);
    expectColor(*bg, 50, 50, kRed);
}

TEST_F(RenderTest, BorderShadowAndMasks) {
    auto root = colored({0, 0, 120, 120}, kWhite);
    auto box = colored({20, 20, 60, 60}, kGreen);
    // The border lies inside the box: it takes x 20 to 24 of a box that starts at 20, so 21 is red
    // and 26 already green.
    box->setBorderWidth(4);
    box->setBorderColor(kRed);
    root->addSubview(box);
    auto image = ui::snapshot(*root, 1);
    expectColor(*image, 21, 50, kRed);
    expectColor(*image, 26, 50, kGreen);

    box->setBorderWidth(0);
    ui::Shadow shadow;
    shadow.color = Color::black();
    shadow.opacity = 1;
    // Moved by 10, the shadow of the box covers 30 to 90. Pixel 85 is past the box's edge at 80
    // but within the shadow, and 15 is outside both.
    shadow.offset = {10, 10};
    shadow.radius = 0;
    box->setShadow(shadow);
    image = ui::snapshot(*root, 1);
    expectColor(*image, 85, 85, Color::black());  // shadow below and right
    expectColor(*image, 15, 15, kWhite);
    expectColor(*image, 50, 50, kGreen);

    // A path mask rounding only the top-left corner.
    box->setShadow({});
    // The mask is given in the box's own coordinates, so root pixel (22, 22) is (2, 2) here, about
    // 40 from the arc's centre at (30, 30) and outside its radius of 30. The other corners stay
    // square.
    box->setMask(ui::ViewMask::roundedRect({0, 0, 60, 60}, 30, ui::CornerTopLeft));
    image = ui::snapshot(*root, 1);
    expectColor(*image, 22, 22, kWhite);
    expectColor(*image, 78, 22, kGreen);
    expectColor(*image, 78, 78, kGreen);

    // A picture mask: only the left half of the picture is opaque.
    auto maskPicture = graphics::Image::create(60, 60);
    // The mask's pixels are black and yet the box must stay green, since a mask lends its alpha
    // and not its colour. Picture columns 0 to 29 lie over root x 20 to 49, which keeps 30 and
    // removes 70.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 30; ++x) maskPicture->row(y)[x] = 0xff000000;
    maskPicture->markDirty();
    box->setMask(ui::ViewMask::fromPicture(maskPicture, {0, 0, 60, 60}));
    image = ui::snapshot(*root, 1);
    expectColor(*image, 30, 50, kGreen);
    expectColor(*image, 70, 50, kWhite);
}

TEST_F(RenderTest, DrawOverrideAndPatternBackground) {
    auto root = colored({0, 0, 100, 100}, kWhite);
    auto dot = std::make_shared<DotView>(Rect{0, 0, 100, 100});
    root->addSubview(dot);
    auto image = ui::snapshot(*root, 2);
    // At scale 2 the picture is 200 pixels wide, so this is the circle's centre, and (4, 4) is the
    // point (2, 2) outside the circle.
    expectColor(*image, 100, 100, Color::rgba(0, 0, 1));
    expectColor(*image, 4, 4, kWhite);

    auto tile = graphics::Image::create(2, 2);
    // Each pixel is one word with alpha in the top byte, then red, green and blue. The four make a
    // checkerboard that repeats every 2 pixels, so pixel (11, 10) repeats tile pixel (1, 0), which
    // is green.
    tile->row(0)[0] = 0xffff0000;
    tile->row(0)[1] = 0xff00ff00;
    tile->row(1)[0] = 0xff00ff00;
    tile->row(1)[1] = 0xffff0000;
    tile->markDirty();
    dot->removeFromSuperview();
    root->setBackgroundPattern(tile);
    image = ui::snapshot(*root, 1);
    expectColor(*image, 0, 0, kRed);
    expectColor(*image, 1, 0, kGreen);
    expectColor(*image, 11, 10, kGreen);
}

TEST_F(RenderTest, WindowRenderMatchesSnapshotOfTheSameTree) {
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 60, 40});
    auto a = colored({5, 5, 20, 20}, kRed);
    a->setCornerRadius(6);
    a->setAlpha(0.7);
    window->addSubview(a);
    auto screen = window->render(2);
    auto snap = ui::snapshot(*window, 2);
    ASSERT_TRUE(screen && snap);
    // Compares the raw pixel words with no tolerance, at every third pixel both ways: the two ways
    // of rendering have to agree to the bit, rounded corners and blending included.
    for (int y = 0; y < snap->pixelHeight(); y += 3)
        for (int x = 0; x < snap->pixelWidth(); x += 3) ASSERT_EQ(screen->row(y)[x], snap->row(y)[x]) << x << "," << y;
    expectColor(*screen, 30, 30, Color::rgba(0.7, 0, 0));  // red at 0.7 over the black window
}

TEST_F(RenderTest, AlphaThresholdHitTestsOnlyWhereTheViewDraws) {
    auto root = colored({0, 0, 100, 100}, kWhite);
    auto dot = std::make_shared<DotView>(Rect{0, 0, 100, 100});
    dot->setTag(9);
    root->addSubview(dot);
    EXPECT_EQ(root->hitTest({3, 3})->tag(), 9);  // no threshold: the whole bounds
    // From here a touch counts where the drawn alpha reaches the threshold. The point (3, 3) is
    // about 66 from the centre of a circle of radius 50, so the hit falls through to the root
    // behind it.
    dot->setHitAlphaThreshold(0.5);
    EXPECT_EQ(root->hitTest({3, 3}), root);       // a transparent corner of the circle
    EXPECT_EQ(root->hitTest({50, 50})->tag(), 9);
}

// Fills its bounds with a colour it is told (and says so with setNeedsDisplay).
class PaintedSwatch : public View {
public:
    using View::View;
    bool drawsContent() const override { return true; }
    void setColor(Color c) {
        color_ = c;
        // A new colour alone doesn't tell the renderer that a kept drawing is out of date; this
        // call does.
        setNeedsDisplay();
    }
    void draw(graphics::Context& ctx, const Rect& rect) override {
        ctx.setFillColor(color_);
        ctx.fillRect(rect);
    }

private:
    Color color_ = Color::rgba(1, 0, 0);
};

TEST_F(RenderTest, KeptDrawingsFollowChangesToContentAndSubviews) {
    auto root = colored({0, 0, 120, 60}, kWhite);
    auto holder = std::make_shared<View>(Rect{0, 0, 120, 60});
    ui::Shadow shadow;
    shadow.opacity = 1;
    // The holder has no background, so its shadow takes the shape of the swatch inside it: 20
    // points lower, at y 20 to 40. At scale 2 the probe at pixel 60 is point 30, the middle of
    // that shadow.
    shadow.offset = {0, 20};
    shadow.radius = 0;
    holder->setShadow(shadow);
    auto swatch = std::make_shared<PaintedSwatch>(Rect{0, 0, 20, 20});
    holder->addSubview(swatch);
    root->addSubview(holder);

    auto first = ui::snapshot(*root, 2);
    expectColor(*first, 20, 20, kRed);
    expectColor(*first, 20, 60, Color::black());  // the shadow under the swatch

    // The change is made to the child alone, while the shadow belongs to the holder. The swatch
    // now spans x 60 to 80, so pixel 140 is its middle and both old places have to be white again.
    swatch->setCenter({70, 10});  // moves right: the holder's shadow must follow
    swatch->setColor(kGreen);
    auto second = ui::snapshot(*root, 2);
    expectColor(*second, 20, 20, kWhite);
    expectColor(*second, 20, 60, kWhite);
    expectColor(*second, 140, 20, kGreen);
    expectColor(*second, 140, 60, Color::black());

    // Drawn at another scale, the kept drawings are made again at that scale.
    auto third = ui::snapshot(*root, 1);
    expectColor(*third, 70, 10, kGreen);
    expectColor(*third, 70, 30, Color::black());
}

}  // namespace
