/*
 * Checks a cache of blurred shadow masks in two ways: how many blurs a drawing had to make, and
 * whether its picture has the same bytes as one drawn without a cache. Each table case fills a new
 * cache with a first drawing, changes the style or the placement, and draws again through the same
 * cache. The two table tests divide the changes into those that may reuse the mask and those that
 * must make another. The last test covers how long masks are kept.
 */
#include "platform/graphics/TextShadowCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextRenderer.h"

namespace graphics {
namespace {

using foundation::Point;

// The style every case starts from: a blurred, offset shadow under an
// outlined text.
struct Style {
    std::string text = "Shade 42";
    std::string font = "ArialMT";
    double size = 30;
    double blur = 5;
    // A negative width strokes the letters and fills them too, so the fill's alpha has a part in
    // the shape the shadow is made from.
    float outline = -4;
    Color fill = Color::rgba(1, 0.8, 0.1);
    Color shadowColor = Color::rgba(0, 0, 0.5, 0.8);
    foundation::Size shadowOffset{2, 3};

    // Builds the text anew from the current fields, so a field changed between two drawings takes
    // effect in the next. One set of attributes covers the whole text, which gives a single shadow
    // mask.
    AttributedString attributed() const {
        TextAttributes a(Font(font, size), fill);
        a.outline = {Color::rgba(0.1, 0.1, 0.4), outline};
        a.shadow = TextShadow{shadowColor, shadowOffset, blur};
        return AttributedString(text, a);
    }
};

// Where and how a text is drawn: its origin, the picture's scale, and a
// turn of the whole drawing about the picture's middle.
struct Placement {
    // In points: at scale 2 this is pixel (40, 60). Whether a move is a whole number of pixels
    // therefore depends on the scale.
    Point origin{20, 30};
    double scale = 2;
    double turn = 0;
};

struct Drawn {
    ImagePtr picture;
    uint64_t blurs = 0;  // shadow masks blurred while drawing
};

// With a null cache the mask is blurred afresh, which gives the reference picture.
Drawn draw(const Style& style, const Placement& at, TextShadowCache* cache) {
    auto context = Context::create({260, 130}, at.scale);
    if (at.turn != 0) {
        // (130, 65) is the middle of the 260 by 130 picture. Moving there, turning and moving back
        // leaves that point in place.
        context->translate(130, 65);
        context->rotate(at.turn);
        context->translate(-130, -65);
    }
    TextLayout layout(style.attributed(), 200);
    TextDrawOptions options;
    options.shadowCache = cache;
    // The counter is a running total over earlier drawings as well, so only its difference belongs
    // to this one.
    const uint64_t before = TextRenderer::shadowBlursMade();
    TextRenderer::draw(*context, layout, at.origin, options);
    // Braced values are evaluated from left to right, so the picture is taken before the counter
    // is read.
    return {context->image(), TextRenderer::shadowBlursMade() - before};
}

// Whether two pictures hold the very same pixels, and something at all.
::testing::AssertionResult samePixels(const ImagePtr& a, const ImagePtr& b) {
    if (a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight())
        return ::testing::AssertionFailure() << "sizes differ";
    bool inked = false;
    for (int y = 0; y < a->pixelHeight(); ++y) {
        const uint8_t* ra = a->data() + static_cast<size_t>(y) * a->stride();
        const uint8_t* rb = b->data() + static_cast<size_t>(y) * b->stride();
        // Compares four bytes for each pixel and leaves out any padding at the end of the row.
        if (std::memcmp(ra, rb, 4 * static_cast<size_t>(a->pixelWidth())) != 0)
            return ::testing::AssertionFailure() << "row " << y << " differs";
        // The rows are already known to match, so looking for ink in one picture is enough, and
        // the search ends at the first byte that is not zero.
        for (int x = 0; x < 4 * a->pixelWidth() && !inked; ++x) inked = ra[x] != 0;
    }
    if (!inked) return ::testing::AssertionFailure() << "nothing was drawn";
    return ::testing::AssertionSuccess();
}

TEST(TextShadowCacheTest, AMovedOrRecolouredTextPaintsItsKeptMaskAsAFreshBlurWould) {
    // The moves of upright text come to whole pixels: 15.5 and -18 points at scale 2 are 31 and
    // -36, and 7/3 and -11/3 at scale 3 are 7 and -11. Turned text has no such limit, as its move
    // of 7.3 and 11.15 points shows.
    const struct Case {
        const char* name;
        Placement first, then;
        std::function<void(Style&)> change;
    } cases[] = {
        {"moved by whole pixels", {{20, 30}, 2, 0}, {{35.5, 12}, 2, 0}, nullptr},
        {"moved by whole pixels at scale 3", {{20, 30}, 3, 0}, {{20 + 7.0 / 3, 30 - 11.0 / 3}, 3, 0}, nullptr},
        {"turned and moved by any amount", {{20, 30}, 2, 0.4}, {{27.3, 41.15}, 2, 0.4}, nullptr},
        {"turned further in place", {{20, 30}, 2, 0.4}, {{20, 30}, 2, -0.9}, nullptr},
        {"shadow colour and offset changed", {}, {},
         [](Style& s) {
             // The colour and offset are applied when the mask is painted, so changing them must
             // not cost a blur.
             s.shadowColor = Color::rgba(0.9, 0.1, 0.1, 0.5);
             s.shadowOffset = {-4, 1};
         }},
        {"fill colour changed, its alpha kept", {}, {}, [](Style& s) { s.fill = Color::rgba(0.2, 0.9, 0.3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextShadowCache cache;
        Style style;
        EXPECT_EQ(draw(style, c.first, &cache).blurs, 1u);
        // Cases that only move or turn the text have no function here, and calling an empty
        // std::function would throw.
        if (c.change) c.change(style);
        Drawn kept = draw(style, c.then, &cache);
        Drawn fresh = draw(style, c.then, nullptr);
        EXPECT_EQ(kept.blurs, 0u);
        EXPECT_EQ(fresh.blurs, 1u);
        EXPECT_TRUE(samePixels(kept.picture, fresh.picture));
    }
}

TEST(TextShadowCacheTest, WhatShapesTheMaskMakesANewOne) {
    const struct Case {
        const char* name;
        std::function<void(Style&, Placement&)> change;
    } cases[] = {
        {"text", [](Style& s, Placement&) { s.text = "Shade 43"; }},
        {"font", [](Style& s, Placement&) { s.font = "CircularStd-Black"; }},
        {"size", [](Style& s, Placement&) { s.size = 31; }},
        {"blur radius", [](Style& s, Placement&) { s.blur = 8; }},
        {"outline width", [](Style& s, Placement&) { s.outline = -8; }},
        {"fill alpha", [](Style& s, Placement&) { s.fill = s.fill.withAlpha(0.5); }},
        {"scale", [](Style&, Placement& p) { p.scale = 3; }},
        {"upright move by part of a pixel", [](Style&, Placement& p) { p.origin.x += 0.25; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextShadowCache cache;
        Style style;
        Placement at;
        EXPECT_EQ(draw(style, at, &cache).blurs, 1u);
        // Each case alters one thing. The move of 0.25 points is half a pixel at scale 2, which an
        // upright mask cannot be reused for.
        c.change(style, at);
        Drawn kept = draw(style, at, &cache);
        EXPECT_EQ(kept.blurs, 1u);
        // Counting the blur shows only that a mask was made; this shows that it was also the one
        // painted.
        EXPECT_TRUE(samePixels(kept.picture, draw(style, at, nullptr).picture));
    }
}

TEST(TextShadowCacheTest, KeepsOnlyTheMasksOfItsLastDrawing) {
    TextShadowCache cache;
    Style a, b;
    b.text = "Other";
    EXPECT_EQ(draw(a, {}, &cache).blurs, 1u);
    EXPECT_EQ(draw(b, {}, &cache).blurs, 1u);
    EXPECT_EQ(draw(a, {}, &cache).blurs, 1u);  // b's mask replaced a's
    EXPECT_EQ(cache.maskCount(), 1u);

    // Two shadows in one text: two masks, both kept for the next drawing.
    AttributedString two = a.attributed();
    TextAttributes wide = two.attributesAt(0);
    // Only the first three characters get the wider blur. The rest keep 5, so the text now needs
    // two different masks.
    wide.shadow->blur = 12;
    two.setAttributes({0, 3}, wide);
    auto context = Context::create({260, 130}, 2);
    TextDrawOptions options;
    options.shadowCache = &cache;
    const uint64_t before = TextRenderer::shadowBlursMade();
    TextRenderer::draw(*context, TextLayout(two, 200), {20, 30}, options);
    TextRenderer::draw(*context, TextLayout(two, 200), {20, 30}, options);
    // The first drawing makes both masks and the second reuses them. Were only one kept, the
    // second drawing would have to blur again and the count would pass 2.
    EXPECT_EQ(TextRenderer::shadowBlursMade() - before, 2u);
    EXPECT_EQ(cache.maskCount(), 2u);
    cache.clear();
    EXPECT_EQ(cache.maskCount(), 0u);
}

}  // namespace
}  // namespace graphics
