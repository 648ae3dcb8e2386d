/*
 * Draws styled text into off-screen pictures and judges the renderer by the pixels that come out:
 * where the ink lies, its colour and its alpha. Several cases first draw the bare letter, take the
 * middle row and edge columns of its solid stem with stemOf, then draw the same letter in the same
 * place with an effect and sample at distances from that stem. Positions are in picture pixels, so
 * a case that draws at another scale has to convert between points and pixels. Cases that lay the
 * text out themselves must repeat the box renderText uses, or their expected positions no longer
 * match the drawing.
 */
#include "platform/graphics/TextRenderer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "tests/support/TestColors.h"

namespace graphics {
namespace {

using foundation::Rect;
using foundation::Size;

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;

// A transparent picture of `size` points at `scale` with the text drawn into it.
ImagePtr render(Size size, const std::function<void(Context&)>& draw, double scale = 1,
                Color background = Color::clear()) {
    auto context = Context::create(size, scale);
    // With the default clear colour nothing is painted first, so the alpha of a pixel measures
    // only what the draw callback put there.
    if (background.a > 0) {
        context->setFillColor(background);
        context->fillAll();
    }
    draw(*context);
    return context->image();
}

// The text box starts 20 points in from the left and top and leaves 20 at the right. At the
// default size it is 260 wide and runs from y 20 to 140, which is why cases that build their own
// TextLayout pass 260 and add 20 to its coordinates.
ImagePtr renderText(const AttributedString& text, const TextDrawOptions& options = {}, double scale = 1,
                    Size size = {300, 160}, Color background = Color::clear()) {
    return render(size, [&](Context& c) { TextRenderer::draw(c, text, Rect(20, 20, size.width - 40, 120), options); },
                  scale, background);
}

// One heavy letter at 100 points gives a solid stem wide enough to sample inside, and black keeps
// it apart from red and blue effects by channel alone.
AttributedString bigI(Color color = Color::black()) {
    return AttributedString("I", TextAttributes(Font("CircularStd-Black", 100), color));
}

double alphaAt(const ImagePtr& img, int x, int y) { return img->colorAt(x, y).a; }

// The columns of a row where a picture is solid (alpha above 0.99).
std::vector<int> solidColumns(const ImagePtr& img, int y) {
    // Columns are gathered from left to right, so front() and back() are the outer edges of the
    // solid ink; a row with none gives an empty list.
    std::vector<int> xs;
    for (int x = 0; x < img->pixelWidth(); ++x)
        if (alphaAt(img, x, y) > 0.99) xs.push_back(x);
    return xs;
}

// The alpha-weighted mean column of everything drawn.
double inkCentreX(const ImagePtr& img) {
    // A partly covered pixel counts by its share: alpha 1 at column 10 and 0.5 at column 13 give
    // (10 + 6.5) / 1.5 = 11.
    double sum = 0, weight = 0;
    for (int y = 0; y < img->pixelHeight(); ++y)
        for (int x = 0; x < img->pixelWidth(); ++x) {
            double a = alphaAt(img, x, y);
            sum += a * x;
            weight += a;
        }
    // An empty picture gives -1, which lies below the lower bound of each alignment case, so
    // missing text fails there instead of dividing by zero.
    return weight > 0 ? sum / weight : -1;
}

// The vertical middle of the glyph "I" and its solid stem's first and last columns.
struct Stem {
    // Picture pixels, not points. Both columns belong to the stem, so its width is right - left +
    // 1; they are -1 if the row has no solid pixel.
    int y, left, right;
};
// Works on a drawing of the bare glyph, since a solid outline or shadow would be taken for part of
// the stem. Solid rows from 30 to 101, for example, give the middle row 65.
Stem stemOf(const ImagePtr& plain) {
    int top = -1, bottom = -1;
    for (int y = 0; y < plain->pixelHeight(); ++y)
        if (!solidColumns(plain, y).empty()) {
            // The top is set once, by the first solid row, while the bottom moves on with each
            // later one.
            if (top < 0) top = y;
            bottom = y;
        }
    int mid = (top + bottom) / 2;
    std::vector<int> xs = solidColumns(plain, mid);
    return {mid, xs.empty() ? -1 : xs.front(), xs.empty() ? -1 : xs.back()};
}

TEST(TextRendererTest, AlignmentMovesTheInk) {
    struct Case {
        TextAlignment alignment;
        // Bounds for the ink's centre in points. The box spans 20 to 280, so centred text should
        // balance near 150 and the other two near its ends.
        double minX, maxX;
    } cases[] = {{TextAlignment::Left, 20, 80}, {TextAlignment::Center, 140, 160}, {TextAlignment::Right, 220, 280}};
    for (const Case& c : cases) {
        AttributedString text("Hi", TextAttributes(Font("ArialMT", 30)));
        ParagraphStyle p;
        p.alignment = c.alignment;
        text.setParagraphStyle(p);
        for (double scale : {1.0, 2.0}) {
            // Dividing by the scale turns pixels back into points, so one pair of bounds serves
            // both scales: column 300 at scale 2 is 150 points.
            double centre = inkCentreX(renderText(text, {}, scale)) / scale;
            EXPECT_GT(centre, c.minX) << int(c.alignment) << " at " << scale;
            EXPECT_LT(centre, c.maxX) << int(c.alignment) << " at " << scale;
        }
    }
}

TEST(TextRendererTest, EachRunDrawsInItsOwnColour) {
    AttributedString text("IIII IIII", TextAttributes(Font("ArialMT", 40), kRed));
    // Characters 5 to 8, the second word, turn blue; the space at index 4 stays red but leaves no
    // ink.
    text.setColor({5, 4}, kBlue);
    ImagePtr img = renderText(text);
    // The bounds are relative to the layout, so 20 is added to reach picture coordinates. Both
    // words have the same letters, which puts the middle of the ink in the gap between them.
    Rect ink = TextLayout(text, 260).inkBounds();
    int y = int(20 + ink.midY());
    int redInk = 0, blueInk = 0, wrong = 0;
    for (int x = 0; x < img->pixelWidth(); ++x) {
        Color c = img->colorAt(x, y);
        // Edge pixels are only partly covered, so only solid ones are judged.
        if (c.a < 0.99) continue;
        bool left = x < 20 + ink.midX();
        if (left && c.r > 0.9 && c.b < 0.1) ++redInk;
        else if (!left && c.b > 0.9 && c.r < 0.1) ++blueInk;
        else ++wrong;
    }
    // Without these two minimums, a row that missed the letters would pass with no wrong pixels.
    EXPECT_GT(redInk, 10);
    EXPECT_GT(blueInk, 10);
    EXPECT_EQ(wrong, 0);
}

TEST(TextRendererTest, OutlineStrokesTheEdgeAndFillsOnlyWhenNegative) {
    ImagePtr plain = renderText(bigI());
    Stem stem = stemOf(plain);
    // A stroke reaches 4 points into the stem from each side, 8 together, so a stem wider than
    // that keeps a middle the stroke does not touch.
    ASSERT_GT(stem.right - stem.left, 12);
    int centre = (stem.left + stem.right) / 2;
    int justOutside = stem.left - 2;  // within the 4-point half width of an 8% stroke at 100 points
    int farOutside = stem.left - 12;
    // The bare glyph leaves this pixel empty, so colour found there later must come from the
    // stroke.
    ASSERT_LT(alphaAt(plain, justOutside, stem.y), 0.01);

    struct Case {
        double width;
        bool centreFilled;
    } cases[] = {{8, false}, {-8, true}};
    for (const Case& c : cases) {
        AttributedString text = bigI();
        text.setOutline(text.fullRange(), TextOutline{kRed, c.width});
        ImagePtr img = renderText(text);
        Color edge = img->colorAt(justOutside, stem.y);
        EXPECT_GT(edge.a, 0.99) << c.width;
        EXPECT_GT(edge.r, 0.9) << c.width;
        Color middle = img->colorAt(centre, stem.y);
        if (c.centreFilled) {
            EXPECT_GT(middle.a, 0.99);
            EXPECT_LT(middle.r, 0.1);  // the fill colour, black
        } else {
            EXPECT_LT(middle.a, 0.01);  // hollow letters
        }
        EXPECT_LT(alphaAt(img, farOutside, stem.y), 0.01) << c.width;
    }
}

TEST(TextRendererTest, ShadowFallsAtItsOffsetAndNowhereElse) {
    for (double scale : {1.0, 2.0}) {
        ImagePtr plain = renderText(bigI(), {}, scale);
        AttributedString text = bigI();
        // A blur of 0 makes the shadow an exact shifted copy of the glyph, so it can be predicted
        // pixel by pixel from the plain picture.
        text.setShadow(text.fullRange(), TextShadow{kBlue, {40, 10}, 0});
        ImagePtr shadowed = renderText(text, {}, scale);
        // The offset is in points and grows with the scale: 40 and 10 become 80 and 20 pixels at
        // scale 2.
        int dx = int(40 * scale), dy = int(10 * scale);
        int checked = 0, wrong = 0;
        // Starting at the offset keeps x - dx and y - dy from going negative.
        for (int y = dy; y < plain->pixelHeight(); ++y)
            for (int x = dx; x < plain->pixelWidth(); ++x) {
                // A shadow pixel here comes from the glyph pixel one offset up and to the left, so
                // `cast` reads the plain picture there.
                double glyph = alphaAt(plain, x, y), cast = alphaAt(plain, x - dx, y - dy);
                Color c = shadowed->colorAt(x, y);
                if (glyph > 0.99) {  // the text lies over its shadow
                    ++checked;
                    wrong += !(c.a > 0.99 && c.b < 0.1);
                } else if (glyph == 0 && cast > 0.99) {
                    ++checked;
                    wrong += !(c.a > 0.99 && c.b > 0.9);
                } else if (glyph == 0 && cast == 0) {
                    // Blank pixels are checked but not counted, so `checked` shows that glyph and
                    // shadow pixels were really compared. Pixels partly covered by either are left
                    // out, as their colour is a blend.
                    wrong += c.a > 0.01;
                }
            }
        EXPECT_GT(checked, 500) << scale;
        EXPECT_EQ(wrong, 0) << scale;
    }
}

TEST(TextRendererTest, ATurnedTextTurnsItsShadow) {
    AttributedString text("I", TextAttributes(Font("CircularStd-Black", 60)));
    text.setShadow(text.fullRange(), TextShadow{kBlue, {40, 0}, 4});
    ImagePtr img = render({300, 300}, [&](Context& c) {
        // The text rectangle is centred on the moved origin, so the quarter turn keeps it in the
        // middle of the picture. The turn takes local (x, y) to (-y, x), and the shadow's offset
        // (40, 0) becomes (0, 40).
        c.translate(150, 150);
        c.rotate(M_PI / 2);
        TextRenderer::draw(c, text, Rect(-60, -40, 120, 80));
    });
    double textX = 0, textY = 0, textN = 0, shadowX = 0, shadowY = 0, shadowN = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            Color c = img->colorAt(x, y);
            // Drops the faint outer part of the blur and leaves pixels that are clearly text or
            // shadow.
            if (c.a < 0.5) continue;
            bool shadow = c.b > 0.5;
            (shadow ? shadowX : textX) += x;
            (shadow ? shadowY : textY) += y;
            ++(shadow ? shadowN : textN);
        }
    ASSERT_GT(textN, 100);
    ASSERT_GT(shadowN, 100);
    EXPECT_NEAR(shadowX / shadowN - textX / textN, 0, 3);
    EXPECT_NEAR(shadowY / shadowN - textY / textN, 40, 6);  // the text's right is the picture's down
}

TEST(TextRendererTest, BlurSpreadsTheShadowIntoAGlow) {
    ImagePtr plain = renderText(bigI());
    Stem stem = stemOf(plain);
    // At scale 1 these lie 4 and 40 points left of the stem: one within reach of a glow, the other
    // beyond even the widest blur used here.
    int near = stem.left - 4, far = stem.left - 40;
    ASSERT_LT(alphaAt(plain, near, stem.y), 0.01);
    struct Case {
        double blur;
        bool glowNear;
    } cases[] = {{0, false}, {5, true}, {12, true}};
    // The cases must stay in order of growing blur, since each glow has to be stronger than the
    // one before. The unblurred case leaves nearly 0 here for the blur of 5 to beat.
    double previous = 0;
    for (const Case& c : cases) {
        AttributedString text = bigI();
        text.setShadow(text.fullRange(), TextShadow{kRed, {0, 0}, c.blur});
        ImagePtr img = renderText(text);
        Color glow = img->colorAt(near, stem.y);
        if (c.glowNear) {
            EXPECT_GT(glow.a, previous) << c.blur;  // wider blurs reach further out
            EXPECT_LT(glow.a, 0.9) << c.blur;
            EXPECT_GT(glow.r, 0.9) << c.blur;
        } else {
            EXPECT_LT(glow.a, 0.01);
        }
        previous = glow.a;
        EXPECT_LT(alphaAt(img, far, stem.y), 0.01) << c.blur;
        EXPECT_GT(alphaAt(img, (stem.left + stem.right) / 2, stem.y), 0.99);
    }
}

TEST(TextRendererTest, BackgroundFillsARoundedBoxBehindTheText) {
    AttributedString text("I", TextAttributes(Font("CircularStd-Black", 60)));
    TextDrawOptions options;
    options.background = TextBackground{kGreen.withAlpha(0.5), 12, 6};
    TextLayout layout(text, 260);
    // The width of 260 and the origin (20, 20) repeat what renderText uses, so this box is the one
    // drawn below.
    Rect box = TextRenderer::backgroundRect(layout, {20, 20}, options);
    ImagePtr img = renderText(text, options);

    Color inside = img->colorAt(int(box.minX() + 3), int(box.midY()));  // left of the glyph, inside the box
    EXPECT_NEAR(inside.a, 0.5, 0.02);
    // Green has to stay near full at half alpha, so the colour read back is not multiplied by its
    // alpha.
    EXPECT_GT(inside.g, 0.95);
    // The corner arc is centred 12 points in from both sides. A sample about 1.5 points in is some
    // 14.8 away from that centre, outside the arc.
    EXPECT_LT(alphaAt(img, int(box.minX()) + 1, int(box.minY()) + 1), 0.01);  // cut off by the corner radius
    EXPECT_LT(alphaAt(img, int(box.minX()) - 3, int(box.midY())), 0.01);     // outside the box
    EXPECT_LT(alphaAt(img, int(box.midX()), int(box.maxY()) + 3), 0.01);
    Stem stem = stemOf(renderText(text));
    Color glyph = img->colorAt((stem.left + stem.right) / 2, stem.y);
    EXPECT_GT(glyph.a, 0.99);
    EXPECT_LT(glyph.g, 0.05);  // the text lies over the box
}

TEST(TextRendererTest, KnockOutCutsTheGlyphsOutOfTheBand) {
    ImagePtr plain = renderText(bigI());
    Stem stem = stemOf(plain);
    TextDrawOptions options;
    options.knockOut = true;
    options.background = TextBackground{kRed, 0, 8};
    Rect box = TextRenderer::backgroundRect(TextLayout(bigI(), 260), {20, 20}, options);

    ImagePtr onClear = renderText(bigI(), options);
    // The blue picture tells a hole in the band from a hole in the picture: erasing what was
    // already there would leave these pixels transparent instead of blue.
    ImagePtr onBlue = renderText(bigI(), options, 1, {300, 160}, kBlue);
    int glyphPixels = 0, wrong = 0;
    for (int y = 0; y < plain->pixelHeight(); ++y)
        for (int x = 0; x < plain->pixelWidth(); ++x) {
            if (alphaAt(plain, x, y) > 0.99) {
                ++glyphPixels;
                // Each glyph pixel is tested in both pictures and can add up to 2 to `wrong`.
                wrong += alphaAt(onClear, x, y) > 0.01;          // cleared to transparent
                wrong += !(onBlue->colorAt(x, y).b > 0.99);      // what lies beneath shows through
            }
        }
    EXPECT_GT(glyphPixels, 500);
    EXPECT_EQ(wrong, 0);
    // Two pixels in from the box's left edge is still within its 8 points of padding, clear of the
    // stem.
    Color band = onClear->colorAt(int(box.minX()) + 2, stem.y);
    EXPECT_GT(band.a, 0.99);
    EXPECT_GT(band.r, 0.99);
    EXPECT_LT(alphaAt(onClear, int(box.minX()) - 3, stem.y), 0.01);
}

TEST(TextRendererTest, ALabelsBandFillsItsRectAndItsTextSitsInTheMiddle) {
    // A cut-out label: its whole rectangle in the background colour, the
    // letters punched through to the photo beneath.
    TextDrawOptions options;
    options.knockOut = true;
    options.centreVertically = true;
    // The last value makes the colour fill the rectangle given to draw instead of a box around the
    // text, so the band spans x 10 to 290 and y 10 to 150.
    options.background = TextBackground{kRed, 0, 0, true};
    Rect rect(10, 10, 280, 140);
    AttributedString text("Hi", TextAttributes(Font("CircularStd-Black", 40)));
    ParagraphStyle p;
    p.alignment = TextAlignment::Center;
    text.setParagraphStyle(p);
    ImagePtr img = render({300, 160}, [&](Context& c) { TextRenderer::draw(c, text, rect, options); }, 1, kBlue);

    for (auto [x, y] : {std::pair{11, 11}, std::pair{288, 148}, std::pair{150, 12}}) {
        Color band = img->colorAt(x, y);
        EXPECT_GT(band.r, 0.99) << x << "," << y;
        EXPECT_LT(band.b, 0.01) << x << "," << y;
    }
    EXPECT_GT(img->colorAt(5, 5).b, 0.99);  // outside the rectangle: untouched
    // The letters show the blue beneath, centred both ways.
    double sumX = 0, sumY = 0, n = 0;
    // The search stays inside the rectangle because everything around it is blue as well and would
    // pull the mean away from the letters.
    for (int y = 10; y < 150; ++y)
        for (int x = 10; x < 290; ++x)
            if (img->colorAt(x, y).b > 0.5) {
                sumX += x;
                sumY += y;
                ++n;
            }
    ASSERT_GT(n, 100);
    EXPECT_NEAR(sumX / n, rect.midX(), 6);
    EXPECT_NEAR(sumY / n, rect.midY(), 8);
}

TEST(TextRendererTest, OpacityAppliesToTheTextAndItsEffectsAlike) {
    ImagePtr plain = renderText(bigI());
    Stem stem = stemOf(plain);
    AttributedString text = bigI();
    // The unblurred stem shadow begins 30 points right of the stem's left edge. The sample 20 past
    // its right edge lies on it if those edges are at least 10 apart.
    text.setShadow(text.fullRange(), TextShadow{kBlue, {30, 0}, 0});
    TextDrawOptions half;
    half.opacity = 0.5;
    ImagePtr img = renderText(text, half);
    EXPECT_NEAR(alphaAt(img, (stem.left + stem.right) / 2, stem.y), 0.5, 0.02);
    EXPECT_NEAR(alphaAt(img, stem.right + 20, stem.y), 0.5, 0.02);  // shadow only: no overlap with the glyph

    // A context's own alpha composes with it.
    ImagePtr viaContext = render({300, 160}, [&](Context& c) {
        c.setAlpha(0.5);
        TextRenderer::draw(c, bigI(), Rect(20, 20, 260, 120));
    });
    EXPECT_NEAR(alphaAt(viaContext, (stem.left + stem.right) / 2, stem.y), 0.5, 0.02);
}

TEST(TextRendererTest, GlyphsAreDrawnAtTheTargetsResolution) {
    AttributedString text("I", TextAttributes(Font("ArialMT", 40)));
    Stem one = stemOf(renderText(text, {}, 1));
    ImagePtr three = renderText(text, {}, 3);
    Stem big = stemOf(three);
    // Both edge columns count, so columns 10 to 13 are 4 wide. One pixel more or less at scale 1
    // is 3 at scale 3, which the tolerance below allows.
    int widthOne = one.right - one.left + 1, widthThree = big.right - big.left + 1;
    EXPECT_NEAR(widthThree, 3 * widthOne, 3);
    // Crisp edges: at most two partly covered pixels beside each side of the stem.
    auto partial = [&](int from, int step) {
        int n = 0;
        // Walks away from the stem until a pixel is practically empty; the limit of 10 ends the
        // walk if the edge never fades.
        for (int x = from; alphaAt(three, x, big.y) > 0.01 && n < 10; x += step) ++n;
        return n;
    };
    EXPECT_LE(partial(big.left - 1, -1), 2);
    EXPECT_LE(partial(big.right + 1, 1), 2);
}

}  // namespace
}  // namespace graphics
