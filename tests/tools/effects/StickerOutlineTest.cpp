// The sticker outline: its canvas, its rim along the cut path, and a path
// without height.

#include "tools/effects/StickerOutline.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using foundation::Point;
using foundation::Size;

// A cut-out disc of radius 40 in a 100 x 100 picture (red inside, clear
// outside) and its cut outline in the creator's coordinates: the circle
// drawn around (250, 350) at scale 1.
struct CutDisc {
    graphics::ImagePtr picture = graphics::Image::create(100, 100);
    graphics::Path path;
    CutDisc() {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const double dx = x + 0.5 - 50, dy = y + 0.5 - 50;
                picture->row(y)[x] = dx * dx + dy * dy <= 40 * 40 ? 0xFFFF0000u : 0;
            }
        picture->markDirty();
        path.addEllipse({210, 310, 80, 80});
        // The picture is the path's box: make it 80 x 80 around the disc.
        picture = crop(picture);
    }
    static graphics::ImagePtr crop(const graphics::ImagePtr& p) {
        auto out = graphics::Image::create(80, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) out->row(y)[x] = p->row(y + 10)[x + 10];
        out->markDirty();
        return out;
    }
};

TEST(StickerOutlineTest, TheRimFollowsTheCutPathAndTheCornersStayClear) {
    CutDisc disc;
    struct Case { double width; double scale; };
    for (const Case c : {Case{20, 1}, Case{20, 2}, Case{6, 1}}) {
        auto out = StickerOutline::drawOutlineOn(disc.picture, disc.path, graphics::Color::whiteColor(), c.width, c.scale);
        ASSERT_TRUE(out) << c.width;
        EXPECT_EQ(out->pixelWidth(), int((80 + 2 * c.width) * c.scale)) << c.width;
        EXPECT_EQ(out->pixelHeight(), int((80 + 2 * c.width) * c.scale)) << c.width;
        const auto at = [&](double x, double y) { return out->colorAt(int(x * c.scale), int(y * c.scale)); };
        const double centre = 40 + c.width;
        EXPECT_EQ(at(centre, centre), graphics::Color::rgba(1, 0, 0)) << "opaque centre";
        EXPECT_EQ(at(1, 1).a, 0) << "clear corner";
        // On the cut edge (radius 40) the stroke is white; half of it lies
        // outside the disc.
        EXPECT_EQ(at(centre, c.width + 0.5), graphics::Color::whiteColor()) << c.width;
        EXPECT_EQ(at(centre + 40 + c.width / 4, centre), graphics::Color::whiteColor()) << c.width;
        // Beyond half the width outside the edge nothing is drawn.
        EXPECT_EQ(at(centre + 40 + c.width / 2 + 1.5, centre).a, 0) << c.width;
    }
}

TEST(StickerOutlineTest, ZeroWidthStrokesAHairlineAndAFlatPathDrawsNoOutline) {
    CutDisc disc;
    auto hairline = StickerOutline::drawOutlineOn(disc.picture, disc.path, graphics::Color::rgba(0, 0, 1), 0, 1);
    ASSERT_TRUE(hairline);
    EXPECT_EQ(hairline->pixelWidth(), 80);
    EXPECT_GT(hairline->colorAt(40, 0).b, 0.3) << "a one-pixel blue line at the top of the cut";
    EXPECT_EQ(hairline->colorAt(40, 40), graphics::Color::rgba(1, 0, 0));

    graphics::Path flat;
    flat.moveTo({10, 50});
    flat.lineTo({90, 50});
    EXPECT_FALSE(StickerOutline::outlineTransform(flat, {80, 80}, 20));
    auto out = StickerOutline::drawOutlineOn(disc.picture, flat, graphics::Color::whiteColor(), 20, 1);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth(), 120);
    EXPECT_EQ(out->colorAt(60, 60), graphics::Color::rgba(1, 0, 0)) << "the cut-out is still drawn";
    EXPECT_EQ(out->colorAt(21, 21).a, 0) << "but no rim";
    EXPECT_EQ(out->colorAt(60, 10).a, 0) << "but no rim";
    EXPECT_FALSE(StickerOutline::drawOutlineOn(nullptr, disc.path, graphics::Color::whiteColor(), 20, 1));
}

TEST(StickerOutlineTest, TheTransformMapsThePathBoxOntoThePicture) {
    // A lasso at picture points (100..150, 200..300) cut at screen scale 3:
    // the cut-out is 150 x 300 pixels at scale 1.
    graphics::Path lasso;
    lasso.moveTo({100, 200});
    lasso.lineTo({150, 250});
    lasso.lineTo({100, 300});
    auto map = StickerOutline::outlineTransform(lasso, {150, 300}, 10);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->apply(Point{100, 200}), (Point{10, 10}));
    EXPECT_EQ(map->apply(Point{150, 300}), (Point{160, 310}));
}

}  // namespace
}  // namespace velta
