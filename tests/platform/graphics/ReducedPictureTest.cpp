/*
 * Checks the smaller copies that stand in for a large picture when it is drawn shrunk. Two kinds
 * appear: copies made by repeated halving, asked for through forShrink(), and copies at the exact
 * displayed size, which a Context makes while drawing and displayed() looks up by placement. The
 * tests compare drawings made with and without copies, channel by channel, and check when a copy
 * is reused, made again or dropped. Pixels written directly through row() must be followed by
 * markDirty(), the signal that copies made earlier no longer match.
 */
#include "platform/graphics/ReducedPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/graphics/Context.h"

using namespace graphics;

namespace {

// Opaque grey pixels, row after row.
ImagePtr greys(int w, int h, const std::vector<int>& levels) {
    // Scale 2 lets the halving test see the scale drop to 1 along with the pixel count. `levels`
    // must hold w * h entries.
    ImagePtr img = Image::create(w, h, 2);
    for (int i = 0; i < w * h; ++i) {
        const uint32_t v = uint32_t(levels[size_t(i)]);
        img->row(i / w)[i % w] = 0xff000000u | v << 16 | v << 8 | v;
    }
    img->markDirty();
    return img;
}

// Reading the lowest byte is enough because greys() puts the same level in the three colour bytes.
int greyAt(const Image& img, int x, int y) { return int(img.row(y)[x] & 0xff); }

// The side of the pictures large enough to be reduced.
const int kLargeSide = int(std::sqrt(double(ReducedPicture::kMinimumPixels)));

ImagePtr largeRed() { return Image::filled(kLargeSide, kLargeSide, Color::rgba(1, 0, 0)); }

}  // namespace

TEST(ReducedPicture, HalvingAveragesTwoByTwoBlocksAndWhatTheOddEdgesHave) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<int> levels;
        int outW, outH;
        std::vector<int> want;
    };
    // Worked through: the first even block is (0 + 100 + 200 + 60) / 4 = 90. With an odd width the
    // last column has two pixels, (40 + 81) / 2 = 60.5, rounded up to 61; with an odd height the
    // last row gives (50 + 70) / 2 = 60.
    const Case cases[] = {
        {"even", 4, 2, {0, 100, 40, 40, 200, 60, 80, 80}, 2, 1, {90, 60}},
        {"odd width", 3, 2, {0, 100, 40, 200, 60, 81}, 2, 1, {90, 61}},
        {"odd height", 2, 3, {10, 20, 30, 40, 50, 70}, 1, 2, {25, 60}},
        {"one pixel", 1, 1, {77}, 1, 1, {77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr half = ReducedPicture::halved(*greys(c.w, c.h, c.levels));
        ASSERT_TRUE(half);
        ASSERT_EQ(half->pixelWidth(), c.outW);
        ASSERT_EQ(half->pixelHeight(), c.outH);
        EXPECT_EQ(half->scale(), 1);
        for (int i = 0; i < c.outW * c.outH; ++i) EXPECT_EQ(greyAt(*half, i % c.outW, i / c.outW), c.want[size_t(i)]) << i;
    }
}

TEST(ReducedPicture, HalvingMixesPremultipliedSoClearPixelsOnlyThinTheColour) {
    ImagePtr img = Image::create(2, 2);
    img->row(0)[0] = Color::rgba(1, 0, 0).premultipliedPixel();
    img->markDirty();
    ImagePtr half = ReducedPicture::halved(*img);
    const Color got = half->colorAt(0, 0);
    // One opaque red pixel among three clear ones leaves a quarter of the alpha. Red is read back
    // divided by that alpha, about 64 / 64, so it stays near 1; averaging plain colours would have
    // given 0.25. The tolerances cover rounding to whole levels, which is coarser at an alpha of
    // 64.
    EXPECT_NEAR(got.a, 0.25, 1.5 / 255);
    EXPECT_NEAR(got.r, 1, 2.0 / 64);
    EXPECT_NEAR(got.g, 0, 1e-9);
}

TEST(ReducedPicture, OnlyLargePicturesShrunkByTwoOrMoreAreReduced) {
    ImagePtr large = largeRed();
    ImagePtr small = Image::filled(kLargeSide / 2, kLargeSide, Color::rgba(1, 0, 0));
    struct Case {
        const char* name;
        ImagePtr picture;
        double shrink;
        int width;  // 0: no copy
    };
    // Halvings are whole steps that must not go past the shrink asked for: a shrink of 5 takes
    // two, to a quarter of the width, and leaves the rest to the drawing. A huge shrink stops at
    // one pixel, and NAN counts as no shrink.
    const Case cases[] = {
        {"small picture", small, 8, 0},
        {"shrunk under 2", large, 1.99, 0},
        {"not a number", large, NAN, 0},
        {"shrunk by 2", large, 2, kLargeSide / 2},
        {"shrunk by 5", large, 5, kLargeSide / 4},
        {"shrunk past one pixel", large, 1e12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr copy = ReducedPicture::forShrink(*c.picture, c.shrink);
        if (c.width == 0) {
            EXPECT_FALSE(copy);
            continue;
        }
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->pixelWidth(), c.width);
        // The size in points must survive: as the pixels get fewer the scale falls with them, so
        // callers can lay the copy out like the picture.
        EXPECT_DOUBLE_EQ(copy->size().width, c.picture->size().width);
        EXPECT_EQ(copy->colorAt(0, 0), Color::rgba(1, 0, 0));
    }
}

TEST(ReducedPicture, CopyKeepsTheCallersOrientationAndPointSize) {
    // The two extra pixels make this side halve to an odd number, kLargeSide / 2 + 1. The second
    // halving then rounds up, so the two sides cannot both keep their exact proportion, which is
    // why one size check below allows a whole point.
    ImagePtr turned = Image::filled(kLargeSide + 2, kLargeSide, Color::rgba(0, 0, 1), 2);
    turned->setOrientation(Orientation::Right);
    ImagePtr copy = ReducedPicture::forShrink(*turned, 4);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->orientation(), Orientation::Right);
    EXPECT_NEAR(copy->size().height, turned->size().height, 1e-9);
    EXPECT_NEAR(copy->size().width, turned->size().width, 1);
    // The same pixels seen upright by another caller keep their own orientation.
    ImagePtr upright = turned->withTemplateRendering(false);
    upright->setOrientation(Orientation::Up);
    // Both images share pixels, so the copy may be shared as well, but the orientation has to come
    // from the image passed in. The earlier copy must not turn with it.
    EXPECT_EQ(ReducedPicture::forShrink(*upright, 4)->orientation(), Orientation::Up);
    EXPECT_EQ(copy->orientation(), Orientation::Right);
}

TEST(ReducedPicture, CopyIsKeptUntilThePicturesPixelsChange) {
    struct Change {
        const char* name;
        std::function<void(const ImagePtr&)> apply;
    };
    // These are the ways pixels change: drawing through a Context, with or without edges on whole
    // pixels, and writing rows by hand. Drawing needs no markDirty() from the caller; writing rows
    // does.
    const Change changes[] = {
        {"drawn into", [](const ImagePtr& p) {
             Context ctx(p);
             ctx.setFillColor(Color::rgba(0, 0, 1));
             ctx.fillRect({0, 0, double(kLargeSide), double(kLargeSide)});
         }},
        {"drawn into unaligned", [](const ImagePtr& p) {
             Context ctx(p);
             ctx.setFillColor(Color::rgba(0, 0, 1));
             // The ellipse is centred on the picture with a radius of one side. The corners are
             // about 0.71 of a side from the centre, so it covers the whole picture although its
             // edge is curved.
             ctx.fillEllipse({-kLargeSide * 0.5, -kLargeSide * 0.5, kLargeSide * 2.0, kLargeSide * 2.0});
         }},
        {"written and marked", [](const ImagePtr& p) {
             const uint32_t blue = Color::rgba(0, 0, 1).premultipliedPixel();
             for (int y = 0; y < p->pixelHeight(); ++y) std::fill_n(p->row(y), p->pixelWidth(), blue);
             p->markDirty();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ImagePtr picture = largeRed();
        ImagePtr first = ReducedPicture::forShrink(*picture, 3);
        ASSERT_TRUE(first);
        // Comparing the pixel storage, not the Image pointers, lets forShrink() return a new Image
        // around the kept pixels.
        EXPECT_EQ(ReducedPicture::forShrink(*picture, 3)->data(), first->data()) << "made once while unchanged";
        change.apply(picture);
        ImagePtr second = ReducedPicture::forShrink(*picture, 3);
        ASSERT_TRUE(second);
        const int mid = second->pixelWidth() / 2;
        EXPECT_EQ(second->colorAt(mid, mid), Color::rgba(0, 0, 1));
        // `first` still holds its red pixels, so remaking the copy must use new storage and not
        // overwrite the old one in place.
        EXPECT_EQ(first->colorAt(mid, mid), Color::rgba(1, 0, 0)) << "a copy handed out earlier stays as it was";
    }
}

TEST(ReducedPicture, ContextDrawsFromTheCopyOnlyWhenAskedAndLooksLikeTheWholePicture) {
    // A smooth picture: the copy and the whole picture filtered down agree.
    ImagePtr picture = Image::create(kLargeSide, kLargeSide);
    for (int y = 0; y < kLargeSide; ++y)
        for (int x = 0; x < kLargeSide; ++x)
            picture->row(y)[x] = 0xff000000u | uint32_t(x * 255 / kLargeSide) << 16 | uint32_t(y * 255 / kLargeSide);
    picture->markDirty();
    const double side = kLargeSide / 8.0;
    auto drawn = [&](bool reduced) {
        auto ctx = Context::create({side, side}, 1);
        // A new Context does not use copies until told to, so the plain drawing really is filtered
        // from the whole picture.
        EXPECT_FALSE(ctx->drawsReducedCopies());
        ctx->setDrawsReducedCopies(reduced);
        ctx->drawImage(*picture, {0, 0, side, side});
        return ctx->image();
    };
    ImagePtr whole = drawn(false), fromCopy = drawn(true);
    int worst = 0;
    for (int y = 0; y < whole->pixelHeight(); ++y)
        for (int x = 0; x < whole->pixelWidth(); ++x)
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int((whole->row(y)[x] >> shift) & 0xff) -
                                                 int((fromCopy->row(y)[x] >> shift) & 0xff)));
    EXPECT_LE(worst, 3);
    // Drawn small while the picture is changed in between: the second
    // drawing shows the change.
    Context(picture).clearRect({0, 0, double(kLargeSide), double(kLargeSide)});
    // The picture was opaque before clearRect(), so a stale copy would show an alpha of 1 here.
    EXPECT_EQ(drawn(true)->colorAt(int(side / 2), int(side / 2)).a, 0);
}

namespace {

// A smooth picture large enough for copies: drawn small, the copies and
// the whole picture filtered down agree closely.
ImagePtr largeGradient() {
    ImagePtr picture = Image::create(kLargeSide, kLargeSide);
    for (int y = 0; y < kLargeSide; ++y)
        for (int x = 0; x < kLargeSide; ++x)
            picture->row(y)[x] = 0xff000000u | uint32_t(x * 255 / kLargeSide) << 16 | uint32_t(y * 255 / kLargeSide) << 8 |
                                 uint32_t((x / 64 + y / 64) % 2 * 120);
    picture->markDirty();
    return picture;
}

// Returns the largest difference in any of the four channels, comparing pixel (x, y) of `a` with
// (x + ox, y + oy) of `b`. The loops follow the size of `a` and check no bounds, so `b` must reach
// at least that far beyond the offset; a region goes first and the whole second.
int worstDistance(const Image& a, const Image& b, int ox = 0, int oy = 0) {
    int worst = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int((a.row(y)[x] >> shift) & 0xff) -
                                                 int((b.row(y + oy)[x + ox] >> shift) & 0xff)));
    return worst;
}

// `picture` drawn into `rect` of a `size`-point target at scale 2, seen
// through a window of the target starting `offset` pixels in (a region
// drawn on its own).
ImagePtr drawnSmall(const ImagePtr& picture, const foundation::Rect& rect, foundation::Size size, bool copies,
                    foundation::Point offset = {}) {
    auto ctx = Context::create(size, 2);
    ctx->setDrawsReducedCopies(copies);
    // The offset is in pixels and translate() takes points, hence the halving at scale 2: an
    // offset of 300 pixels moves the drawing 150 points to the left.
    ctx->translate(-offset.x / 2, -offset.y / 2);
    ctx->drawImage(*picture, rect);
    return ctx->image();
}

// The placement drawnSmall() gives `rect` (scale 2).
ReducedPicture::Placement placementOf(const foundation::Rect& rect, Orientation orientation = Orientation::Up) {
    // Only the fraction of the corner's pixel position goes in, so drawings a whole number of
    // pixels apart share a placement. A corner at (10.3, 20.15) lies at pixel (20.6, 40.3) and
    // gives 0.6 and 0.3. drawnSmall() sets no interpolation quality, so Medium has to be what a
    // new Context uses, or the lookups would miss.
    const double x = rect.minX() * 2, y = rect.minY() * 2;
    return {x - std::floor(x), y - std::floor(y), rect.width() * 2, rect.height() * 2,
            static_cast<int>(InterpolationQuality::Medium), static_cast<int>(orientation)};
}

// A 560 x 560 point target at scale 2 (1120 pixels a side): the large
// picture drawn across most of it is shown a little under its density.
const foundation::Size kTarget{560, 560};

// `apply` must leave the picture's pixels changed and marked as such, by drawing through a Context
// or by calling markDirty() after writing rows.
struct PictureChange {
    const char* name;
    std::function<void(const ImagePtr&)> apply;
};

}  // namespace

TEST(ReducedPicture, PictureShownSmallerIsDrawnFromAKeptCopyAtItsDisplayedSize) {
    struct Case {
        const char* name;
        foundation::Rect rect;  // in the target
        Orientation orientation = Orientation::Up;
    };
    const Case cases[] = {
        {"a little smaller, on whole pixels", {10, 20, 540, 530}},
        {"a little smaller, between pixels", {10.3, 20.15, 530.6, 520.2}},
        {"far smaller (from a halving)", {33.3, 7.7, 300.4, 240.1}},
        {"turned, between pixels", {10.3, 20.15, 530.6, 520.2}, Orientation::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr picture = largeGradient();
        picture->setOrientation(c.orientation);
        const foundation::Size target = kTarget;
        const auto placement = placementOf(c.rect, c.orientation);
        // This lookup must not make a copy itself, or the one after the plain drawing could not
        // show that drawing without copies leaves none behind.
        EXPECT_FALSE(ReducedPicture::displayed(*picture, placement, nullptr)) << "no copy before drawing";
        ImagePtr direct = drawnSmall(picture, c.rect, target, false);
        EXPECT_FALSE(ReducedPicture::displayed(*picture, placement, nullptr)) << "only when asked for";
        ImagePtr fromCopy = drawnSmall(picture, c.rect, target, true);
        ImagePtr copy = ReducedPicture::displayed(*picture, placement, nullptr);
        ASSERT_TRUE(copy);
        // The copy covers every target pixel the rectangle touches. From 10.3 to 540.9 points is
        // 20.6 to 1081.8 pixels, so columns 20 up to 1082, 1062 in all. Taking off 1e-6 keeps
        // floating-point noise on a whole edge from adding a column.
        EXPECT_EQ(copy->pixelWidth(), int(std::ceil((c.rect.maxX()) * 2 - 1e-6)) - int(std::floor(c.rect.minX() * 2)));
        EXPECT_LE(worstDistance(*fromCopy, *direct), 3);
        // Drawn again: the same copy, the same pixels.
        EXPECT_EQ(worstDistance(*drawnSmall(picture, c.rect, target, true), *fromCopy), 0);
        EXPECT_EQ(ReducedPicture::displayed(*picture, placement, nullptr)->data(), copy->data());
    }
    // Shown one pixel for one on whole pixels, it is drawn as it is: no copy.
    ImagePtr picture = largeGradient();
    // Half as many points as pixels at scale 2 is one target pixel for one picture pixel.
    const foundation::Rect asItIs{3, 4, kLargeSide / 2.0, kLargeSide / 2.0};
    ImagePtr drawn = drawnSmall(picture, asItIs, {kLargeSide / 2.0 + 8, kLargeSide / 2.0 + 8}, true);
    EXPECT_FALSE(ReducedPicture::displayed(*picture, placementOf(asItIs), nullptr));
    // The corner at (3, 4) points is pixel (6, 8), so target column 50, row 100 shows column 44,
    // row 92, exactly and unfiltered.
    EXPECT_EQ(drawn->row(100)[50], picture->row(92)[44]);
}

TEST(ReducedPicture, RegionOfAPictureShownSmallerMatchesTheWholeAndNeedsNoCopyOfItsOwn) {
    const foundation::Rect rect{10.3, 20.15, 530.6, 520.2};
    const foundation::Point offset{300, 420};  // the region's corner, in pixels
    // At scale 2 the window is 120 x 100 pixels. Starting at (300, 420) it lies wholly inside the
    // drawn rectangle, so no pixel compared is background.
    const foundation::Size regionSize{60, 50};
    {
        SCOPED_TRACE("region drawn first: sampled under the region alone");
        ImagePtr picture = largeGradient();
        ImagePtr region = drawnSmall(picture, rect, regionSize, true, offset);
        // Drawing a small part must not pay for a copy of the full displayed size, so none is
        // found under the whole picture's placement.
        EXPECT_FALSE(ReducedPicture::displayed(*picture, placementOf(rect), nullptr));
        ImagePtr whole = drawnSmall(picture, rect, kTarget, false);
        EXPECT_LE(worstDistance(*region, *whole, int(offset.x), int(offset.y)), 2);
    }
    {
        SCOPED_TRACE("region drawn after the whole: its very pixels");
        ImagePtr picture = largeGradient();
        ImagePtr whole = drawnSmall(picture, rect, kTarget, true);
        ImagePtr region = drawnSmall(picture, rect, regionSize, true, offset);
        // The whole picture left a copy behind and the region reads from it, so the match has to
        // be exact instead of within a few levels.
        EXPECT_EQ(worstDistance(*region, *whole, int(offset.x), int(offset.y)), 0);
    }
}

TEST(ReducedPicture, CopyAtTheDisplayedSizeIsMadeAgainAfterThePictureChanges) {
    const foundation::Rect rect{10.3, 20.15, 530.6, 520.2};
    const PictureChange changes[] = {
        {"drawn into", [](const ImagePtr& p) {
             Context ctx(p);
             ctx.setFillColor(Color::rgba(0, 0, 1));
             ctx.fillRect({0, 0, kLargeSide / 2.0, double(kLargeSide)});
         }},
        {"written and marked", [](const ImagePtr& p) {
             const uint32_t blue = Color::rgba(0, 0, 1).premultipliedPixel();
             for (int y = 0; y < p->pixelHeight(); ++y) std::fill_n(p->row(y), p->pixelWidth() / 2, blue);
             p->markDirty();
         }},
    };
    for (const PictureChange& change : changes) {
        SCOPED_TRACE(change.name);
        ImagePtr picture = largeGradient();
        ImagePtr before = drawnSmall(picture, rect, kTarget, true);
        ASSERT_TRUE(ReducedPicture::displayed(*picture, placementOf(rect), nullptr));
        change.apply(picture);
        // The lookup comes before any new drawing: the change alone must make the old copy
        // unavailable.
        EXPECT_FALSE(ReducedPicture::displayed(*picture, placementOf(rect), nullptr)) << "the old copy is let go";
        ImagePtr after = drawnSmall(picture, rect, kTarget, true);
        // The left half becomes blue 255 where it was 0 or 120, a step of at least 135, so a
        // drawing from the old copy could not pass.
        EXPECT_GT(worstDistance(*after, *before), 100);
        EXPECT_LE(worstDistance(*after, *drawnSmall(picture, rect, kTarget, false)), 3);
    }
}

TEST(ReducedPicture, OnlyTheLastFewDisplayedSizesAreKept) {
    ImagePtr picture = largeGradient();
    std::vector<foundation::Rect> rects;
    // Starting at i = 0 and including kDisplayedCopies gives one rectangle more than can be kept.
    // Widths of 540, 500, 460 and so on make the placements differ, so the last drawing pushes out
    // the first.
    for (size_t i = 0; i <= ReducedPicture::kDisplayedCopies; ++i) rects.push_back({0, 0, 540.0 - 40 * double(i), 540});
    for (const auto& r : rects) drawnSmall(picture, r, kTarget, true);
    EXPECT_FALSE(ReducedPicture::displayed(*picture, placementOf(rects.front()), nullptr)) << "the oldest goes";
    for (size_t i = 1; i < rects.size(); ++i)
        EXPECT_TRUE(ReducedPicture::displayed(*picture, placementOf(rects[i]), nullptr)) << i;
}
