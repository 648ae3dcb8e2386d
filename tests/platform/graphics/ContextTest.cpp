/*
 * Draws into small graphics::Context pictures and reads single pixels back to check where shapes,
 * shadows, layers, patterns and images land. Each test sets state first (transform, clip, colour,
 * alpha, shadow), then draws, then probes ctx->image(), because state only affects the drawing
 * that follows it. Drawing coordinates are points, while probe coordinates are pixels, so at scale
 * 2 a probe position is twice the point position. Shapes mostly end on whole pixels, which lets
 * many checks ask for exact values.
 */
#include "platform/graphics/Context.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/TestColors.h"

using namespace graphics;
using foundation::AffineTransform;
using foundation::Rect;

namespace {

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::kYellow;

// Colours run row by row from the top left: in a 2 x 2 picture index 3 goes to row 3 / 2 = 1,
// column 3 % 2 = 1. The vector must hold at least w * h colours, as nothing checks its length.
// Rows are written directly, so markDirty() follows the last write.
ImagePtr pixels(int w, int h, const std::vector<Color>& colors) {
    ImagePtr img = Image::create(w, h);
    for (int i = 0; i < w * h; ++i) img->row(i / w)[i % w] = colors[i].premultipliedPixel();
    img->markDirty();
    return img;
}

double alphaAt(const Image& img, int x, int y) { return img.colorAt(x, y).a; }

}  // namespace

TEST(Context, UserSpaceIsInPointsAtTheContextScaleUnderTransforms) {
    struct Case {
        const char* name;
        std::function<void(Context&)> transform;
        int filledX, filledY;  // a pixel the unit square at the origin lands on
        int emptyX, emptyY;
    };
    // At scale 2 the unit square is 2 x 2 pixels. Translating by (3, 1) puts it on columns 6 to 7
    // and rows 2 to 3, so (7, 3) is its last pixel. The quarter turn sends (x, y) to (-y, x)
    // before the move by 5, which gives points 4 to 5 across, or columns 8 to 9.
    const Case cases[] = {
        {"none", [](Context&) {}, 1, 1, 3, 3},
        {"translate", [](Context& c) { c.translate(3, 1); }, 7, 3, 1, 1},
        {"scale", [](Context& c) { c.scaleBy(3, 1); }, 5, 1, 1, 3},
        {"rotate quarter", [](Context& c) { c.translate(5, 0); c.rotate(M_PI / 2); }, 8, 1, 10, 1},
        {"concat", [](Context& c) { c.concat(AffineTransform::translation(0, 4)); }, 1, 9, 1, 1},
    };
    for (const Case& c : cases) {
        auto ctx = Context::create({10, 10}, 2);
        ASSERT_EQ(ctx->image()->pixelWidth(), 20);
        // The transform is set before the fill, on a context made anew for each case, so no case
        // inherits another's matrix.
        c.transform(*ctx);
        ctx->setFillColor(kRed);
        ctx->fillRect({0, 0, 1, 1});
        EXPECT_EQ(ctx->image()->colorAt(c.filledX, c.filledY), kRed) << c.name;
        EXPECT_EQ(alphaAt(*ctx->image(), c.emptyX, c.emptyY), 0) << c.name;
    }
}

TEST(Context, FillRulesClipAndSaveRestore) {
    Path frame;
    frame.addRect({0, 0, 20, 20});
    frame.addRect({5, 5, 10, 10});  // same direction: a hole only for even-odd
    // At (10, 10) both rectangles wind the same way and the count is 2: not zero, so NonZero fills
    // it, but even, so EvenOdd leaves a hole. At (2, 2) the count is 1 and both rules fill. No
    // fill colour is set, so the expected alpha of 1 also relies on an opaque default.
    for (auto [rule, holeAlpha] : {std::pair{FillRule::NonZero, 1.0}, {FillRule::EvenOdd, 0.0}}) {
        auto ctx = Context::create({20, 20});
        ctx->fillPath(frame, rule);
        EXPECT_EQ(alphaAt(*ctx->image(), 10, 10), holeAlpha);
        EXPECT_EQ(alphaAt(*ctx->image(), 2, 2), 1);
    }

    auto ctx = Context::create({20, 20});
    ctx->setFillColor(kBlue);
    // Saves the blue fill and the absence of a clip, which the last fill of this test needs back.
    ctx->save();
    Path circle;
    circle.addEllipse({0, 0, 10, 10});
    ctx->clip(circle);
    ctx->setFillColor(kRed);
    ctx->fillAll();
    ctx->restore();
    ctx->restore();  // one too many: ignored
    EXPECT_EQ(ctx->image()->colorAt(5, 5), kRed);
    EXPECT_EQ(alphaAt(*ctx->image(), 0, 0), 0);  // corner outside the circle
    EXPECT_EQ(alphaAt(*ctx->image(), 15, 15), 0);
    // This square lies wholly outside the 10 x 10 circle, so it can show only if the clip has
    // gone, and in blue only if the colour was restored too.
    ctx->fillRect({12, 12, 4, 4});  // clip and colour are back
    EXPECT_EQ(ctx->image()->colorAt(14, 14), kBlue);
}

TEST(Context, StrokeWidthCapsAndDashes) {
    auto ctx = Context::create({40, 40});
    ctx->setLineWidth(4);
    ctx->strokeLine({10, 10}, {30, 10});  // rows 8..11, butt ends at x 10 and 30
    ctx->setLineCap(LineCap::Square);
    ctx->strokeLine({10, 20}, {30, 20});  // ends pushed out by 2
    // Caps apply to every dash. Square ones would lengthen each dash by 2 at both ends and shrink
    // the gaps from 5 to 1.
    ctx->setLineCap(LineCap::Butt);
    // The pattern starts at x 0, so dashes cover 0 to 5 and 10 to 15, with gaps at 5 to 10 and 15
    // to 20.
    ctx->setLineDash(0, {5, 5});
    ctx->strokeLine({0, 30}, {40, 30});
    const Image& img = *ctx->image();
    struct Probe { int x, y; double alpha; };
    // Every edge falls between pixels, so alphas are exactly 0 or 1. The square caps stretch
    // 10..30 to 8..32, which covers columns 8 and 31 but not 7.
    for (const Probe& p : std::vector<Probe>{
             {20, 8, 1}, {20, 11, 1}, {20, 7, 0}, {20, 12, 0},  // width
             {8, 10, 0}, {31, 10, 0},                             // butt
             {8, 20, 1}, {31, 20, 1}, {7, 20, 0},                 // square
             {2, 30, 1}, {7, 30, 0}, {12, 30, 1}, {17, 30, 0},    // dashes
         })
        EXPECT_EQ(alphaAt(img, p.x, p.y), p.alpha) << p.x << "," << p.y;
}

TEST(Context, ShadowsLandOutsideTheShapeWithAGaussianFalloff) {
    auto ctx = Context::create({100, 100});
    ctx->setShadow({6, 6}, 0, Color::rgba(0, 0, 1, 1));
    ctx->setFillColor(kRed);
    // The shape covers pixels 10 to 29 and its shadow 16 to 35 on both axes, so (33, 33) sees only
    // shadow and (37, 37) sees neither.
    ctx->fillRect({10, 10, 20, 20});
    EXPECT_EQ(ctx->image()->colorAt(20, 20), kRed);
    EXPECT_EQ(ctx->image()->colorAt(33, 33), kBlue);  // shadow only
    EXPECT_EQ(alphaAt(*ctx->image(), 37, 37), 0);

    // A glow: no offset, blur 10 (sigma 5 px). Half strength at the edge,
    // about 16% one sigma out, nothing three and a half sigmas out.
    auto glow = Context::create({100, 100});
    glow->setShadow({0, 0}, 10, Color::rgba(0, 1, 0, 1));
    glow->setFillColor(kRed);
    // The shape fills the full height, so at row 50 its ends are ten sigmas away and only the left
    // edge at x 40 shapes the falloff.
    glow->fillRect({40, 0, 60, 100});
    const Image& g = *glow->image();
    // Pixel centres sit half a pixel in, which the tolerances allow for: column 39 is 0.5 px out
    // (about 0.46), column 35 is 4.5 px out (about 0.18). Column 22 is 17.5 px out, where the tail
    // is too faint for an 8-bit alpha.
    double atEdge = alphaAt(g, 39, 50), sigmaOut = alphaAt(g, 35, 50), far = alphaAt(g, 22, 50);
    EXPECT_NEAR(atEdge, 0.5, 0.08);
    EXPECT_NEAR(sigmaOut, 0.16, 0.05);
    EXPECT_EQ(far, 0);
    // Alpha may stay level but must not drop from one column to the next on the way to the edge.
    for (int x = 25; x < 40; ++x) EXPECT_LE(alphaAt(g, x - 1, 50), alphaAt(g, x, 50)) << x;
    EXPECT_EQ(g.colorAt(60, 50), kRed);
}

TEST(Context, ShadowScalesWithTheContextAndIgnoresTheTransform) {
    auto ctx = Context::create({50, 50}, 2);
    ctx->scaleBy(3, 3);
    // The offset is 4 points x 2 = 8 pixels, so the shadow covers columns 8 to 19 and shows from
    // 12 on. If the transform counted as well, the offset would be 24 and column 15 would be
    // empty.
    ctx->setShadow({4, 0}, 0, kBlue);
    ctx->setFillColor(kRed);
    ctx->fillRect({0, 0, 2, 2});  // 12 x 12 pixels; shadow 8 px to the right
    EXPECT_EQ(ctx->image()->colorAt(15, 5), kBlue);
    EXPECT_EQ(alphaAt(*ctx->image(), 21, 5), 0);
}

TEST(Context, TransparencyLayerCompositesAsOnePicture) {
    auto ctx = Context::create({30, 10});
    // Set before the layer begins, so it applies once, to the finished layer. Applied to each fill
    // instead, the overlap at columns 10 to 19 would reach 0.5 + 0.5 x 0.5 = 0.75.
    ctx->setAlpha(0.5);
    ctx->beginTransparencyLayer();
    ctx->setFillColor(kRed);
    ctx->fillRect({0, 0, 20, 10});
    ctx->fillRect({10, 0, 20, 10});  // overlap must not look darker
    // cairoContext() is asked for again after the layer has begun, not kept from before it.
    cairo_set_source_rgba(ctx->cairoContext(), 0, 0, 1, 1);  // Cairo drawing joins the layer
    cairo_rectangle(ctx->cairoContext(), 25, 0, 5, 10);
    cairo_fill(ctx->cairoContext());
    ctx->endTransparencyLayer();
    EXPECT_NEAR(alphaAt(*ctx->image(), 5, 5), 0.5, 0.01);
    EXPECT_NEAR(alphaAt(*ctx->image(), 15, 5), 0.5, 0.01);
    // colorAt() gives the colour without its alpha multiplied in, so blue reads 1 although the
    // pixel is half transparent.
    EXPECT_NEAR(ctx->image()->colorAt(27, 5).b, 1, 0.01);
    EXPECT_NEAR(alphaAt(*ctx->image(), 27, 5), 0.5, 0.01);
}

TEST(Context, TemplatePicturesTakeTheTint) {
    // Opaque, half and clear pixels of various colours.
    ImagePtr tmpl = pixels(3, 1, {kGreen, Color::rgba(1, 0, 1, 0.5), Color::clear()});
    auto ctx = Context::create({30, 10});
    // Each template pixel becomes a block 10 wide. Without smoothing the blocks keep hard borders,
    // and the probes at 5, 15 and 25 read one source pixel each.
    ctx->setInterpolationQuality(InterpolationQuality::None);
    // Only the template's alpha should count: the half-transparent magenta pixel must come out as
    // half-transparent blue with no red left.
    ctx->drawTemplateImage(*tmpl, {0, 0, 30, 10}, kBlue);
    EXPECT_EQ(ctx->image()->colorAt(5, 5), kBlue);
    Color half = ctx->image()->colorAt(15, 5);
    EXPECT_NEAR(half.a, 0.5, 0.01);
    EXPECT_NEAR(half.b, 1, 0.01);
    EXPECT_EQ(half.r, 0);
    EXPECT_EQ(alphaAt(*ctx->image(), 25, 5), 0);
}

TEST(Context, PatternColoursTileFromTheBaseOrigin) {
    // Even columns and rows show red, odd columns on even rows green, even columns on odd rows
    // blue.
    ImagePtr tile = pixels(2, 2, {kRed, kGreen, kBlue, kYellow});
    struct Case { const char* name; double patternScale; double shift; int x, y; Color want; };
    for (const Case& c : std::vector<Case>{
             {"plain", 1, 0, 4, 4, kRed}, {"plain next", 1, 0, 5, 4, kGreen}, {"plain below", 1, 0, 4, 5, kBlue},
             {"transform does not move tiles", 1, 1, 4, 4, kRed},
             {"scaled tile", 2, 0, 4, 4, kRed}, {"scaled tile next", 2, 0, 6, 4, kGreen}, {"scaled same", 2, 0, 5, 5, kRed},
         }) {
        auto ctx = Context::create({12, 12});
        ctx->setInterpolationQuality(InterpolationQuality::None);
        // If the tiles moved along with a shift of 1, pixel (4, 4) would show the tile's second
        // column, green instead of red.
        ctx->translate(c.shift, 0);
        ctx->setFillPaint(Paint::tiled(tile, c.patternScale));
        // The rectangle starts at 3, which is not a multiple of the tile size. Tiling from its
        // corner would put yellow at (4, 4). At pattern scale 2 each tile pixel covers 2 x 2, so
        // columns 4 and 5 are red and 6 is green.
        ctx->fillRect({3, 3, 6, 6});
        EXPECT_EQ(ctx->image()->colorAt(c.x, c.y), c.want) << c.name;
        EXPECT_EQ(alphaAt(*ctx->image(), 1, 1), 0) << c.name;
    }
}

TEST(Context, StretchablePicturesKeepTheirCornersUnscaled) {
    // 9 x 9: 3 x 3 corners red, green, blue, yellow, a black marker in the
    // top-left pixel, grey edges and a white middle.
    ImagePtr src = Image::filled(9, 9, Color::white(0.5));
    auto put = [&](int x0, int y0, int w, int h, Color c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) src->row(y)[x] = c.premultipliedPixel();
    };
    put(0, 0, 3, 3, kRed);
    put(6, 0, 3, 3, kGreen);
    put(0, 6, 3, 3, kBlue);
    put(6, 6, 3, 3, kYellow);
    put(3, 3, 3, 3, Color::whiteColor());
    // The marker must come after the red corner, which would otherwise paint over it.
    put(0, 0, 1, 1, Color::black());
    src->markDirty();
    auto ctx = Context::create({40, 30});
    // With insets of 3 the corners stay 3 x 3, and the 3 x 3 middle stretches to 24 x 14, over
    // columns 8 to 31 and rows 8 to 21.
    ctx->drawStretchableImage(*src, {5, 5, 30, 20}, {3, 3, 3, 3});
    const Image& img = *ctx->image();
    struct Probe { int x, y; Color want; };
    // Probes sit in pairs on both sides of a seam: (7, 7) is the last red pixel and (8, 7) the
    // first grey one, (7, 21) is still edge and (7, 22) already corner.
    for (const Probe& p : std::vector<Probe>{
             {5, 5, Color::black()}, {6, 6, kRed}, {7, 7, kRed}, {8, 7, Color::white(0.5)},
             {33, 6, kGreen}, {32, 7, kGreen}, {31, 7, Color::white(0.5)},
             {6, 23, kBlue}, {33, 23, kYellow}, {7, 22, kBlue}, {7, 21, Color::white(0.5)},
             {20, 15, Color::whiteColor()}, {4, 4, Color::clear()}, {35, 25, Color::clear()},
         }) {
        Color got = img.colorAt(p.x, p.y);
        EXPECT_NEAR(got.r, p.want.r, 0.02) << p.x << "," << p.y;
        EXPECT_NEAR(got.g, p.want.g, 0.02) << p.x << "," << p.y;
        EXPECT_NEAR(got.b, p.want.b, 0.02) << p.x << "," << p.y;
        EXPECT_NEAR(got.a, p.want.a, 0.02) << p.x << "," << p.y;
    }
}

TEST(Context, DrawImageAppliesOrientationAlphaAndScale) {
    // Stored 4 x 2, left half red, right half green; Right shows it 2 x 4
    // with red on top.
    ImagePtr img = pixels(4, 2, {kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen});
    img->setOrientation(Orientation::Right);
    auto ctx = Context::create({4, 8});
    ctx->setInterpolationQuality(InterpolationQuality::None);
    // The upright 2 x 4 picture is doubled to 4 x 8, so red fills rows 0 to 3 and green rows 4 to
    // 7.
    ctx->drawImage(*img, {0, 0, 4, 8});
    EXPECT_EQ(ctx->image()->colorAt(2, 1), kRed);
    EXPECT_EQ(ctx->image()->colorAt(2, 6), kGreen);

    auto faded = Context::create({4, 4}, 2);
    faded->setAlpha(0.5);
    ImagePtr still = Image::filled(2, 2, kBlue);
    // Points 1 to 3 at scale 2 are pixels 2 to 5, so (3, 3) is inside and (1, 1) just outside.
    faded->drawImage(*still, {1, 1, 2, 2});
    EXPECT_NEAR(alphaAt(*faded->image(), 3, 3), 0.5, 0.01);
    EXPECT_EQ(alphaAt(*faded->image(), 1, 1), 0);
}

TEST(Context, OpaqueContextsYieldOpaquePictures) {
    auto ctx = Context::create({3.5, 2}, 2, true);
    ASSERT_EQ(ctx->image()->pixelWidth(), 7);
    ctx->setFillColor(Color::rgba(1, 0, 0, 0.5));
    ctx->fillRect({0, 0, 1, 1});
    // Point 2 is pixel 4. In an opaque context clearing must leave black there, not transparency,
    // and the half red above must have blended with black to 0.5.
    ctx->clearRect({2, 0, 1, 1});
    ImagePtr out = ctx->makeImage();
    EXPECT_EQ(out->colorAt(0, 0).a, 1);
    EXPECT_NEAR(out->colorAt(0, 0).r, 0.5, 0.01);
    EXPECT_EQ(out->colorAt(4, 0), Color::black());
    EXPECT_EQ(Context::create({0, 5}), nullptr);
}

// Cairo refuses a singular matrix and stops drawing for good; here a
// transform that flattens space draws nothing until the matching restore,
// and a transform with values that are not finite is ignored.
TEST(Context, FlatteningTransformsDrawNothingUntilRestored) {
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        const char* name;
        std::function<void(Context&)> transform;
        bool drawsAsBefore;  // ignored rather than flattening
    };
    // The first four have a zero determinant, for example 1 x 4 - 2 x 2 = 0 for the parallel axes.
    // The others carry a value that is not finite.
    const Case cases[] = {
        {"zero scale", [](Context& c) { c.scaleBy(0, 0); }, false},
        {"zero width", [](Context& c) { c.scaleBy(0, 1); }, false},
        {"concat of parallel axes", [](Context& c) { c.concat({1, 2, 2, 4, 3, 3}); }, false},
        {"set to a zero matrix", [](Context& c) { c.setTransform({0, 0, 0, 0, 5, 5}); }, false},
        {"translate by nan", [nan](Context& c) { c.translate(nan, 1); }, true},
        {"rotate by infinity", [inf](Context& c) { c.rotate(inf); }, true},
        {"concat with infinity", [inf](Context& c) { c.concat({inf, 0, 0, 1, 0, 0}); }, true},
        {"scale by nan", [nan](Context& c) { c.scaleBy(nan, 1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ctx = Context::create({10, 10});
        // Saved before the transform, so that the restore below is the matching one.
        ctx->save();
        AffineTransform before = ctx->transform();
        c.transform(*ctx);
        AffineTransform during = ctx->transform();
        EXPECT_TRUE(std::isfinite(during.a) && std::isfinite(during.d) && std::isfinite(during.tx));
        ctx->setFillColor(kRed);
        ctx->fillRect({0, 0, 10, 10});
        ctx->drawImage(*pixels(1, 1, {kRed}), {0, 0, 10, 10});
        EXPECT_EQ(alphaAt(*ctx->image(), 5, 5), c.drawsAsBefore ? 1 : 0);
        // Holds for the flattening cases too: transform() goes on reporting the finite matrix from
        // before.
        EXPECT_EQ(during.a, before.a);
        ctx->restore();

        // The context still draws afterwards.
        ctx->setFillColor(kBlue);
        ctx->fillRect({0, 0, 4, 4});
        EXPECT_EQ(ctx->image()->colorAt(1, 1), kBlue);
        // A Cairo context keeps its first error for good, so success here shows that no singular
        // matrix reached it.
        EXPECT_EQ(cairo_status(ctx->cairoContext()), CAIRO_STATUS_SUCCESS);
    }
}
