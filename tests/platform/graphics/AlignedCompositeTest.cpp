// Pictures and colours drawn into whole-pixel rectangles are composited by
// our own kernels straight into the target. These tests hold them to
// Cairo's own operators on the same pixels, and check where they land
// under clips, layers and scales.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/graphics/BlendKernels.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/DrawOp.h"

using namespace graphics;
using foundation::Rect;

namespace {

// A picture of varied premultiplied pixels: clear, opaque and partial
// alphas, channels at 0, at alpha and in between; every third row wholly
// opaque and the next wholly clear (the runs kernels may take shortcuts on).
ImagePtr variedPicture(int w, int h, uint32_t seed) {
    ImagePtr img = Image::create(w, h);
    uint32_t state = seed;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 24; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t pick = y % 3 == 0 ? 1 : y % 3 == 1 ? 0 : next() % 5;
            uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : next();
            auto ch = [&] {
                uint32_t k = next() % 4;
                return k == 0 ? 0 : k == 1 ? a : next() * a / 255;
            };
            uint32_t r = ch(), g = ch(), b = ch();
            img->row(y)[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    img->markDirty();
    return img;
}

int channelDistance(uint32_t p, uint32_t q) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)));
    return worst;
}

// dst = plusDarker(src * alpha, dst) by its formula, one pixel.
uint32_t plusDarkerPixel(uint32_t s, uint32_t d) {
    int sa = s >> 24, da = d >> 24, ra = std::min(255, sa + da);
    uint32_t out = static_cast<uint32_t>(ra) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        int sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        out |= static_cast<uint32_t>(std::max(0, ra - ((da - dc) + (sa - sc)))) << shift;
    }
    return out;
}

}  // namespace

// Every mode with a kernel, at full and partial alpha, on a picture whose
// width leaves a ragged end for the vector loops: the kernel's pixels are
// Cairo's (or the formula's, for plus-darker) within 2/255, and pixels
// outside the rectangle are untouched.
TEST(AlignedComposite, KernelsAgreeWithCairoOperatorsForEveryMode) {
    const int W = 24, H = 12;
    const Rect area{3, 2, 13, 7};
    ImagePtr top = variedPicture(13, 7, 7), bottom = variedPicture(W, H, 11);
    const BlendMode modes[] = {
        BlendMode::Normal, BlendMode::Multiply, BlendMode::Screen, BlendMode::Overlay, BlendMode::Darken,
        BlendMode::Lighten, BlendMode::ColorDodge, BlendMode::ColorBurn, BlendMode::SoftLight, BlendMode::HardLight,
        BlendMode::Difference, BlendMode::Exclusion, BlendMode::Clear, BlendMode::Copy, BlendMode::SourceIn,
        BlendMode::SourceOut, BlendMode::SourceAtop, BlendMode::DestinationOver, BlendMode::DestinationIn,
        BlendMode::DestinationOut, BlendMode::DestinationAtop, BlendMode::XOR, BlendMode::PlusDarker,
        BlendMode::PlusLighter};
    for (BlendMode mode : modes) {
        ASSERT_TRUE(hasBlendKernel(mode));
        for (double alpha : {1.0, 0.6}) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + " alpha " + std::to_string(alpha));
            ImagePtr ours = bottom->copy();
            {
                Context ctx(ours);
                ctx.setBlendMode(mode);
                ctx.setAlpha(alpha);
                ctx.drawImage(*top, area);
            }
            ImagePtr want = bottom->copy();
            if (mode == BlendMode::PlusDarker) {
                uint32_t a8 = static_cast<uint32_t>(alpha * 65535 + 0.5) >> 8;
                for (int y = 0; y < 7; ++y)
                    for (int x = 0; x < 13; ++x) {
                        uint32_t s = top->row(y)[x], scaled = 0;
                        for (int shift = 0; shift < 32; shift += 8) {
                            uint32_t t = ((s >> shift) & 0xff) * a8 + 128;
                            scaled |= ((t + (t >> 8)) >> 8) << shift;
                        }
                        uint32_t& d = want->row(2 + y)[3 + x];
                        d = plusDarkerPixel(scaled, d);
                    }
            } else {
                cairo_t* cr = cairo_create(want->surface());
                cairo_rectangle(cr, 3, 2, 13, 7);
                cairo_clip(cr);
                cairo_set_source_surface(cr, top->surface(), 3, 2);
                cairo_set_operator(cr, static_cast<cairo_operator_t>(cairoOperatorFor(mode)));
                cairo_paint_with_alpha(cr, alpha);
                cairo_destroy(cr);
                cairo_surface_flush(want->surface());
            }
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    bool inside = area.contains({x + 0.5, y + 0.5});
                    int tolerance = inside ? 2 : 0;
                    ASSERT_LE(channelDistance(ours->row(y)[x], want->row(y)[x]), tolerance)
                        << "at " << x << "," << y << std::hex << " ours " << ours->row(y)[x] << " want "
                        << want->row(y)[x];
                }
        }
    }
}

// Where aligned draws land: inside a whole-pixel clip only, at the right
// place inside transparency layers (whose pixels start at the clip's
// corner), and one picture pixel per device pixel at scale 2.
TEST(AlignedComposite, DrawsLandWhereCairoPutsThemUnderClipsLayersAndScale) {
    struct Case {
        const char* name;
        double scale;
        Rect clip;
        bool layer;
    };
    const Case cases[] = {
        {"clip", 1, {5, 3, 6, 4}, false},
        {"layer", 1, {4, 3, 9, 5}, true},
        {"scale 2 in a layer", 2, {2.5, 1.5, 5, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr top = variedPicture(static_cast<int>(10 * c.scale), static_cast<int>(6 * c.scale), 3);
        top->setScale(c.scale);
        ImagePtr bottom = variedPicture(static_cast<int>(16 * c.scale), static_cast<int>(10 * c.scale), 5);
        bottom->setScale(c.scale);
        auto draw = [&](ImagePtr target, bool shifted) {
            Context ctx(target);
            ctx.clipToRect(c.clip);
            if (c.layer) ctx.beginTransparencyLayer();
            ctx.setBlendMode(BlendMode::Multiply);
            // A shift of a millionth of a pixel keeps the result and takes Cairo's path.
            ctx.drawImage(*top, {2 + (shifted ? 1e-4 : 0), 1, 10, 6});
            if (c.layer) ctx.endTransparencyLayer();
        };
        ImagePtr ours = bottom->copy(), cairo = bottom->copy();
        draw(ours, false);
        draw(cairo, true);
        int changed = 0;
        for (int y = 0; y < ours->pixelHeight(); ++y)
            for (int x = 0; x < ours->pixelWidth(); ++x) {
                ASSERT_LE(channelDistance(ours->row(y)[x], cairo->row(y)[x]), 2) << "at " << x << "," << y;
                changed += ours->row(y)[x] != bottom->row(y)[x];
            }
        EXPECT_GT(changed, 0);
    }
}

// A faded picture is each byte times the alpha (rounded as 255ths) before
// source-over: exactly, on every width the vector loops split unevenly.
TEST(AlignedComposite, FadedSourceIsScaledExactlyBeforeSourceOver) {
    auto mul255 = [](uint32_t a, uint32_t b) {
        const uint32_t t = a * b + 128;
        return (t + (t >> 8)) >> 8;
    };
    for (uint32_t alpha : {0u, 1u, 77u, 128u, 254u})
        for (int width : {1, 7, 8, 9, 17, 33}) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << " width " << width);
            ImagePtr top = variedPicture(width, 4, 7u + alpha), bottom = variedPicture(width, 4, 99u);
            ImagePtr want = bottom->copy();
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint32_t s = top->row(y)[x], d = want->row(y)[x];
                    const uint32_t sa = mul255(s >> 24, alpha);
                    uint32_t out = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        const uint32_t sc = mul255((s >> shift) & 0xff, alpha), dc = (d >> shift) & 0xff;
                        out |= std::min(255u, sc + mul255(dc, 255 - sa)) << shift;
                    }
                    want->row(y)[x] = out;
                }
            compositeRows(BlendMode::Normal, top->data(), static_cast<size_t>(top->stride()), bottom->data(),
                          static_cast<size_t>(bottom->stride()), width, 4, alpha);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(bottom->row(y)[x], want->row(y)[x]) << "at " << x << "," << y;
        }
}

// A picture clipped to rounded corners on a picture of its own and then
// composited on whole pixels gives the very pixels of drawing it through
// the rounded clip (views keep their drawings clipped so): opaque and
// partly clear pictures, over opaque and partly clear backgrounds.
TEST(AlignedComposite, PictureClippedOnItsOwnEqualsDrawingItThroughTheClip) {
    for (int trial = 0; trial < 12; ++trial) {
        const double scale = trial % 2 ? 3 : 2, radius = 4 + trial % 5 * 2.5;
        const double w = 50 + trial % 4 * 3.3, h = 40 + trial % 3 * 1.7;
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        auto own = Context::create({w, h}, scale);
        for (int i = 0; i < 8; ++i) {
            own->setFillColor(Color::rgba(0.1 * i, 0.8 - 0.1 * i, 0.5, trial % 3 ? 1.0 : 0.6));
            own->fillRect({i * w / 8, 0, w / 8, h});
        }
        const Rect ownRect{0, 0, own->size().width, own->size().height};
        Path corners;
        corners.addRoundedRect({0, 0, w, h}, radius);
        auto through = Context::create({w + 20, h + 20}, scale), clippedFirst = Context::create({w + 20, h + 20}, scale);
        for (Context* c : {through.get(), clippedFirst.get()}) {
            c->setFillColor(Color::rgba(0.9, 0.3, 0.2, trial % 4 ? 1.0 : 0.5));
            c->fillRect({0, 0, w + 20, h + 20});
            c->translate(10, 10);
        }
        through->clip(corners);
        through->drawImage(*own->image(), ownRect);
        auto clipped = Context::create(ownRect.size, scale);
        clipped->clip(corners);
        clipped->drawImage(*own->image(), ownRect);
        clippedFirst->drawImage(*clipped->image(), ownRect);
        const Image& a = *through->image();
        const Image& b = *clippedFirst->image();
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                ASSERT_EQ(a.row(y)[x], b.row(y)[x]) << "at " << x << "," << y;
    }
}
