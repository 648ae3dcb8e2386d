#include "platform/graphics/GlyphStrokeCache.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/graphics/TextRenderer.h"

namespace graphics {
namespace {

using foundation::Rect;

// Outlined text drawn at `scale`, shifted by a fraction of a point.
ImagePtr outlined(Color outline, double scale, double shift) {
    TextAttributes a(Font::boldSystemFont(30), Color::rgba(1, 0.8, 0));
    a.outline = {outline, -12};
    auto ctx = Context::create({320, 80}, scale);
    ctx->setFillColor(Color::whiteColor());
    ctx->fillAll();
    TextRenderer::draw(*ctx, AttributedString("Kept outlines", a), Rect(10 + shift, 10 + shift, 300, 60));
    return ctx->image();
}

// Outlines drawn from kept masks (an opaque colour) land where stroking
// the glyph paths (a colour a hair short of opaque) puts them, at any scale
// and sub-pixel position, the second time as the first.
TEST(GlyphStrokeCacheTest, MasksMatchStrokedPaths) {
    const double cases[][2] = {{1, 0}, {2, 0.3}, {3, 0.55}, {3, 0.55}, {2.5, 0.125}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c[0] << " shift " << c[1]);
        auto kept = outlined(Color::rgba(0.1, 0.2, 0.9, 1), c[0], c[1]);
        auto stroked = outlined(Color::rgba(0.1, 0.2, 0.9, 0.999), c[0], c[1]);
        int differing = 0, outlinePixels = 0;
        for (int y = 0; y < kept->pixelHeight(); ++y)
            for (int x = 0; x < kept->pixelWidth(); ++x) {
                const Color p = kept->colorAt(x, y), q = stroked->colorAt(x, y);
                if (q.b > 0.8 && q.r < 0.2) ++outlinePixels;
                if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.25) ++differing;
            }
        EXPECT_GT(outlinePixels, 200);
        // Only anti-aliased edge pixels (quarter-pixel placement) may differ.
        EXPECT_LT(differing, outlinePixels / 20);
    }
}

}  // namespace
}  // namespace graphics
