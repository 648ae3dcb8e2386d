// The mirror modes' parts and following rules, the zoom limits, and the
// rendered composition checked pixel by pixel on a picture whose every
// pixel says where it came from.

#include "tools/effects/MirrorComposition.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/ImageOps.h"
#include "tools/effects/EffectCanvas.h"

namespace velta {
namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

// Red = x, green = y (mod 256), blue constant: a pixel names its place.
graphics::ImagePtr placePicture(int w, int h) {
    auto picture = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture->row(y)[x] = 0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | 0x40;
    picture->markDirty();
    return picture;
}

uint32_t at(const graphics::Image& p, int x, int y) { return p.row(y)[x] & 0x00FFFFFFu; }

TEST(MirrorCompositionTest, EachModeSplitsTheCanvasIntoItsPartsWithTheirPicturesAndOffsets) {
    const Size canvas{200, 100};
    struct Case {
        size_t mode;
        const char* name;
        std::vector<MirrorPart> parts;
        MirrorFollow follow;
        bool horizontal, vertical;
    };
    const Rect top{0, 0, 200, 50}, bottom{0, 50, 200, 50}, left{0, 0, 100, 100}, right{100, 0, 100, 100};
    const Case cases[] = {
        {0, "UpMirror", {{top, false, false, {0, 0}}, {bottom, false, true, {0, 50}}}, MirrorFollow::VerticalInversion, true, false},
        {1, "BottomMirror", {{top, false, true, {0, 0}}, {bottom, false, false, {0, 50}}}, MirrorFollow::VerticalInversion, true, false},
        {2, "LeftMirror", {{left, true, false, {0, 0}}, {right, false, false, {100, 0}}}, MirrorFollow::HorizontalInversion, false, true},
        {3, "RightMirror", {{left, false, false, {0, 0}}, {right, true, false, {100, 0}}}, MirrorFollow::HorizontalInversion, false, true},
        {4, "VerticalMirror", {{top, false, false, {0, 0}}, {bottom, false, false, {0, 0}}}, MirrorFollow::Copy, true, false},
        {5, "HorizontalMirror", {{left, false, false, {0, 0}}, {right, false, false, {0, 0}}}, MirrorFollow::Copy, false, true},
        {6, "CentricalMirror",
         {{{0, 0, 100, 50}, false, false, {}}, {{100, 0, 100, 50}, true, false, {}},
          {{0, 50, 100, 50}, false, true, {}}, {{100, 50, 100, 50}, true, true, {}}},
         MirrorFollow::Quadrant, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(MirrorComposition::modeNames()[c.mode], c.name);
        const MirrorLayout layout = MirrorComposition::layout(c.mode, canvas);
        ASSERT_EQ(layout.parts.size(), c.parts.size());
        for (size_t i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(layout.parts[i].frame, c.parts[i].frame) << i;
            EXPECT_EQ(layout.parts[i].flipH, c.parts[i].flipH) << i;
            EXPECT_EQ(layout.parts[i].flipV, c.parts[i].flipV) << i;
            EXPECT_EQ(layout.parts[i].offset, c.parts[i].offset) << i;
        }
        EXPECT_EQ(layout.follow, c.follow);
        EXPECT_EQ(layout.horizontalDivider, c.horizontal);
        EXPECT_EQ(layout.verticalDivider, c.vertical);
    }
}

TEST(MirrorCompositionTest, FollowersTakeTheMirroredOffsetOfTheSource) {
    const ScrollPlace source{{30, 40}, {500, 400}, {200, 100}};
    auto vertical = MirrorComposition::invertedVertically(source);
    ASSERT_TRUE(vertical);
    EXPECT_EQ(*vertical, (Point{30, 400 - 40 - 100}));
    EXPECT_EQ(MirrorComposition::invertedHorizontally(source), (Point{500 - 30 - 200, 40}));
    // Each inversion undoes itself: following back puts the source where it was.
    ScrollPlace follower = source;
    follower.offset = *vertical;
    EXPECT_EQ(*MirrorComposition::invertedVertically(follower), source.offset);
    // A result that is not a number moves nothing.
    EXPECT_FALSE(MirrorComposition::invertedVertically({{0, NAN}, {500, 400}, {200, 100}}));
}

TEST(MirrorCompositionTest, ThePictureJustOverfillsItsPartAndTheMaximumNeverFallsBelowTheMinimum) {
    struct Case { Size part, picture; double minimum, maximum; };
    const Case cases[] = {
        {{200, 100}, {1000, 800}, 0.20002, 1},      // wide part: width decides
        {{100, 300}, {1000, 800}, 0.375037500, 1},  // tall part: height decides
        {{200, 100}, {50, 40}, 4.0004, 4.0004},     // a small photo must zoom in past 1
        {{200, 100}, {0, 40}, 1, 1},                // no picture: neutral
    };
    for (const Case& c : cases) {
        const double minimum = MirrorComposition::minimumZoom(c.part, c.picture);
        EXPECT_NEAR(minimum, c.minimum, 1e-6) << c.picture.width;
        EXPECT_NEAR(MirrorComposition::maximumZoom(minimum), c.maximum, 1e-6) << c.picture.width;
        EXPECT_GE(MirrorComposition::maximumZoom(minimum), minimum);
    }
    EXPECT_FALSE(MirrorComposition::cutRect({10, 10}, {100, 50}, 0));
    EXPECT_EQ(*MirrorComposition::cutRect({10, 20}, {100, 50}, 0.5), (Rect{20, 40, 200, 100}));
}

TEST(MirrorCompositionTest, RenderingDrawsTheCutAndItsFlipsIntoThePhotosSize) {
    // A cut of 40 x 30 pixels at (8, 6), drawn into a 80 x 60 photo: every
    // half is exactly the cut's size, so no pixel is resampled.
    auto first = placePicture(100, 80);
    const Rect cut{8, 6, 40, 30};
    struct Case {
        size_t mode;
        // Where the pixel of the cut at (cx, cy) lands for each part.
        std::vector<std::function<Point(int, int)>> places;
        Size photo;
    };
    auto same = [](double dx, double dy) { return [=](int x, int y) { return Point{x + dx, y + dy}; }; };
    const Case cases[] = {
        {0, {same(0, 0), [](int x, int y) { return Point{double(x), 59.0 - y}; }}, {40, 60}},
        {2, {same(0, 0), [](int x, int y) { return Point{79.0 - x, double(y)}; }}, {80, 30}},
        {4, {same(0, 0), same(0, 30)}, {40, 60}},
        {5, {same(0, 0), same(40, 0)}, {80, 30}},
        {6,
         {same(0, 0), [](int x, int y) { return Point{79.0 - x, double(y)}; },
          [](int x, int y) { return Point{double(x), 59.0 - y}; }, [](int x, int y) { return Point{79.0 - x, 59.0 - y}; }},
         {80, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto result = MirrorComposition::render(c.mode, *first, cut, c.photo);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->pixelWidth(), int(c.photo.width));
        EXPECT_EQ(result->pixelHeight(), int(c.photo.height));
        for (const auto& place : c.places)
            for (int y = 0; y < 30; y += 7)
                for (int x = 0; x < 40; x += 9) {
                    const Point p = place(x, y);
                    ASSERT_EQ(at(*result, int(p.x), int(p.y)), at(*first, 8 + x, 6 + y)) << x << "," << y;
                }
    }
}

TEST(MirrorCompositionTest, AResultAboveThePixelBudgetKeepsItsPointSizeAtTheFallbackScale) {
    auto first = placePicture(60, 40);
    const Size huge{8000, 6000};  // 48 million pixels at scale 1
    auto result = MirrorComposition::render(2, *first, {0, 0, 30, 40}, huge);
    ASSERT_TRUE(result);
    EXPECT_LE(int64_t(result->pixelWidth()) * result->pixelHeight(), kEffectPixelBudget);
    EXPECT_NEAR(result->size().width, huge.width, 2);
    EXPECT_NEAR(result->size().height, huge.height, 2);
    // Nothing to cut: no picture rather than an empty one.
    EXPECT_FALSE(MirrorComposition::render(2, *first, {200, 200, 10, 10}, {80, 60}));
}

}  // namespace
}  // namespace velta
