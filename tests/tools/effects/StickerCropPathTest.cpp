// The creator's strip: fourteen entries in order, each mask centred in the
// shape view, open outlines filled as closed shapes.

#include "tools/effects/StickerCropPath.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

TEST(StickerCropPathTest, FourteenEntriesWithTheirMasksCentredInTheShapeView) {
    const Size view{390, 600};
    auto entries = StickerCropPath::fillArray(view);
    ASSERT_EQ(entries.size(), StickerCropPath::kEntryCount);
    struct Want { const char* name; Size mask; };
    const Want want[] = {
        {"free hand cut", {}},         {"NewClipping12", {300, 300}}, {"NewClipping3", {300, 300}},
        {"NewClipping13", {300, 300}}, {"NewClipping4", {300, 300}},  {"NewClipping6", {300, 300}},
        {"NewClipping7", {300, 300}},  {"NewClipping8", {300, 300}},  {"NewClipping9", {300, 300}},
        {"Clipping1", {200, 300}},     {"Clipping2", {250, 250}},     {"Clipping3", {300, 300}},
        {"Clipping4", {300, 200}},     {"Clipping5", {200, 300}},
    };
    EXPECT_TRUE(entries[0].isFreeHand());
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        EXPECT_EQ(e.imageName, want[i].name) << i;
        if (i == 0) continue;
        ASSERT_TRUE(e.maskPath) << i;
        EXPECT_EQ(e.maskSize, want[i].mask) << i;
        EXPECT_EQ(e.maskRect, (Rect{(view.width - want[i].mask.width) / 2, (view.height - want[i].mask.height) / 2,
                                    want[i].mask.width, want[i].mask.height}))
            << i;
        // Every outline lies in (about) its rectangle and covers its centre.
        const Rect box = e.maskPath->bounds();
        EXPECT_GE(box.minX(), e.maskRect.minX() - 1) << i;
        EXPECT_GE(box.minY(), e.maskRect.minY() - 1) << i;
        EXPECT_LE(box.maxX(), e.maskRect.maxX() + 1) << i;
        EXPECT_LE(box.maxY(), e.maskRect.maxY() + 1) << i;
        EXPECT_TRUE(e.maskPath->contains({e.maskRect.midX(), e.maskRect.midY()})) << i << " " << e.imageName;
    }
}

TEST(StickerCropPathTest, OutlinesFollowTheirDesignPoints) {
    struct Case { size_t index; Point inside, outside; };
    const Case cases[] = {
        {1, {150, 200}, {150, 10}},    // heart: the dip between the lobes is outside
        {1, {60, 60}, {10, 290}},      // a lobe in, the lower corner out
        {2, {150, 150}, {150, 270}},   // star: the notch between the lower tips is outside
        {3, {150, 20}, {280, 30}},     // rounded star: its top tip reaches up
        {4, {150, 10}, {100, 25}},     // nine-pointed star: top tip in, the notch beside it out
        {9, {100, 150}, {20, 20}},     // open diamond still fills
        {10, {125, 200}, {20, 20}},    // triangle
        {12, {150, 100}, {150, 250}},  // open landscape rectangle still fills, and is 200 high
    };
    for (const auto& c : cases) {
        const auto outline = StickerCropPath::designOutline(c.index);
        EXPECT_TRUE(outline.contains(c.inside)) << c.index;
        EXPECT_FALSE(outline.contains(c.outside)) << c.index;
    }
    EXPECT_TRUE(StickerCropPath::designOutline(0).isEmpty());
    EXPECT_TRUE(StickerCropPath::designOutline(14).isEmpty());
}

}  // namespace
}  // namespace velta
