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
    ImagePtr img = Image::create(w, h, 2);
    for (int i = 0; i < w * h; ++i) {
        const uint32_t v = uint32_t(levels[size_t(i)]);
        img->row(i / w)[i % w] = 0xff000000u | v << 16 | v << 8 | v;
    }
    img->markDirty();
    return img;
}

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
        EXPECT_DOUBLE_EQ(copy->size().width, c.picture->size().width);
        EXPECT_EQ(copy->colorAt(0, 0), Color::rgba(1, 0, 0));
    }
}

TEST(ReducedPicture, CopyKeepsTheCallersOrientationAndPointSize) {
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
    EXPECT_EQ(ReducedPicture::forShrink(*upright, 4)->orientation(), Orientation::Up);
    EXPECT_EQ(copy->orientation(), Orientation::Right);
}

TEST(ReducedPicture, CopyIsKeptUntilThePicturesPixelsChange) {
    struct Change {
        const char* name;
        std::function<void(const ImagePtr&)> apply;
    };
    const Change changes[] = {
        {"drawn into", [](const ImagePtr& p) {
             Context ctx(p);
             ctx.setFillColor(Color::rgba(0, 0, 1));
             ctx.fillRect({0, 0, double(kLargeSide), double(kLargeSide)});
         }},
        {"drawn into unaligned", [](const ImagePtr& p) {
             Context ctx(p);
             ctx.setFillColor(Color::rgba(0, 0, 1));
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
        EXPECT_EQ(ReducedPicture::forShrink(*picture, 3)->data(), first->data()) << "made once while unchanged";
        change.apply(picture);
        ImagePtr second = ReducedPicture::forShrink(*picture, 3);
        ASSERT_TRUE(second);
        const int mid = second->pixelWidth() / 2;
        EXPECT_EQ(second->colorAt(mid, mid), Color::rgba(0, 0, 1));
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
    EXPECT_EQ(drawn(true)->colorAt(int(side / 2), int(side / 2)).a, 0);
}
