// The drawing tools: smoothing, the arrow's head, what each tool paints,
// the pattern stamp's spacing and that no tool leaves settings on the
// context.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kit/InkleDrawingArrowTool.h"
#include "kit/InkleDrawingBrushTool.h"
#include "kit/InkleDrawingEllipseTool.h"
#include "kit/InkleDrawingEraserBrushTool.h"
#include "kit/InkleDrawingEraserTool.h"
#include "kit/InkleDrawingLineTool.h"
#include "kit/InkleDrawingPatternTool.h"
#include "kit/InkleDrawingPenTool.h"
#include "kit/InkleDrawingRectangleTool.h"
#include "kit/InkleDrawingToolState.h"
#include "tests/kit/DrawingTestSupport.h"
#include "tests/support/TestColors.h"

namespace velta {
namespace {

using drawtest::alphaAt;
using drawtest::canvas;
using foundation::Point;
using graphics::Color;

using testsupport::kRed;

// A horizontal freehand stroke at y = 50 from x = 10 to 90.
template <class Tool>
std::shared_ptr<Tool> freehand(double width) {
    auto tool = std::make_shared<Tool>();
    tool->lineWidth = width;
    tool->lineColor = graphics::Paint::solid(kRed);
    tool->gloColor = Color::rgba(0, 0, 1, 1);
    // Both earlier points start at the first touch, so the first curve begins exactly at (10, 50).
    // Each curve ends at a midpoint, so the last call, with 80 and 90, stops at x = 85 and the
    // path is 75 long.
    Point p2{10, 50}, p1{10, 50};
    for (double x = 20; x <= 90; x += 10) {
        tool->addPathPreviousPreviousPoint(p2, p1, {x, 50});
        // The older point must be shifted first. The other way round, both would hold the newest
        // point and the midpoints would be wrong.
        p2 = p1;
        p1 = {x, 50};
    }
    return tool;
}

// Builds a tool that is defined by two points, with a single move from the first to the last
// standing in for the whole drag.
template <class Tool>
std::shared_ptr<Tool> shape(Point first, Point last, double width, bool fill = false) {
    std::shared_ptr<Tool> tool;
    // Tools that can be built from a bool get the fill flag; the others are made without arguments
    // and `fill` is ignored. The branch is chosen at compile time, so the constructor call that
    // doesn't fit a tool is never compiled for it.
    if constexpr (std::is_constructible_v<Tool, bool>) tool = std::make_shared<Tool>(fill);
    else tool = std::make_shared<Tool>();
    tool->lineWidth = width;
    tool->lineColor = graphics::Paint::solid(kRed);
    tool->setInitialPoint(first);
    tool->moveFromPoint(first, last);
    return tool;
}

TEST(InkleDrawingTools, SmoothingAddsACurveBetweenMidpointsAndAnswersItsBox) {
    InkleDrawingPenTool pen;
    // The curve runs from the midpoint of the first two points, (5, 0), to the midpoint of the
    // last two, (15, 5), with the middle point (10, 0) as its control. Consecutive calls share a
    // midpoint, which is what joins the pieces smoothly.
    const foundation::Rect box = pen.addPathPreviousPreviousPoint({0, 0}, {10, 0}, {20, 10});
    ASSERT_EQ(pen.path().elements().size(), 2u);
    const auto& move = pen.path().elements()[0];
    const auto& curve = pen.path().elements()[1];
    EXPECT_EQ(move.type, graphics::PathElement::Type::MoveTo);
    EXPECT_EQ(move.points[0], (Point{5, 0}));
    EXPECT_EQ(curve.type, graphics::PathElement::Type::QuadCurveTo);
    EXPECT_EQ(curve.points[0], (Point{10, 0}));
    EXPECT_EQ(curve.points[1], (Point{15, 5}));
    // The box spans (5, 0) to (15, 5), which is 10 wide and 5 high. It covers only the piece just
    // added, not the points passed in.
    EXPECT_EQ(box, (foundation::Rect{5, 0, 10, 5}));
}

TEST(InkleDrawingTools, ArrowTipLiesOneWidthPastTheEndWithTheHeadBehindIt) {
    auto arrow = shape<InkleDrawingArrowTool>({0, 0}, {100, 0}, 2);
    const graphics::Path path = arrow->arrowPath();
    const auto& e = path.elements();
    // The order is start, end of the shaft, one head point, the tip, the other head point; the
    // checks below rely on these positions.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[1].points[0], (Point{100, 0}));
    // The shaft ends at x = 100 and the width is 2, so the tip is at 102.
    EXPECT_NEAR(e[3].points[0].x, 102, 1e-5);  // the tip
    EXPECT_NEAR(e[3].points[0].y, 0, 1e-5);
    // Each head point is 8 from the shaft's end, four times the width, at 22.5 degrees to the
    // shaft: 8 x cos 22.5 = 7.391 back and 8 x sin 22.5 = 3.061 to the side.
    EXPECT_NEAR(e[2].points[0].x, 100 - 7.391, 1e-3);  // left and right head points
    EXPECT_NEAR(e[2].points[0].y, 3.061, 1e-3);
    EXPECT_NEAR(e[4].points[0].x, 100 - 7.391, 1e-3);
    EXPECT_NEAR(e[4].points[0].y, -3.061, 1e-3);
}

// What each tool paints: a point it must cover and one it must leave.
TEST(InkleDrawingTools, EachToolPaintsItsShape) {
    struct Case {
        std::string name;
        std::function<InkleDrawingToolPtr()> make;
        // The points are picked close to what matters in each case. The arrow's (81, 50) is past
        // the shaft's end at 80, so only the tip at 82 can cover it; the filled ellipse's (12, 12)
        // is inside its bounding box but outside the curve, about 54 from the centre with a radius
        // of 40.
        Point covered, untouched;
    } cases[] = {
        {"pen", [] { return freehand<InkleDrawingPenTool>(6); }, {50, 50}, {50, 65}},
        {"glow brush at width 3 strokes 24 wide", [] { return freehand<InkleDrawingBrushTool>(3); }, {50, 60},
         {50, 95}},
        {"line", [] { return shape<InkleDrawingLineTool>({10, 50}, {90, 50}, 4); }, {50, 50}, {50, 60}},
        {"arrow", [] { return shape<InkleDrawingArrowTool>({10, 50}, {80, 50}, 2); }, {81, 50}, {50, 60}},
        {"rectangle dragged up and left fills between the points",
         [] { return shape<InkleDrawingRectangleTool>({50, 50}, {10, 20}, 2, true); }, {30, 35}, {60, 60}},
        {"rectangle outline", [] { return shape<InkleDrawingRectangleTool>({10, 20}, {50, 50}, 2, false); },
         {10, 35}, {30, 35}},
        {"filled ellipse", [] { return shape<InkleDrawingEllipseTool>({10, 10}, {90, 90}, 2, true); }, {50, 50},
         {12, 12}},
        {"ellipse outline", [] { return shape<InkleDrawingEllipseTool>({10, 10}, {90, 90}, 2, false); }, {10, 50},
         {50, 50}},
    };
    for (const Case& c : cases) {
        auto context = canvas();
        c.make()->draw(*context);
        const auto& image = context->image();
        EXPECT_GT(alphaAt(image, int(c.covered.x), int(c.covered.y)), 0.9) << c.name;
        // Red is checked apart from alpha because the glow is blue: a pixel covered by glow
        // instead of the stroke must not pass.
        EXPECT_EQ(image->colorAt(int(c.covered.x), int(c.covered.y)).r, 1) << c.name;
        EXPECT_LT(alphaAt(image, int(c.untouched.x), int(c.untouched.y)), 0.05) << c.name;
    }
}

TEST(InkleDrawingTools, ErasersMakeCoveredPixelsTransparent) {
    struct Case {
        std::string name;
        std::function<InkleDrawingToolPtr()> make;
    } cases[] = {{"eraser", [] { return freehand<InkleDrawingEraserTool>(10); }},
                 {"soft eraser", [] { return freehand<InkleDrawingEraserBrushTool>(10); }}};
    for (const Case& c : cases) {
        auto context = canvas();
        // A fresh canvas is already transparent, so without this green ground the test would pass
        // even if nothing were erased.
        context->setFillColor(Color::rgba(0, 1, 0, 1));
        context->fillAll();
        c.make()->draw(*context);
        EXPECT_LT(alphaAt(context->image(), 50, 50), 0.05) << c.name;
        // This point is 40 away from the stroke, so the soft eraser's faded edge must not reach it
        // either.
        EXPECT_GT(alphaAt(context->image(), 50, 90), 0.95) << c.name;
    }
}

std::shared_ptr<InkleDrawingPatternTool> pattern(graphics::ImagePtr stamp, double spacing) {
    auto tool = freehand<InkleDrawingPatternTool>(1);
    tool->brushImage = std::move(stamp);
    // The spacing is relative to the stamp, not a length in points. In the cases below, 0.25 means
    // one diagonal of the stamp and 1 means four.
    tool->lineSpacing = spacing;
    return tool;
}

TEST(InkleDrawingTools, PatternStampsAlongTheStrokeAtItsInterval) {
    // A 6 x 8 stamp has a diagonal of 10: spacing 0.25 stamps every 10 points.
    auto tool = pattern(drawtest::plainPicture(6, 8, kRed), 0.25);
    // The interval is passed in directly here. More than one element means that the thinned path
    // has points beyond its start.
    const graphics::Path thinned = InkleDrawingPatternTool::thinnedPath(tool->path(), 10);
    EXPECT_GT(thinned.elements().size(), 1u);
    auto context = canvas();
    tool->draw(*context);
    // Along x the stamps keep their upright pose: 6 wide, 8 high, centred on y = 50.
    EXPECT_GT(alphaAt(context->image(), 20, 50), 0.9);
    // A stamp 8 high centred on y = 50 spans 46 to 54, so row 55 is just clear of it.
    EXPECT_LT(alphaAt(context->image(), 20, 55), 0.05);
    // Spacing 1 stamps every 40 points: there is a gap between stamps.
    auto sparse = pattern(drawtest::plainPicture(6, 8, kRed), 1);
    auto sparseContext = canvas();
    sparse->draw(*sparseContext);
    int painted = 0;
    for (int x = 10; x < 90; ++x) painted += alphaAt(sparseContext->image(), x, 50) > 0.5;
    EXPECT_GT(painted, 0);
    // With 40 points between them, a stroke 75 long has room for two stamps, about 12 painted
    // columns out of the 80 counted. An unbroken band would paint nearly all of them.
    EXPECT_LT(painted, 40);
}

TEST(InkleDrawingTools, PatternWithinOneDiagonalOrWithoutAUsableIntervalStampsNothing) {
    // Every ordered comparison with NaN is false, so a plain check for "zero or less" would let it
    // through; hence a case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string name;
        graphics::ImagePtr stamp;
        double spacing;
    } cases[] = {
        {"stroke shorter than the diagonal", drawtest::plainPicture(90, 90, kRed), 0.25},
        {"stamp of no size", graphics::Image::empty(), 0.25},
        {"no stamp", nullptr, 0.25},
        {"spacing 0", drawtest::plainPicture(6, 8, kRed), 0},
        {"negative spacing", drawtest::plainPicture(6, 8, kRed), -1},
        {"spacing not a number", drawtest::plainPicture(6, 8, kRed), nan},
        {"infinite spacing", drawtest::plainPicture(6, 8, kRed), std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        auto context = canvas();
        // Returning at all is part of the test, because a step of zero or less would never reach
        // the end of the stroke. In the first case, the 90 x 90 stamp has a diagonal of about 127,
        // longer than the 75 point stroke.
        pattern(c.stamp, c.spacing)->draw(*context);
        // Compared with an untouched canvas at a tolerance of 0, so even a faint stamp fails.
        EXPECT_EQ(drawtest::maxPixelDifference(context->image(), canvas()->image()), 0) << c.name;
    }
}

// Whatever a tool sets, the context is as it was once draw() returns, so
// the next stroke does not inherit alpha, colour, width or shadow.
TEST(InkleDrawingTools, NoToolLeavesItsSettingsOnTheContext) {
    std::vector<std::pair<std::string, InkleDrawingToolPtr>> tools = {
        {"glow brush", freehand<InkleDrawingBrushTool>(3)},
        {"pen", freehand<InkleDrawingPenTool>(3)},
        {"eraser", freehand<InkleDrawingEraserTool>(3)},
        {"soft eraser", freehand<InkleDrawingEraserBrushTool>(3)},
        {"pattern", pattern(drawtest::plainPicture(6, 8, kRed), 0.25)},
        {"line", shape<InkleDrawingLineTool>({0, 0}, {50, 50}, 3)},
        {"arrow", shape<InkleDrawingArrowTool>({0, 0}, {50, 50}, 3)},
        {"rectangle", shape<InkleDrawingRectangleTool>({0, 0}, {50, 50}, 3, true)},
        {"ellipse", shape<InkleDrawingEllipseTool>({0, 0}, {50, 50}, 3, false)},
    };
    for (auto& [name, tool] : tools) {
        // Differs from the context's default of 1, so an alpha left behind by the tool would be
        // noticed.
        tool->lineAlpha = 0.4;
        auto context = canvas();
        tool->draw(*context);
        // These are the values of a fresh context. A tool that sets a new kind of state needs a
        // check for it here.
        EXPECT_EQ(context->alpha(), 1) << name;
        EXPECT_EQ(context->blendMode(), graphics::BlendMode::Normal) << name;
        EXPECT_FALSE(context->shadow().has_value()) << name;
        EXPECT_EQ(context->strokePaint().color, Color::black()) << name;
        EXPECT_EQ(context->fillPaint().color, Color::black()) << name;
        EXPECT_TRUE(context->transform().isIdentity()) << name;
        // A black line drawn after it is plain black at full alpha.
        context->setLineWidth(4);
        // Row 97 is clear of what the tools paint, so the colour read there comes from this line
        // alone. A leftover alpha, blend mode or clip would change it.
        context->strokeLine({0, 97}, {100, 97});
        const Color after = context->image()->colorAt(50, 97);
        EXPECT_EQ(after, Color::black()) << name;
    }
}

// Redrawing a small area of a long stroke (what the view does at each
// move) paints there exactly what drawing the whole stroke paints.
TEST(InkleDrawingTools, ClippedRedrawOfALongStrokeEqualsTheWholeDrawing) {
    // Each step moves 37 to the right, wrapping at 90, and 1.5 down: (42, 6.5), (79, 8), (26, 9.5)
    // and so on to y = 93.5. The stroke therefore crosses itself often and passes the tested area
    // several times, while much of it lies outside.
    auto zigzag = [](InkleDrawingFreehandTool& tool) {
        Point p2{5, 5}, p1{5, 5};
        for (int i = 1; i < 60; ++i) {
            const Point p{5.0 + (i * 37) % 90, 5 + i * 1.5};
            tool.addPathPreviousPreviousPoint(p2, p1, p);
            p2 = p1;
            p1 = p;
        }
    };
    std::vector<std::pair<std::string, std::shared_ptr<InkleDrawingFreehandTool>>> tools = {
        {"glow brush", std::make_shared<InkleDrawingBrushTool>()},
        {"pen", std::make_shared<InkleDrawingPenTool>()},
        {"eraser", std::make_shared<InkleDrawingEraserTool>()},
        {"soft eraser", std::make_shared<InkleDrawingEraserBrushTool>()},
    };
    // In points, not pixels: at scale 2 it covers the pixels 80 to 104 across and 120 to 140 down,
    // hence the doubling in the loops below.
    const foundation::Rect area{40, 60, 12, 10};
    for (auto& [name, tool] : tools) {
        tool->lineWidth = 2;
        tool->lineColor = graphics::Paint::solid(kRed);
        tool->gloColor = Color::rgba(0, 0, 1, 1);
        zigzag(*tool);
        auto whole = canvas(100, 100, 2), part = canvas(100, 100, 2);
        for (auto* c : {whole.get(), part.get()}) {
            // Half transparent on purpose: painting raises the alpha and erasing lowers it, so
            // both kinds of tool leave a trace in the one channel compared.
            c->setFillColor(Color::rgba(0, 1, 0, 0.5));
            c->fillAll();
        }
        tool->draw(*whole);
        // The clip is set after the ground is filled, so both canvases are identical until the
        // tool draws.
        part->clipToRect(area);
        tool->draw(*part);
        int worst = 0;
        for (int y = int(area.minY() * 2); y < int(area.maxY() * 2); ++y)
            for (int x = int(area.minX() * 2); x < int(area.maxX() * 2); ++x)
                worst = std::max(worst, int(std::lround(255 * std::fabs(whole->image()->colorAt(x, y).a -
                                                                        part->image()->colorAt(x, y).a))));
        // One step out of 255 is allowed for rounding; anything more would show as a seam where
        // the view redraws only part of a stroke.
        EXPECT_LE(worst, 1) << name;
        EXPECT_NE(drawtest::maxPixelDifference(whole->image(), canvas(100, 100, 2)->image()), 0) << name;
    }
}

// The glow brush makes its blurred glow once for its four passes; the
// picture is what four passes with the context's own shadows give.
TEST(InkleDrawingTools, GlowBrushEqualsFourShadowedCopyStrokes) {
    // Run at two scales because blur and offset are given in points: a glow prepared at the wrong
    // pixel size could still match at scale 1 but not at 3.
    for (double scale : {1.0, 3.0}) {
        auto tool = freehand<InkleDrawingBrushTool>(2);
        tool->lineAlpha = 0.8;
        auto drawn = canvas(100, 100, scale), expected = canvas(100, 100, scale);
        for (auto* c : {drawn.get(), expected.get()}) {
            c->setFillColor(Color::rgba(0, 1, 0, 1));
            // The stroke covers y = 42 to 58, just below this green band, so the glow falls partly
            // on painted and partly on empty ground. Both have to match under Copy.
            c->fillRect({0, 0, 100, 40});
        }
        tool->draw(*drawn);
        const double w = 2;
        // Copy replaces what is underneath instead of blending with it, so a later pass overwrites
        // an earlier one and the order of the offsets is part of the expected picture.
        for (foundation::Size offset : {foundation::Size{0, w}, {0, -w}, {w, 0}, {-w, 0}}) {
            expected->save();
            expected->setLineCap(graphics::LineCap::Round);
            expected->setAlpha(0.8);
            // The stroke is eight times the tool's width, here 16, and the blur uses the same
            // figure. The alpha above repeats the tool's lineAlpha; change them together.
            expected->setLineWidth(8 * w);
            expected->setStrokeColor(kRed);
            expected->setShadow(offset, 8 * w, Color::rgba(0, 0, 1, 1));
            expected->setBlendMode(graphics::BlendMode::Copy);
            expected->strokePath(tool->path());
            expected->restore();
        }
        // The tolerance of 2 leaves room for rounding, which differs between one prepared glow and
        // four separate shadows.
        EXPECT_LE(drawtest::maxPixelDifference(drawn->image(), expected->image()), 2) << scale;
    }
}

TEST(InkleDrawingTools, StatesCarryTheirToolAndNoPositionForStrokes) {
    auto pen = freehand<InkleDrawingPenTool>(2);
    auto state = pen->captureToolState();
    // The state refers to the same tool object, not to a copy of it.
    EXPECT_EQ(state->tool, pen);
    EXPECT_FALSE(state->hasPositionObject());
    // Even when asked to capture a position, a stroke has none to give, so code that uses a state
    // must check hasPositionObject() first.
    EXPECT_FALSE(InkleDrawingToolState::stateForToolCapturePosition(pen, true)->hasPositionObject());
}

}  // namespace
}  // namespace velta
