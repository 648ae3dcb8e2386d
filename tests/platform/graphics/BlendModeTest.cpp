/*
 * Works out what a blend mode should give in double precision, draws the same colours into an
 * 8-bit picture through a Context, and compares single pixels. A table pairs modes with reference
 * functions that take a straight source and backdrop colour and return a premultiplied result.
 * Small adapters bring three kinds of formula to that one shape: per channel, over the whole
 * colour, and on premultiplied values. Colours are quantized before either side uses them, so both
 * start from the same pixel values. Pixels are read once the drawing Context has gone out of
 * scope, inside the shape for the formula and outside it for an unchanged backdrop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/graphics/Context.h"

using namespace graphics;

namespace {

using RGB = std::array<double, 3>;
using Separable = std::function<double(double cb, double cs)>;
using NonSeparable = std::function<RGB(const RGB& cb, const RGB& cs)>;

// The weights add up to 1, so adding the same amount to each channel raises the result by exactly
// that amount; setLum relies on this.
double lum(const RGB& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }
// Brings channels back into 0..1 by shrinking their distance from the luminosity, which therefore
// stays the same. With {1.2, 0.5, 0.2} the luminosity is 0.677 and the factor 0.323 / 0.523,
// giving about {1, 0.568, 0.382}.
RGB clipColor(RGB c) {
    double l = lum(c), n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        // For inputs in 0..1 the channels spread over at most 1, so a minimum below 0 and a
        // maximum above 1 cannot occur together. That is why n and x, measured before the loop,
        // still hold while the channels change.
        if (n < 0) v = l + (v - l) * l / (l - n);
        if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}
// Shifts the channels equally to reach luminosity l, then clips, since the shift may push a
// channel out of range. Expects l in 0..1, which keeps clipColor's divisors above zero.
RGB setLum(RGB c, double l) {
    double d = l - lum(c);
    for (double& v : c) v += d;
    return clipColor(c);
}
double sat(const RGB& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }
// Stretches the channels so that the smallest becomes 0 and the largest s, with the middle one in
// proportion. {0.2, 0.8, 0.5} with s = 0.3 becomes {0, 0.3, 0.15}.
RGB setSat(RGB c, double s) {
    int mx = 0, mn = 0;
    for (int i = 1; i < 3; ++i) {
        if (c[i] > c[mx]) mx = i;
        if (c[i] < c[mn]) mn = i;
    }
    // The indices stay equal only when all three channels are equal; a grey has no saturation to
    // stretch, and the division below would be by zero.
    if (mx == mn) return {0, 0, 0};
    // The indices 0, 1 and 2 add up to 3, so this leaves the one that is neither largest nor
    // smallest.
    int md = 3 - mx - mn;
    // The middle channel goes first because it needs the old largest and smallest values, which
    // the next lines overwrite.
    c[md] = (c[md] - c[mn]) * s / (c[mx] - c[mn]);
    c[mx] = s;
    c[mn] = 0;
    return c;
}

// Multiplies by 2cs in the lower half and screens with 2cs - 1 in the upper; both give cb at cs =
// 0.5. For cb = 0.4 and cs = 0.75 it is 0.4 + 0.5 - 0.2 = 0.7. Overlay uses it with the arguments
// swapped.
double hardLight(double cb, double cs) { return cs <= 0.5 ? cb * 2 * cs : cb + (2 * cs - 1) - cb * (2 * cs - 1); }

// Channels in 0..1 already multiplied by alpha, the form in which the picture's bytes are
// compared.
struct Premul {
    double r, g, b, a;
};

Premul premul(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// Separable and non-separable modes: the blend formula inside the usual
// source-over-like compositing rule.
Premul blendComposite(Color s, Color d, const NonSeparable& B) {
    RGB cs{s.r, s.g, s.b}, cb{d.r, d.g, d.b};
    RGB mix = B(cb, cs);
    Premul out;
    double* o[3] = {&out.r, &out.g, &out.b};
    // Three areas add up: source alone, backdrop alone, and the overlap, where only the mix
    // counts. Alphas 0.6 and 0.7 weigh them 0.18, 0.28 and 0.42, which sum to the 0.88 that out.a
    // gets below.
    for (int i = 0; i < 3; ++i)
        *o[i] = cs[i] * s.a * (1 - d.a) + cb[i] * d.a * (1 - s.a) + s.a * d.a * mix[i];
    out.a = s.a + d.a * (1 - s.a);
    return out;
}

// The formula is captured by value because the returned function outlives the parameter.
NonSeparable perChannel(Separable f) {
    return [f](const RGB& cb, const RGB& cs) { return RGB{f(cb[0], cs[0]), f(cb[1], cs[1]), f(cb[2], cs[2])}; };
}

// Porter-Duff style modes on premultiplied colours: R = S fs + D fd per channel.
using PD = std::function<Premul(Premul S, Premul D)>;
// Both weights may depend on both alphas, and alpha is weighted just like the colours. Source-atop
// with alphas 0.6 and 0.7 gives 0.6 * 0.7 + 0.7 * 0.4 = 0.7, the backdrop's own alpha.
PD porterDuff(std::function<double(double sa, double da)> fs, std::function<double(double sa, double da)> fd) {
    return [fs, fd](Premul S, Premul D) {
        double a = fs(S.a, D.a), b = fd(S.a, D.a);
        return Premul{S.r * a + D.r * b, S.g * a + D.g * b, S.b * a + D.b * b, S.a * a + D.a * b};
    };
}

// The reference takes straight colours, source first, while the blend formulas inside it take the
// backdrop first.
struct ModeCase {
    const char* name;
    BlendMode mode;
    std::function<Premul(Color s, Color d)> reference;
};

std::function<Premul(Color, Color)> separable(Separable f) {
    return [f](Color s, Color d) { return blendComposite(s, d, perChannel(f)); };
}
std::function<Premul(Color, Color)> nonSeparable(NonSeparable f) {
    return [f](Color s, Color d) { return blendComposite(s, d, f); };
}
std::function<Premul(Color, Color)> onPremultiplied(PD f) {
    return [f](Color s, Color d) { return f(premul(s), premul(d)); };
}

// Built on first use and returned by reference, so begin() and end() from separate calls belong to
// the same vector.
const std::vector<ModeCase>& modeCases() {
    static const std::vector<ModeCase> cases = {
        {"normal", BlendMode::Normal, separable([](double, double cs) { return cs; })},
        {"multiply", BlendMode::Multiply, separable([](double cb, double cs) { return cb * cs; })},
        {"screen", BlendMode::Screen, separable([](double cb, double cs) { return cb + cs - cb * cs; })},
        {"overlay", BlendMode::Overlay, separable([](double cb, double cs) { return hardLight(cs, cb); })},
        {"darken", BlendMode::Darken, separable([](double cb, double cs) { return std::min(cb, cs); })},
        {"lighten", BlendMode::Lighten, separable([](double cb, double cs) { return std::max(cb, cs); })},
        {"colorDodge", BlendMode::ColorDodge, separable([](double cb, double cs) {
             // The order of the tests matters: a black backdrop stays black even under a full
             // source, and cs = 1 never reaches the division. For cb = 0.2 and cs = 0.6 the result
             // is 0.5.
             return cb == 0 ? 0 : cs >= 1 ? 1 : std::min(1.0, cb / (1 - cs));
         })},
        {"colorBurn", BlendMode::ColorBurn, separable([](double cb, double cs) {
             // The mirror of dodge: a white backdrop stays white even when cs is 0, which would
             // otherwise divide by zero. For cb = 0.7 and cs = 0.5 it is 1 - 0.6 = 0.4.
             return cb >= 1 ? 1 : cs <= 0 ? 0 : 1 - std::min(1.0, (1 - cb) / cs);
         })},
        {"softLight", BlendMode::SoftLight, separable([](double cb, double cs) {
             if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
             // The polynomial and the square root both give 0.5 at cb = 0.25, so the curve has no
             // jump there.
             double dd = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
             return cb + (2 * cs - 1) * (dd - cb);
         })},
        {"hardLight", BlendMode::HardLight, separable(hardLight)},
        {"difference", BlendMode::Difference, separable([](double cb, double cs) { return std::fabs(cb - cs); })},
        {"exclusion", BlendMode::Exclusion, separable([](double cb, double cs) { return cb + cs - 2 * cb * cs; })},
        {"hue", BlendMode::Hue, nonSeparable([](const RGB& cb, const RGB& cs) { return setLum(setSat(cs, sat(cb)), lum(cb)); })},
        {"saturation", BlendMode::Saturation, nonSeparable([](const RGB& cb, const RGB& cs) { return setLum(setSat(cb, sat(cs)), lum(cb)); })},
        {"color", BlendMode::Color, nonSeparable([](const RGB& cb, const RGB& cs) { return setLum(cs, lum(cb)); })},
        {"luminosity", BlendMode::Luminosity, nonSeparable([](const RGB& cb, const RGB& cs) { return setLum(cb, lum(cs)); })},
        {"clear", BlendMode::Clear, onPremultiplied(porterDuff([](double, double) { return 0.0; }, [](double, double) { return 0.0; }))},
        {"copy", BlendMode::Copy, onPremultiplied(porterDuff([](double, double) { return 1.0; }, [](double, double) { return 0.0; }))},
        {"sourceIn", BlendMode::SourceIn, onPremultiplied(porterDuff([](double, double da) { return da; }, [](double, double) { return 0.0; }))},
        {"sourceOut", BlendMode::SourceOut, onPremultiplied(porterDuff([](double, double da) { return 1 - da; }, [](double, double) { return 0.0; }))},
        {"sourceAtop", BlendMode::SourceAtop, onPremultiplied(porterDuff([](double, double da) { return da; }, [](double sa, double) { return 1 - sa; }))},
        {"destinationOver", BlendMode::DestinationOver, onPremultiplied(porterDuff([](double, double da) { return 1 - da; }, [](double, double) { return 1.0; }))},
        {"destinationIn", BlendMode::DestinationIn, onPremultiplied(porterDuff([](double, double) { return 0.0; }, [](double sa, double) { return sa; }))},
        {"destinationOut", BlendMode::DestinationOut, onPremultiplied(porterDuff([](double, double) { return 0.0; }, [](double sa, double) { return 1 - sa; }))},
        {"destinationAtop", BlendMode::DestinationAtop, onPremultiplied(porterDuff([](double, double da) { return 1 - da; }, [](double sa, double) { return sa; }))},
        {"XOR", BlendMode::XOR, onPremultiplied(porterDuff([](double, double da) { return 1 - da; }, [](double sa, double) { return 1 - sa; }))},
        {"plusDarker", BlendMode::PlusDarker, onPremultiplied([](Premul S, Premul D) {
             // The darkness of each side, alpha minus channel, is added and taken from the joint
             // alpha. Opaque 0.7 and 0.6 give 1 - (0.3 + 0.4) = 0.3, and sums darker than black
             // stop at 0.
             double ra = std::min(1.0, S.a + D.a);
             auto ch = [&](double s, double d) { return std::max(0.0, ra - ((D.a - d) + (S.a - s))); };
             return Premul{ch(S.r, D.r), ch(S.g, D.g), ch(S.b, D.b), ra};
         })},
        {"plusLighter", BlendMode::PlusLighter, onPremultiplied([](Premul S, Premul D) {
             return Premul{std::min(1.0, S.r + D.r), std::min(1.0, S.g + D.g), std::min(1.0, S.b + D.b), std::min(1.0, S.a + D.a)};
         })},
    };
    return cases;
}

// The colour an 8-bit premultiplied pixel really holds.
Color quantized(Color c) { return Color::fromPremultipliedPixel(c.premultipliedPixel()); }

// Leaves the channels premultiplied, since dividing by a small alpha would magnify the rounding of
// the bytes.
Premul readPremul(const Image& img, int x, int y) {
    uint32_t px = img.row(y)[x];
    return {((px >> 16) & 0xff) / 255.0, ((px >> 8) & 0xff) / 255.0, (px & 0xff) / 255.0, (px >> 24) / 255.0};
}

}  // namespace

// Every mode against its formula, for source and destination pairs with
// partial alpha, filled inside a rectangle; outside it nothing changes.
TEST(BlendMode, EveryModeMatchesItsFormulaAndStaysInsideTheShape) {
    // The pairs cover both colours partly clear, an opaque source and an opaque backdrop.
    struct Pair { Color s, d; };
    const Pair pairs[] = {
        {Color::rgba(0.8, 0.3, 0.1, 0.6), Color::rgba(0.2, 0.5, 0.9, 0.7)},
        {Color::rgba(0.1, 0.9, 0.6, 1.0), Color::rgba(0.7, 0.2, 0.4, 0.5)},
        {Color::rgba(0.5, 0.6, 0.2, 0.3), Color::rgba(0.9, 0.8, 0.1, 1.0)},
        {Color::rgba(0.3, 0.2, 0.7, 0.8), Color::rgba(0.6, 0.4, 0.3, 0.9)},
    };
    // Three steps of an 8-bit channel, as the picture holds rounded values and the reference does
    // not.
    const double tol = 3.0 / 255;
    for (const ModeCase& mc : modeCases()) {
        for (const Pair& p : pairs) {
            Color s = quantized(p.s), d = quantized(p.d);
            ImagePtr img = Image::filled(12, 12, d);
            {
                Context ctx(img);
                ctx.setBlendMode(mc.mode);
                ctx.setFillColor(s);
                // Covers pixels 2 to 9 each way, so (6, 6) lies well inside and both corners
                // outside.
                ctx.fillRect({2, 2, 8, 8});
            }
            Premul want = mc.reference(s, d);
            Premul got = readPremul(*img, 6, 6);
            SCOPED_TRACE(std::string(mc.name) + " s.a=" + std::to_string(s.a) + " d.a=" + std::to_string(d.a));
            EXPECT_NEAR(got.r, want.r, tol);
            EXPECT_NEAR(got.g, want.g, tol);
            EXPECT_NEAR(got.b, want.b, tol);
            EXPECT_NEAR(got.a, want.a, tol);
            // Exact, because modes such as Copy and SourceIn give zero where there is no source
            // and would wipe these corners if applied to the whole picture.
            EXPECT_EQ(img->row(0)[0], d.premultipliedPixel()) << "changed outside the shape";
            EXPECT_EQ(img->row(11)[11], d.premultipliedPixel()) << "changed outside the shape";
        }
    }
}

// Strokes and tinted templates take the path that masks by coverage: the
// modes still hold inside and leave the rest alone.
TEST(BlendMode, StrokesAndTemplatesAreBoundedToo) {
    const Color d = quantized(Color::rgba(0.2, 0.4, 0.8, 0.8)), s = quantized(Color::rgba(0.9, 0.1, 0.1, 0.5));
    // By their formulas SourceIn, DestinationIn and Copy erase the backdrop where the source is
    // empty, so a missing bound would show.
    for (BlendMode mode : {BlendMode::SourceIn, BlendMode::DestinationIn, BlendMode::PlusDarker, BlendMode::Copy}) {
        // The result is dereferenced unchecked, so a mode added to this list must also be in the
        // table.
        const ModeCase& mc = *std::find_if(modeCases().begin(), modeCases().end(), [&](const ModeCase& c) { return c.mode == mode; });
        SCOPED_TRACE(mc.name);
        Premul want = mc.reference(s, d);
        ImagePtr img = Image::filled(20, 20, d);
        ImagePtr mask = Image::create(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 2; ++x) mask->row(y)[x] = 0xff000000u;  // left half opaque
        mask->markDirty();
        {
            Context ctx(img);
            ctx.setBlendMode(mode);
            ctx.setStrokeColor(s);
            ctx.setLineWidth(4);
            ctx.strokeLine({0, 4}, {20, 4});  // rows 2..5
            // The 4 pixel mask is drawn at twice its size, so its opaque half covers x 0 to 3 and
            // its clear half x 4 to 7.
            ctx.drawTemplateImage(*mask, {0, 12, 8, 8}, s);  // x 0..3 covered
        }
        for (auto [x, y] : {std::pair{10, 3}, {2, 16}}) {
            Premul got = readPremul(*img, x, y);
            EXPECT_NEAR(got.r, want.r, 3.0 / 255) << x << "," << y;
            EXPECT_NEAR(got.a, want.a, 3.0 / 255) << x << "," << y;
        }
        // Between stroke and template, in the template's clear half, and to the right of the
        // template.
        for (auto [x, y] : {std::pair{10, 9}, {6, 16}, {15, 15}})
            EXPECT_EQ(img->row(y)[x], d.premultipliedPixel()) << "changed outside at " << x << "," << y;
    }
}
