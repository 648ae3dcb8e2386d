// Composites gathered in a batch and done band by band must give the pixels
// of doing each at once, whatever is drawn, read or freed in between.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/CompositeBatch.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/TextRenderer.h"

using namespace graphics;
using foundation::Rect;

namespace {

// A 60 x 40 point picture of overlapping half-clear discs.
ImagePtr discs(double hue) {
    // The argument sets red and, reversed, blue, so pictures made with different values can be
    // told apart. Alpha rises from 0.4 to 0.85 over the four discs, which makes the order of
    // drawing visible.
    auto ctx = Context::create({60, 40}, 1);
    for (int i = 0; i < 4; ++i) {
        ctx->setFillColor(Color::rgba(hue, 0.2 * i, 1 - hue, 0.4 + 0.15 * i));
        ctx->fillEllipse({i * 10.0, i * 4.0, 30, 30});
    }
    return ctx->image();
}

// Compares row by row over the visible width only, so padding at the end of a row does not count.
bool samePixels(const Image& a, const Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        if (std::memcmp(a.row(y), b.row(y), size_t(a.pixelWidth()) * 4) != 0) return false;
    return true;
}

// Many whole-pixel pictures over the frame, enough work to be split in bands.
void gridOfPictures(Context& ctx, const ImagePtr& picture, double alpha) {
    ctx.save();
    ctx.setAlpha(alpha);
    // Eight columns by fifteen rows, set 37 and 27 points apart. That is less than the picture's
    // 60 by 40, so neighbours overlap and a changed order would change pixels. The last one ends
    // at 319 by 418, inside the 340 by 440 frame.
    for (int i = 0; i < 120; ++i) ctx.drawImage(*picture, {double(i % 8) * 37, double(i / 8) * 27, 60, 40});
    ctx.restore();
}

// The function runs once with a batch and once without, so it must draw the same thing each time.
struct Step {
    std::string name;
    std::function<void(Context&)> draw;
};

// Each step follows queued composites with what must see them done first
// (or must not disturb them).
std::vector<Step> steps() {
    return {
        {"whole-pixel pictures and colours, clipped to boxes",
         [](Context& ctx) {
             gridOfPictures(ctx, discs(0.1), 1);
             ctx.save();
             graphics::Path boxes;
             boxes.addRect({20, 20, 100, 60});
             // The two boxes do not touch, so a single fill has to land in two separate pieces.
             boxes.addRect({200, 100, 80, 200});
             ctx.clip(boxes);
             ctx.setFillColor(Color::rgba(0.2, 0.6, 0.3, 1));
             ctx.fillRect({0, 0, 340, 440});
             ctx.setFillColor(Color::rgba(0.9, 0.1, 0.3, 0.5));
             ctx.fillRect({10, 10, 300, 300});
             ctx.restore();
             // Drawn after the restore, so the boxes no longer clip it and it lies over both
             // fills.
             gridOfPictures(ctx, discs(0.7), 0.5);
         }},
        {"a picture off the pixel grid, a shadow and a path over queued ones",
         [](Context& ctx) {
             gridOfPictures(ctx, discs(0.3), 1);
             // At the frame's scale of 2 the top edge falls on device row 40.5, and the picture is
             // stretched to 61 by 39, so its pixels cannot simply be copied across.
             ctx.drawImage(*discs(0.9), {10.5, 20.25, 61, 39});
             ctx.save();
             ctx.setShadow({2, 3}, 4, Color::rgba(0, 0, 0, 0.6));
             ctx.drawImage(*discs(0.5), {100, 100, 60, 40});
             ctx.restore();
             ctx.setFillColor(Color::rgba(0.1, 0.1, 0.8, 0.6));
             ctx.fillEllipse({50, 50, 200, 120});
             // Overlaps the grid row that starts at y = 297; queued pictures done after the
             // clearing would fill the hole again.
             ctx.clearRect({0, 300, 60, 20});
         }},
        {"text and Cairo drawing, and a transparency layer",
         [](Context& ctx) {
             gridOfPictures(ctx, discs(0.2), 1);
             TextRenderer::draw(ctx, AttributedString("Over the pictures", TextAttributes(Font::systemFont(14), Color::black())),
                                {20, 40, 200, 30});
             // From here drawing goes straight to Cairo, past the Context's own methods. The
             // half-clear fill blends with what is already in the target, so the queued pictures
             // must be there first.
             cairo_t* cr = ctx.cairoContext();
             cairo_set_source_rgba(cr, 0.8, 0.4, 0, 0.5);
             cairo_rectangle(cr, 30, 30, 90, 90);
             cairo_fill(cr);
             ctx.save();
             ctx.setAlpha(0.5);
             ctx.beginTransparencyLayer();
             // These pictures belong to the layer and must be in it before it is merged into the
             // frame.
             gridOfPictures(ctx, discs(0.6), 1);
             ctx.endTransparencyLayer();
             ctx.restore();
             gridOfPictures(ctx, discs(0.8), 0.7);
         }},
        {"a source drawn into again, and a source freed",
         [](Context& ctx) {
             auto scratch = Context::create({60, 40}, 1);
             scratch->drawImage(*discs(0.4), {0, 0, 60, 40});
             ctx.drawImage(*scratch->image(), {0, 0, 60, 40});
             // The first draw of scratch must keep showing the discs though its source turns red
             // before the batch ends; only the second draw may show red.
             scratch->setFillColor(Color::rgba(1, 0, 0, 1));
             scratch->fillRect({0, 0, 60, 40});
             ctx.drawImage(*scratch->image(), {60, 0, 60, 40});
             {
                 // This context goes away at the end of the block, while its picture may still be
                 // waiting in the batch.
                 auto temporary = Context::create({60, 40}, 1);
                 temporary->drawImage(*discs(0.55), {0, 0, 60, 40});
                 ctx.drawImage(*temporary->image(), {0, 80, 60, 40});
             }
             // New pictures of the same size may take the freed pixels.
             for (int i = 0; i < 4; ++i) {
                 auto other = Context::create({60, 40}, 1);
                 // Solid green would show up in the frame if the queued draw read reused memory.
                 other->setFillColor(Color::rgba(0, 1, 0, 1));
                 other->fillRect({0, 0, 60, 40});
             }
             gridOfPictures(ctx, discs(0.15), 0.8);
         }},
    };
}

ImagePtr drawn(const Step& step, bool batched) {
    auto ctx = Context::create({340, 440}, 2);
    ctx->setFillColor(Color::white(0.9));
    ctx->fillRect({0, 0, 340, 440});
    if (batched) {
        // The batch closes at the end of this block, so everything gathered is done before
        // makeImage takes the result.
        CompositeBatch batch(*ctx);
        step.draw(*ctx);
    } else {
        step.draw(*ctx);
    }
    return ctx->makeImage();
}

TEST(CompositeBatch, GivesThePixelsOfCompositingEachAtOnce) {
    for (const Step& step : steps()) {
        SCOPED_TRACE(step.name);
        // Each run builds its own context and pictures, so the two results share no pixels.
        EXPECT_TRUE(samePixels(*drawn(step, false), *drawn(step, true)));
    }
}

TEST(CompositeBatch, GathersUntilClosedOrRead) {
    auto ctx = Context::create({100, 100}, 1);
    // Taken before the batch opens, so the probe can look at the raw pixels without asking the
    // context for its image, which would make the gathered work happen.
    ImagePtr target = ctx->image();
    auto picture = Image::filled(10, 10, Color::rgba(0, 0, 1, 1));
    auto probe = [&] { return target->row(5)[5]; };
    {
        CompositeBatch batch(*ctx);
        ctx->drawImage(*picture, {0, 0, 10, 10});
        EXPECT_EQ(probe(), 0u);  // gathered, not done yet
        // Reading the picture through its context does what is gathered.
        EXPECT_EQ(ctx->image()->colorAt(5, 5).b, 1);
        ctx->drawImage(*picture, {20, 0, 10, 10});
        // Reading did not end the batch: a later draw is gathered again.
        EXPECT_EQ(target->row(5)[25], 0u);
        {
            // A second batch on the thread gathers nothing.
            auto other = Context::create({20, 20}, 1);
            // Opened while the outer batch still holds the picture at x = 20, which must survive
            // until the outer one closes.
            CompositeBatch inner(*other);
            other->drawImage(*picture, {0, 0, 10, 10});
            EXPECT_NE(other->image()->row(5)[5], 0u);
        }
    }
    EXPECT_NE(target->row(5)[25], 0u);  // done when the batch closed
}

}  // namespace
