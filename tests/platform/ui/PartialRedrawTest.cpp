// Drawing a window again where it changed: the frame the window keeps,
// redrawn inside the damaged areas only, must show what drawing the whole
// window afresh shows, and nothing outside those areas may change.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/graphics/Context.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/FrameUpload.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"

using foundation::Point;
using foundation::Rect;
using graphics::Color;
using ui::PixelRect;
using ui::View;

namespace {

// Pixels to a point. A 390 by 844 window gives frames of 780 by 1688 pixels, and the damage
// helpers below turn points into pixels with this value.
constexpr double kFrameScale = 2;

// Whether two frames hold the same pixels; names the first difference.
testing::AssertionResult sameFramePixels(const graphics::Image& a, const graphics::Image& b) {
    // Checked first, because the loops read both images by the size of the first. The comparison
    // is exact, without any tolerance, so a difference of one colour level fails.
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (a.row(y)[x] != b.row(y)[x])
                return testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << a.row(y)[x]
                                                   << " vs " << b.row(y)[x];
    return testing::AssertionSuccess();
}

// The left and top edges belong to a rectangle, the right and bottom ones do not, so neighbours
// that touch share no pixel.
bool inFrameDamage(const std::vector<PixelRect>& damage, int x, int y) {
    for (const auto& r : damage)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
}

// Whether every pixel of `area` (window points) lies in the damaged pixels.
testing::AssertionResult frameDamageCovers(const std::vector<PixelRect>& damage, const Rect& area) {
    const Rect px{area.minX() * kFrameScale, area.minY() * kFrameScale, area.width() * kFrameScale, area.height() * kFrameScale};
    // Takes in each pixel the area touches: 20.5 to 40.2 gives pixels 20 to 40. The 1e-6 keeps a
    // rounding error from adding a row, so that 29.9999999 starts at 30 and not at 29.
    for (int y = int(std::floor(px.minY() + 1e-6)); y < int(std::ceil(px.maxY() - 1e-6)); ++y)
        for (int x = int(std::floor(px.minX() + 1e-6)); x < int(std::ceil(px.maxX() - 1e-6)); ++x)
            if (x >= 0 && y >= 0 && x < int(390 * kFrameScale) && y < int(844 * kFrameScale) && !inFrameDamage(damage, x, y))
                return testing::AssertionFailure() << "pixel " << x << "," << y << " was not drawn again";
    return testing::AssertionSuccess();
}

// Whether the pixels outside the damage are those of the frame before.
testing::AssertionResult untouchedOutsideDamage(const std::vector<PixelRect>& damage, const graphics::Image& before,
                                          const graphics::Image& after) {
    // Both frames must have the same size, as the earlier one is read by the size of the later. It
    // has to be a copy taken before the redraw, or there would be nothing to compare.
    for (int y = 0; y < after.pixelHeight(); ++y)
        for (int x = 0; x < after.pixelWidth(); ++x)
            if (!inFrameDamage(damage, x, y) && before.row(y)[x] != after.row(y)[x])
                return testing::AssertionFailure() << "pixel " << x << "," << y << " outside the damage changed";
    return testing::AssertionSuccess();
}

int64_t frameDamagePixels(const std::vector<PixelRect>& damage) {
    int64_t n = 0;
    // A plain sum, so it equals the number of pixels redrawn only when the rectangles do not
    // overlap.
    for (const auto& r : damage) n += r.area();
    return n;
}

// The colours differ from place to place, so a picture drawn shifted or left stale changes pixels.
// One flat colour would hide such mistakes.
graphics::ImagePtr redrawPicture() {
    auto ctx = graphics::Context::create({90, 60}, kFrameScale, true);
    for (int i = 0; i < 6; ++i) {
        ctx->setFillColor(Color::rgba(0.1 * i, 0.5, 1 - 0.15 * i));
        ctx->fillEllipse({i * 12.0, i * 6.0, 40, 40});
    }
    return ctx->makeImage();
}

// AShadowedViewsMoveDamagesItsShadowsReach works with these numbers, 8 points down and a blur of
// 6, so they must change together.
ui::Shadow redrawShadow() {
    ui::Shadow s;
    s.opacity = 0.5;
    s.radius = 6;
    s.offset = {0, 8};
    return s;
}

// A phone screen of 200 views on a sheet: rounded pictures, shadowed
// cards and labels, some of them clipping.
struct Screen200Views {
    Screen200Views() {
        window->addSubview(sheet);
        sheet->setBackgroundColor(Color::white(0.95));
        auto picture = redrawPicture();
        for (int i = 0; i < 200; ++i) {
            // Four columns and fifty rows, only 16.5 points apart but 60 high, so a view overlaps
            // the next three rows of its column. View 197 is in row 49, column 1, at 103, 812.5,
            // and hangs over the window's bottom edge.
            const Rect frame{8 + (i % 4) * 95.0, 4 + (i / 4) * 16.5, 90, 60};
            std::shared_ptr<View> v;
            // The kind of view follows from its index, and the tests pick views by it. Every third
            // from 2 is a label, indices divisible by 3 are clipping pictures, and even ones cast
            // a shadow: 104 is a shadowed label, 103 a plain picture.
            if (i % 3 == 2) {
                auto label = std::make_shared<ui::Label>(frame);
                label->setText("Label " + std::to_string(i));
                label->setTextColor(Color::rgba(0.1, 0.1, 0.4));
                // Kept here as labels too, since the sheet hands its subviews back only as plain
                // views.
                labels.push_back(label);
                v = label;
            } else {
                auto image = std::make_shared<ui::ImageView>(picture);
                image->setFrame(frame);
                image->setCornerRadius(12);
                image->setClipsToBounds(i % 3 == 0);
                v = image;
            }
            if (i % 2 == 0) v->setShadow(redrawShadow());
            sheet->addSubview(v);
        }
    }
    // Draws through the window, which keeps its frame and redraws only the damage. Calling it
    // again replaces what frameDamage() reports.
    graphics::ImagePtr frame() { return window->render(kFrameScale); }
    // The yardstick for the partial redraw: the whole window drawn anew, without the kept frame.
    graphics::ImagePtr afresh() { return ui::snapshotAfresh(*window, kFrameScale); }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(Rect{0, 0, 390, 844});
    std::shared_ptr<View> sheet = std::make_shared<View>(Rect{0, 0, 390, 844});
    std::vector<std::shared_ptr<ui::Label>> labels;
};

// Paints stripes over all its bounds and says it is opaque; counts its
// drawings.
class StripedCard : public View {
public:
    using View::View;
    // Tells the renderer that draw() has something to paint; the view has no background colour of
    // its own here.
    bool drawsContent() const override { return true; }
    void draw(graphics::Context& ctx, const Rect& rect) override {
        // Counted on each call, so a test can tell whether the renderer left the card out, which
        // pixels alone would not show for a card that is covered.
        ++drawings;
        // The last stripe may reach past the rectangle: 110 points take 19 stripes, which make
        // 114.
        for (int i = 0; i * 6 < rect.width(); ++i) {
            ctx.setFillColor(i % 2 ? Color::rgba(0.9, 0.5, 0.1) : Color::rgba(0.2, 0.3, 0.8));
            ctx.fillRect({rect.minX() + i * 6, rect.minY(), 6, rect.height()});
        }
    }
    int drawings = 0;
};

// A small screen: on an opaque sheet, a picture, a shadowed label and a
// rounded translucent card, partly under a view laid over them (the case's),
// and a striped card wholly under it.
struct CoveredScreen {
    // makeOver must add its view to the sheet itself and return it. It is called last, so that its
    // view lies above the others.
    explicit CoveredScreen(const std::function<std::shared_ptr<View>(View& sheet)>& makeOver) {
        window->addSubview(sheet);
        sheet->setBackgroundColor(Color::white(0.95));
        picture->setFrame({20.5, 20, 80, 60});
        sheet->addSubview(picture);
        label->setText("Beneath");
        ui::Shadow s;
        s.opacity = 0.5;
        s.radius = 3;
        s.offset = {0, 2};
        label->setShadow(s);
        sheet->addSubview(label);
        // Translucent, so whatever is drawn beneath shows through, and a wrong order or a double
        // drawing changes the colour.
        rounded->setBackgroundColor(Color::rgba(0.1, 0.7, 0.3, 0.8));
        rounded->setCornerRadius(9);
        sheet->addSubview(rounded);
        sheet->addSubview(hiddenUnder);
        over = makeOver(*sheet);
    }
    graphics::ImagePtr frame() { return window->render(kFrameScale); }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(Rect{0, 0, 200, 160});
    std::shared_ptr<View> sheet = std::make_shared<View>(Rect{0, 0, 200, 160});
    std::shared_ptr<ui::ImageView> picture = std::make_shared<ui::ImageView>(redrawPicture());
    std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>(Rect{30, 70, 110, 30});
    std::shared_ptr<View> rounded = std::make_shared<View>(Rect{95, 25, 70, 45});
    // From 65, 55 to 95, 75, well inside the place most cases use for the view on top, 40.25, 35
    // to 150.25, 95. It stays covered when that view moves by a few points.
    std::shared_ptr<StripedCard> hiddenUnder = std::make_shared<StripedCard>(Rect{65, 55, 30, 20});
    // Null until the constructor's last line sets it.
    std::shared_ptr<View> over;
};

class PartialRedrawTest : public testsupport::AppTest {};

TEST_F(PartialRedrawTest, ChangingOneLabelRedrawsOnlyThatLabelsRegion) {
    Screen200Views screen;
    screen.frame();
    // The window may draw its next frame into the same image, so the old pixels are copied out
    // before anything changes.
    const auto before = screen.frame()->copy();  // a settled frame
    // The last label has nothing drawn over it: its region is its bounds.
    auto& label = *screen.labels.back();
    // The label keeps its frame when its text changes, so the region read here also holds
    // afterwards. It is view 197, an odd one, and casts no shadow that would reach beyond it.
    const Rect region = ui::areaOnScreen(label);
    label.setText("Changed");
    EXPECT_TRUE(screen.window->needsDisplay());
    auto after = screen.frame();
    const auto& damage = screen.window->frameDamage();
    ASSERT_FALSE(damage.empty());
    EXPECT_TRUE(frameDamageCovers(damage, region));
    // Whole pixels around the label's region, nothing more.
    const int64_t regionPixels = int64_t(std::ceil(region.width() * kFrameScale + 1)) * int64_t(std::ceil(region.height() * kFrameScale + 1));
    EXPECT_LE(frameDamagePixels(damage), regionPixels);
    EXPECT_TRUE(untouchedOutsideDamage(damage, *before, *after));
    // Without this check the test would also pass if the new text were never drawn.
    EXPECT_FALSE(sameFramePixels(*before, *after)) << "the new text does not show";
    EXPECT_TRUE(sameFramePixels(*after, *screen.afresh()));
}

TEST_F(PartialRedrawTest, ChangedViewsDamageWhereTheyWereAndAreAndTheFrameMatchesAFullRedraw) {
    struct Case {
        const char* name;
        // The cases that change the sheet use view 0. It is not changed itself, but it moves along
        // with the sheet, and its area is the one checked.
        size_t view;  // on the sheet
        // Changes the view; answers a view it added, if any.
        std::function<std::shared_ptr<View>(Screen200Views&, View&)> change;
    };
    using Added = std::shared_ptr<View>;
    const Case cases[] = {
        {"a shadowed picture moves", 100, [](Screen200Views&, View& v) { v.setCenter({200, 420}); return Added(); }},
        {"a picture moves by a fraction of a point", 103, [](Screen200Views&, View& v) {
             // In pixels this is 0.74 across and 2.6 down, so the picture's edges do not move by a
             // whole number of pixels.
             v.setCenter({v.center().x + 0.37, v.center().y + 1.3});
             return Added();
         }},
        {"a shadowed label fades", 104, [](Screen200Views&, View& v) { v.setAlpha(0.4); return Added(); }},
        {"a shadowed picture turns", 106, [](Screen200Views&, View& v) {
             v.setTransform(foundation::AffineTransform::rotation(0.3));
             return Added();
         }},
        {"a shadowed picture grows", 108, [](Screen200Views&, View& v) { v.setFrame({20, 300, 200, 150}); return Added(); }},
        {"a shadowed label hides", 110, [](Screen200Views&, View& v) { v.setHidden(true); return Added(); }},
        {"a shadowed clipping picture is removed", 111, [](Screen200Views&, View& v) { v.removeFromSuperview(); return Added(); }},
        {"a label comes to the front", 113, [](Screen200Views&, View& v) {
             // Nothing moves here; only the order changes. The damage must come from the overlaps
             // that now show the label instead of its neighbours.
             v.superview()->bringSubviewToFront(&v);
             return Added();
         }},
        {"a picture's shadow grows", 118, [](Screen200Views&, View& v) {
             // The blur grows from 6 to 14 and the offset from 0, 8 to 10, 20, so the new shadow
             // reaches past the area of the old one.
             ui::Shadow s = redrawShadow();
             s.radius = 14;
             s.offset = {10, 20};
             v.setShadow(s);
             return Added();
         }},
        {"a picture stops clipping", 120, [](Screen200Views&, View& v) { v.setClipsToBounds(false); return Added(); }},
        {"a shadowed view is added to a shadowed picture", 124, [](Screen200Views&, View& v) {
             // Reaches to 110, 80 in a picture of 90 by 60. View 124 does not clip, so the part
             // that sticks out shows and has to be drawn.
             auto badge = std::make_shared<View>(Rect{60, 30, 50, 50});
             badge->setBackgroundColor(Color::rgba(1, 0.2, 0.2));
             badge->setShadow(redrawShadow());
             v.addSubview(badge);
             return badge;
         }},
        {"the sheet slides", 0, [](Screen200Views& s, View&) { s.sheet->setCenter({195, 423.11}); return Added(); }},
        {"the sheet slides up by a fraction", 0, [](Screen200Views& s, View&) {
             // The sheet's centre starts at 195, 422, so this is 0.2 points left and 0.7 up, or
             // 0.4 and 1.4 pixels.
             s.sheet->setCenter({194.8, 421.3});
             return Added();
         }},
        {"the sheet slides down by a fraction", 0, [](Screen200Views& s, View&) {
             // 0.3 points each way, which is 0.6 of a pixel; the window's own background comes
             // into view along the top and left edges.
             s.sheet->setCenter({195.3, 422.3});
             return Added();
         }},
        {"the window turns see-through and the sheet slides down by a fraction", 0, [](Screen200Views& s, View&) {
             // A clear background paints nothing over the strip the sheet leaves, so the old
             // pixels there must be emptied and not merely drawn over.
             s.window->setBackgroundColor(Color::clear());
             s.sheet->setCenter({195.3, 422.3});
             return Added();
         }},
        {"the window turns see-through and the sheet slides up by a fraction", 0, [](Screen200Views& s, View&) {
             s.window->setBackgroundColor(Color::clear());
             s.sheet->setCenter({194.8, 421.3});
             return Added();
         }},
        {"the window's colour turns translucent and the sheet fades", 0, [](Screen200Views& s, View&) {
             // Window and sheet are both translucent now, so drawing over old pixels without
             // clearing them first would mix old colours into the new ones.
             s.window->setBackgroundColor(Color::rgba(0, 0, 0.5, 0.5));
             s.sheet->setCenter({195.3, 422.3});
             s.sheet->setAlpha(0.7);
             return Added();
         }},
        {"the sheet slides and turns translucent", 0, [](Screen200Views& s, View&) {
             s.sheet->setCenter({195, 431.7});
             // The sheet no longer hides what lies behind it, so the window's background has to be
             // drawn under the whole of it.
             s.sheet->setBackgroundColor(Color::white(0.95).withAlpha(0.5));
             return Added();
         }},
        {"the sheet slides and fades", 0, [](Screen200Views& s, View&) {
             s.sheet->setCenter({195.4, 430.2});
             s.sheet->setAlpha(0.6);
             return Added();
         }},
        {"the sheet slides and rounds its corners", 0, [](Screen200Views& s, View&) {
             s.sheet->setCenter({195, 440.5});
             // The corners now leave parts of the window uncovered that the square sheet used to
             // hide.
             s.sheet->setCornerRadius(20);
             return Added();
         }},
        {"the sheet shrinks", 0, [](Screen200Views& s, View&) {
             // At nine tenths the sheet is 351 by 759.6 points, which leaves a border of the
             // window showing around it.
             s.sheet->setTransform(foundation::AffineTransform::scale(0.9, 0.9));
             return Added();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case, so no change carries over into the next.
        Screen200Views screen;
        screen.frame();
        const auto before = screen.frame()->copy();
        const auto held = screen.sheet->subviews()[c.view];  // a removed view stays alive
        View& view = *held;
        const Rect oldArea = ui::areaOnScreen(view);
        const auto added = c.change(screen, view);
        // The area of an added view when there is one, otherwise that of the changed view after
        // the change.
        const Rect newArea = ui::areaOnScreen(added ? *added : view);
        auto after = screen.frame();
        const auto& damage = screen.window->frameDamage();
        // A view that was just added had no earlier place. In that case the old area is that of
        // its parent, which need not be redrawn.
        if (!added) {
            EXPECT_TRUE(frameDamageCovers(damage, oldArea)) << "where it was";
        }
        EXPECT_TRUE(frameDamageCovers(damage, newArea)) << "where it is";
        EXPECT_TRUE(untouchedOutsideDamage(damage, *before, *after));
        // Guards the other checks, which a change that never reached the screen would pass just as
        // well.
        EXPECT_FALSE(sameFramePixels(*before, *after)) << "the change does not show";
        EXPECT_TRUE(sameFramePixels(*after, *screen.afresh()));
    }
}

TEST_F(PartialRedrawTest, AShadowedViewsMoveDamagesItsShadowsReach) {
    Screen200Views screen;
    screen.frame();
    auto& card = *screen.sheet->subviews()[60];  // shadowed, offset 8 down, blur 6
    // View 60 also clips to its bounds, so this makes sure that the shadow is there before its
    // reach is tested.
    ASSERT_TRUE(card.shadow().visible());
    const Rect old = card.frame();
    // Moving up by 30 takes the new shadow clear of the strip below the old frame: it ends about
    // 14 points under the new bottom edge, 16 above the old one. Only the old shadow can account
    // for damage there.
    card.setCenter({card.center().x, card.center().y - 30});
    screen.frame();
    const auto& damage = screen.window->frameDamage();
    // Below the old frame: the shadow's offset and most of its blur.
    EXPECT_TRUE(frameDamageCovers(damage, {old.minX(), old.maxY(), old.width(), 8 + 6}));
    // And sideways by its blur.
    EXPECT_TRUE(frameDamageCovers(damage, {old.minX() - 6, old.minY(), 6, old.height()}));
    // This draws another frame and so replaces the damage report; the checks on the reach have to
    // come first.
    EXPECT_TRUE(sameFramePixels(*screen.frame(), *screen.afresh()));
}

TEST_F(PartialRedrawTest, AFrameWithNothingDamagedDrawsNothing) {
    Screen200Views screen;
    auto first = screen.frame();
    ASSERT_TRUE(first);
    // The first frame has nothing to build on, so all 780 by 1688 pixels are drawn.
    EXPECT_EQ(frameDamagePixels(screen.window->frameDamage()), int64_t(390 * kFrameScale) * int64_t(844 * kFrameScale));
    EXPECT_FALSE(screen.window->needsDisplay());
    // Only the address is kept, for the comparison below. The test lets go of its own reference
    // before it asks for the next frame.
    const graphics::Image* picture = first.get();
    first.reset();
    auto again = screen.frame();
    EXPECT_TRUE(screen.window->frameDamage().empty());
    EXPECT_EQ(again.get(), picture) << "the kept frame is handed out again";
    // A change to a hidden view shows nowhere.
    auto& hidden = *screen.sheet->subviews()[10];
    hidden.setHidden(true);
    // Hiding the view damages the place where it showed. That frame must be drawn first, or its
    // damage would be mistaken for that of the colour change.
    screen.frame();
    ASSERT_FALSE(screen.window->frameDamage().empty());
    hidden.setBackgroundColor(Color::rgba(1, 0, 0));
    EXPECT_FALSE(screen.window->needsDisplay());
    screen.frame();
    EXPECT_TRUE(screen.window->frameDamage().empty());
    // A new scale draws everything.
    screen.window->render(1);
    // At one pixel to a point the count is 390 by 844. The kept frame has another size, so none of
    // it can be used again.
    EXPECT_EQ(frameDamagePixels(screen.window->frameDamage()), int64_t(390) * 844);
}

TEST_F(PartialRedrawTest, AnimationsDamageEachFrameAndTheFrameAfterTheyEnd) {
    Screen200Views screen;
    screen.frame();
    auto& card = *screen.sheet->subviews()[40];
    ui::animate(1, [&] {
        card.setCenter({300, 700});
        card.setAlpha(0.5);
    });
    for (double t : {0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(t);
        // Read before the clock moves, so this is the place shown in the last frame, which the
        // next one has to clear.
        const Rect shown = ui::areaOnScreen(card);
        // Four steps of 0.25 seconds make up the whole animation, so the last round checks the
        // frame on which it ends.
        advance(0.25);
        card.removeFinishedAnimations(loop().now());  // at the end: where it stays
        const Rect now = ui::areaOnScreen(card);
        screen.frame();
        // frameDamage() speaks of the latest frame only, so both areas are checked before frame()
        // is called again below.
        EXPECT_TRUE(frameDamageCovers(screen.window->frameDamage(), shown));
        EXPECT_TRUE(frameDamageCovers(screen.window->frameDamage(), now));
        EXPECT_TRUE(sameFramePixels(*screen.frame(), *screen.afresh()));
    }
    EXPECT_FALSE(card.isAnimating());
    screen.frame();
    // Once the animation is over, the view must stop asking for new frames.
    EXPECT_TRUE(screen.window->frameDamage().empty()) << "settled";
}

// A sheet sliding off that is taken away when its slide ends: the frame
// after shows nothing of it, though nothing was marked since the slide's
// last frame (taken away off the window, it shows nowhere).
TEST_F(PartialRedrawTest, WhereAViewShowedAtItsLastAnimatedFrameIsDrawnAgainOnceItIsTakenAway) {
    Screen200Views screen;
    auto card = std::make_shared<View>(Rect{0, 0, 390, 844});
    card->setBackgroundColor(Color::rgba(1, 1, 0));
    screen.window->addSubview(card);
    screen.frame();
    // The centre moves down by the window's full height, which ends just below the bottom edge.
    // The completion then takes the card off the window.
    ui::animate(0.3, [card] { card->setCenter({195, 422 + 844}); }, [card](bool) { card->removeFromSuperview(); });
    advance(0.28);
    screen.frame();  // the top of the card shows at the bottom
    // Makes sure that some of the card was still showing in the last frame; without that nothing
    // would be left to clear.
    ASSERT_GT(ui::areaOnScreen(*card).height(), 1);
    // 0.33 seconds in all, past the 0.3 of the slide, so the completion has run. No frame was
    // drawn between the last movement and the removal.
    advance(0.05);
    ASSERT_EQ(card->superview(), nullptr);
    EXPECT_TRUE(screen.window->needsDisplay()) << "a host would present no frame";
    EXPECT_TRUE(sameFramePixels(*screen.frame(), *screen.afresh()));
    // Clearing the leftover takes one frame, after which the window asks for no more.
    EXPECT_FALSE(screen.window->needsDisplay());
}

// What a subview draws outside its superview (its shadow beyond the
// edges) shows where the superview shows: fading, moving or taking the
// superview away draws it again.
TEST_F(PartialRedrawTest, ASubviewsShadowBeyondItsSuperviewIsPartOfWhereTheSuperviewShows) {
    const std::pair<const char*, std::function<void(View&)>> cases[] = {
        {"fades", [](View& v) { v.setAlpha(0.5); }},
        {"moves", [](View& v) { v.setCenter({v.center().x + 120, v.center().y + 200}); }},
        {"is taken away", [](View& v) { v.removeFromSuperview(); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Screen200Views screen;
        // The card has no colour and does not clip, so all that shows of it is its photo and the
        // photo's shadow beyond the edges. Damaging the card's bounds alone would leave a rim of
        // old shadow.
        auto card = std::make_shared<View>(Rect{40, 300, 150, 100});
        auto photo = std::make_shared<View>(Rect{0, 0, 150, 100});
        photo->setBackgroundColor(Color::rgba(0.9, 0.1, 0.1));
        ui::Shadow s;
        s.opacity = 0.8;
        s.radius = 10;
        photo->setShadow(s);
        card->addSubview(photo);
        screen.sheet->addSubview(card);
        screen.frame();
        // Only the card is changed, not the photo, so the damage has to be worked out from what
        // lies within the card.
        change(*card);
        EXPECT_TRUE(sameFramePixels(*screen.frame(), *screen.afresh()));
    }
}

// Drawing puts every view on whole pixels of the frame, each level
// rounding its place in the one above: a view nested a few levels deep at
// fractions of a pixel is drawn up to a pixel or two from its exact
// place. Moving it draws again the pixels it was drawn on.
TEST_F(PartialRedrawTest, ANestedViewMovedDrawsAgainThePixelsItWasPlacedOn) {
    // In pixels these are 0.5, 0.6, 0.9 and 1.4 at each level, so the rounding at the three levels
    // adds up differently each time.
    for (double fraction : {0.25, 0.3, 0.45, 0.7}) {
        SCOPED_TRACE(fraction);
        Screen200Views screen;
        View* holder = screen.sheet.get();
        std::shared_ptr<View> inner;
        for (int level = 0; level < 3; ++level) {
            // With 0.3 the exact left edge lies at 30.9 points, or 61.8 pixels. Rounded to the
            // nearest pixel level by level it becomes 61 + 1 + 1 = 63, so damage taken from the
            // exact place would miss pixels.
            inner = std::make_shared<View>(Rect{level == 0 ? 30 + fraction : fraction, fraction, 200, 150});
            holder->addSubview(inner);
            // A plain pointer is enough, since the superview keeps the earlier levels alive when
            // inner moves on to the next.
            holder = inner.get();
        }
        // Only the innermost view has a colour, so what shows is the one with the most rounding
        // behind it.
        inner->setBackgroundColor(Color::rgba(0.1, 0.2, 0.9));
        inner->setTransform(foundation::AffineTransform::scale(0.7, 0.7));
        screen.frame();
        inner->setCenter({inner->center().x + 40.1, inner->center().y + 90.2});
        EXPECT_TRUE(sameFramePixels(*screen.frame(), *screen.afresh()));
    }
}

TEST_F(PartialRedrawTest, AChangeBeneathAFrostedViewDrawsAllOfIt) {
    Screen200Views screen;
    auto frost = std::make_shared<ui::BlurView>(ui::BlurEffectStyle::Light, Rect{40, 200, 300, 160});
    // A blur mixes each pixel with those around it, so a change beneath spreads past its own
    // edges. That is why the whole frosted area must be drawn again.
    frost->blurRadius = 8;
    screen.sheet->addSubview(frost);
    screen.frame();
    // A picture under the frost's right edge changes colour.
    auto& under = *screen.sheet->subviews()[55];
    // View 55 spans 293 to 383 across and the frost 40 to 340, so the picture is partly under it
    // and partly outside.
    ASSERT_TRUE(!ui::areaOnScreen(under).isEmpty());
    under.setBackgroundColor(Color::rgba(0, 0.8, 0));
    auto after = screen.frame();
    EXPECT_TRUE(frameDamageCovers(screen.window->frameDamage(), ui::areaOnScreen(*frost)));
    EXPECT_TRUE(sameFramePixels(*after, *screen.afresh()));
}

TEST_F(PartialRedrawTest, DamageStaysAFewRectanglesCoveringEverythingMarked) {
    ui::Window window(Rect{0, 0, 390, 844});
    // Drops whatever the new window has marked already, so that only the damage added below is
    // looked at.
    window.clearNeedsDisplay();
    std::vector<Rect> marked;
    for (int i = 0; i < 30; ++i) {
        // Scatters small rectangles of 12 to 16 by 9 to 15 points. The furthest they can reach is
        // 375 across and 814 down, so all lie within the window and none is cut.
        const Rect r{double((i * 37) % 360), double((i * 91) % 800), double(12 + i % 5), double(9 + i % 7)};
        marked.push_back(r);
        window.addDamage(r);
    }
    // Only the 10 by 10 corner lies in the window. It is not added to marked, because its full
    // extent cannot be covered once damage is cut to the window.
    window.addDamage({-50, -50, 60, 60});  // partly off the window
    const auto& damage = window.damage();
    // With more marks than allowed rectangles some have to be joined, so the damage may cover more
    // than was marked but never less.
    EXPECT_LE(damage.size(), ui::Window::kMaximumDamageRects);
    for (const Rect& r : marked) {
        // Each mark must lie in a single rectangle; being covered by several together does not
        // count.
        bool covered = false;
        for (const Rect& d : damage)
            covered |= r.minX() >= d.minX() && r.maxX() <= d.maxX() && r.minY() >= d.minY() && r.maxY() <= d.maxY();
        EXPECT_TRUE(covered) << r.minX() << "," << r.minY();
    }
    for (size_t i = 0; i < damage.size(); ++i) {
        EXPECT_GE(damage[i].minX(), 0);
        EXPECT_GE(damage[i].minY(), 0);
        for (size_t j = i + 1; j < damage.size(); ++j) {
            // Strict comparisons, so rectangles that only share an edge pass. An overlap would
            // have pixels drawn twice.
            const bool overlap = damage[i].minX() < damage[j].maxX() && damage[j].minX() < damage[i].maxX() &&
                                 damage[i].minY() < damage[j].maxY() && damage[j].minY() < damage[i].maxY();
            EXPECT_FALSE(overlap) << i << " and " << j;
        }
    }
}

TEST_F(PartialRedrawTest, TheTextureTakesOnlyTheDamagedPixels) {
    auto frame = graphics::Image::filled(40, 30, Color::rgba(0, 0, 1));
    ui::FrameTexture texture;
    // The list of rectangles is empty and still all 1200 pixels are taken, as a new texture holds
    // nothing to keep.
    EXPECT_EQ(texture.upload(*frame, {}), 40 * 30) << "a new texture takes the whole frame";
    const uint32_t blue = frame->row(0)[0];
    auto changed = graphics::Image::filled(40, 30, Color::rgba(1, 0, 0));
    const uint32_t red = changed->row(0)[0];
    // One rect inside, one reaching past the frame's corner.
    EXPECT_EQ(texture.upload(*changed, {{5, 6, 10, 4}, {35, 25, 20, 20}}), 10 * 4 + 5 * 5);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The same two rectangles written out as ranges. Pixels outside them must still be
            // blue, although the image handed in is red all over.
            const bool damaged = (x >= 5 && x < 15 && y >= 6 && y < 10) || (x >= 35 && y >= 25);
            ASSERT_EQ(texture.pixel(x, y), damaged ? red : blue) << x << "," << y;
        }
    // Another size starts over.
    auto larger = graphics::Image::filled(50, 30, Color::rgba(1, 0, 0));
    // Only one pixel is named as damaged, yet all 1500 are taken, because the old texture has
    // another size.
    EXPECT_EQ(texture.upload(*larger, {{0, 0, 1, 1}}), 50 * 30);
    // The far corner lies outside the old 40-pixel width and outside the named rectangle, so it is
    // red only if the whole frame was taken.
    EXPECT_EQ(texture.pixel(49, 29), red);
}

TEST_F(PartialRedrawTest, WhatOpaqueViewsCoverIsLeftOutAndFramesMatchAFullRedraw) {
    using Over = std::shared_ptr<View>;
    const Rect place{40.25, 35, 110, 60};  // over parts of every view beneath, all of the striped card
    // Returns a function that makes the view later, once for the case's screen. Colour and place
    // are captured by value because the inner function outlives this call.
    auto plain = [place](Color color) {
        return [color, place](View& sheet) {
            auto v = std::make_shared<View>(place);
            v->setBackgroundColor(color);
            sheet.addSubview(v);
            return Over(v);
        };
    };
    auto striped = [place](View& sheet) {
        auto v = std::make_shared<StripedCard>(place);
        // The stripes fill the bounds, and this flag is what says so to the renderer. The striped
        // card beneath is not marked.
        v->setOpaque(true);
        sheet.addSubview(v);
        return Over(v);
    };
    auto opaquePicture = [place](View& sheet) {
        auto v = std::make_shared<ui::ImageView>(redrawPicture());
        v->setFrame(place);
        v->setOpaque(true);
        sheet.addSubview(v);
        return Over(v);
    };
    // Wraps another maker: the view is made and added first and altered afterwards, so that a case
    // differs from the plain one in a single point.
    auto changed = [](auto make, std::function<void(View&)> change) {
        return [make, change](View& sheet) {
            Over v = make(sheet);
            change(*v);
            return v;
        };
    };
    const Color blue = Color::rgba(0.1, 0.2, 0.6);
    struct Case {
        const char* name;
        std::function<Over(View&)> makeOver;
        // True where the view on top hides the striped card completely, so that drawing the card
        // would be wasted.
        bool covers;  // whether the striped card beneath it is left out
        // A turned view's edges are drawn a level or two apart when a
        // damaged area's edge crosses them: such changes are left out.
        bool turned = false;
    } cases[] = {
        {"an opaque colour", plain(blue), true},
        {"a picture marked opaque", opaquePicture, true},
        {"a view marked opaque painting stripes", striped, true},
        {"rounded corners of an opaque colour", changed(plain(blue), [](View& v) { v.setCornerRadius(12); }), true},
        {"a view marked opaque clipping to rounded corners",
         changed(striped, [](View& v) { v.setCornerRadius(12); v.setClipsToBounds(true); }), true},
        {"an opaque colour grown", changed(plain(blue), [](View& v) {
             // About 124 by 55 points after scaling, with edges at odd fractions of a pixel, and
             // still larger than the 30 by 20 card beneath.
             v.setTransform(foundation::AffineTransform::scale(1.13, 0.91));
         }), true},
        {"an opaque colour mirrored", changed(plain(blue), [](View& v) {
             // Swaps the left and right edges but covers the same area, so a negative scale must
             // not make the covered rectangle come out empty.
             v.setTransform(foundation::AffineTransform::scale(-1, 1));
         }), true},
        {"an opaque colour in a clipping box",
         [blue](View& sheet) {
             auto box = std::make_shared<View>(Rect{30, 30, 130, 70});
             box->setClipsToBounds(true);
             sheet.addSubview(box);
             // Starts at 40.5 in the window and would end at 190.5, but the box cuts it off at
             // 160. Only the part inside the box may count as covering.
             auto v = std::make_shared<View>(Rect{10.5, 5, 150, 60});  // past the box's right edge
             v->setBackgroundColor(blue);
             box->addSubview(v);
             return Over(box);
         },
         true},
        {"a turned opaque colour", changed(plain(blue), [](View& v) {
             // A turned view's edges cross pixels at a slant, so it is not counted as covering,
             // although it does lie over the card.
             v.setTransform(foundation::AffineTransform::rotation(0.2));
         }), false, true},
        {"a turned colour casting a shadow", changed(plain(blue), [](View& v) {
             v.setTransform(foundation::AffineTransform::rotation(-0.3));
             v.setShadow(redrawShadow());
         }), false, true},
        {"a faded opaque colour", changed(plain(blue), [](View& v) { v.setAlpha(0.7); }), false},
        {"a hidden opaque colour", changed(plain(blue), [](View& v) { v.setHidden(true); }), false},
        {"a translucent colour", plain(blue.withAlpha(0.9)), false},
        {"an opaque colour in a faded box",
         [blue, place](View& sheet) {
             auto box = std::make_shared<View>(place);
             // The fade is set on the box and not on the coloured view, so what lies above a view
             // has to be taken into account before it counts as covering.
             box->setAlpha(0.8);
             sheet.addSubview(box);
             auto v = std::make_shared<View>(box->bounds());
             v->setBackgroundColor(blue);
             box->addSubview(v);
             return Over(box);
         },
         false},
        {"an opaque colour in a box clipping to rounded corners",
         [blue, place](View& sheet) {
             auto box = std::make_shared<View>(place);
             box->setCornerRadius(10);
             // Here the box's rounded clip cuts the coloured view, which is not counted as
             // covering. A view that rounds its own corners is, as the cases above show.
             box->setClipsToBounds(true);
             sheet.addSubview(box);
             auto v = std::make_shared<View>(box->bounds());
             v->setBackgroundColor(blue);
             box->addSubview(v);
             return Over(box);
         },
         false},
        {"a view marked opaque that paints nothing", [place](View& sheet) {
             auto v = std::make_shared<View>(place);
             // The flag alone is not enough: with no colour and no drawing the view hides nothing,
             // and leaving out the card would make a hole.
             v->setOpaque(true);
             sheet.addSubview(v);
             return Over(v);
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoveredScreen screen(c.makeOver);
        // Checks the first, full frame, which the steps below then build on.
        EXPECT_TRUE(sameFramePixels(*screen.frame(), *ui::snapshotAfresh(*screen.window, kFrameScale)));
        // Each step changes something and draws only the damage.
        struct Step {
            std::function<void()> change;
            bool cutsAcrossOver;  // the damage ends within the view laid over
        };
        // The steps add up on one screen, each starting from the state the last one left. The view
        // on top moves by only 4.5 and 2.25 points, so it still hides the striped card afterwards.
        const Step steps[] = {
            {[&] { screen.hiddenUnder->setNeedsDisplay(); }, false},
            {[&] { screen.picture->setCenter({screen.picture->center().x + 3.37, screen.picture->center().y + 1}); }, true},
            {[&] { screen.label->setText("Moved beneath"); }, true},
            {[&] { screen.rounded->setAlpha(0.5); }, true},
            {[&] { screen.over->setCenter({screen.over->center().x + 4.5, screen.over->center().y - 2.25}); }, false},
            {[&] { screen.sheet->setCenter({screen.sheet->center().x, screen.sheet->center().y + 0.37}); }, false},
        };
        int step = 0;
        for (const auto& [change, cutsAcrossOver] : steps) {
            SCOPED_TRACE(step++);
            // A skipped step is not carried out at all, so the later steps of a turned case start
            // from a screen without its change.
            if (c.turned && cutsAcrossOver) continue;
            // Read anew for each step, because the full redraw at the end of a step may draw the
            // card too.
            const int drawingsBefore = screen.hiddenUnder->drawings;
            // Asks for the striped card in every step. Otherwise a change that did not reach it
            // would leave the count alone, and that would look the same as being left out for
            // being covered.
            screen.hiddenUnder->setNeedsDisplay();
            change();
            auto after = screen.frame();
            ASSERT_FALSE(screen.window->frameDamage().empty());
            // The card is drawn exactly when the view on top does not hide it. This comes before
            // the full redraw below, which could change the count.
            EXPECT_EQ(screen.hiddenUnder->drawings > drawingsBefore, !c.covers) << "the striped card was drawn";
            EXPECT_TRUE(sameFramePixels(*after, *ui::snapshotAfresh(*screen.window, kFrameScale)));
        }
    }
}

}  // namespace
