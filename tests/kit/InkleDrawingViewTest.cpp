// The drawing view: strokes through touches, the cache, undo and redo, the
// rebuilt cache against the picture built stroke by stroke, rendering onto
// a caller's picture and the refusal of pictures that cannot be scaled.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kit/InkleDrawingView.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tests/kit/DrawingTestSupport.h"
#include "tests/support/TestColors.h"

namespace velta {
namespace {

using drawtest::alphaAt;
using drawtest::Finger;
using drawtest::maxPixelDifference;
using foundation::Point;
using graphics::Color;

using testsupport::kBlue;
using testsupport::kRed;

// The tests drive a drawing view with a simulated finger and read back its stroke list, undo and
// redo state, cached picture and delegate messages. The fixture sets the screen scale to 2 before
// it makes the view, so a point (x, y) is read from the cache at pixel (2x, 2y). A test picks a
// tool and its settings first and then strokes, and a finger lifted again commits the stroke. The
// recorder turns the delegate calls into one string, so a single comparison checks which calls
// came and in what order.
class ToolEventRecorder : public InkleDrawingViewDelegate {
public:
    void drawingViewWillBeginDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) override { log += "begin "; }
    void drawingViewDrawingUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) override { log += "move "; }
    void drawingViewDidEndDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr& t) override {
        // A stroke that ends without a tool leaves a different word, so a comparison with "end "
        // also proves that a tool was handed over.
        log += t ? "end " : "end-none ";
    }
    void drawingViewDidUndoDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) override { log += "undo "; }
    void drawingViewDidRedoDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) override { log += "redo "; }
    // Each word carries a trailing space, which is why the expected strings end in one.
    std::string log;
};

class InkleDrawingViewTest : public ::testing::Test {
protected:
    // The device facts are process-wide, so they are reset before being changed here and again in
    // TearDown; otherwise the scale of 2 would reach tests that run later.
    void SetUp() override {
        foundation::Device::reset();
        auto facts = foundation::Device::current();
        facts.scale = 2;
        foundation::Device::set(facts);
        view = std::make_shared<InkleDrawingView>(foundation::Rect{0, 0, 200, 150});
        recorder = std::make_shared<ToolEventRecorder>();
        view->setDelegate(recorder);
        finger = std::make_unique<Finger>(*view);
    }
    void TearDown() override { foundation::Device::reset(); }

    // Goes down at `from` and moves in steps of 10 up to and including `to`: the defaults give a
    // touch at 20 and 16 moves, 30 to 180. When `to` is less than 10 past `from` no move is made
    // and the stroke is a tap.
    void horizontalStroke(double y, double from = 20, double to = 180) {
        finger->down({from, y});
        for (double x = from + 10; x <= to; x += 10) finger->move({x, y});
        finger->up();
    }

    std::shared_ptr<InkleDrawingView> view;
    std::shared_ptr<ToolEventRecorder> recorder;
    // Works on the view it was built with, so it is declared after the view and destroyed before
    // it.
    std::unique_ptr<Finger> finger;
};

TEST_F(InkleDrawingViewTest, DefaultsAndBrushPictureSetsTheLineWidth) {
    EXPECT_EQ(view->drawTool(), 0);
    EXPECT_EQ(view->lineWidth(), 10);
    EXPECT_EQ(view->shadowWidth(), 5);
    EXPECT_EQ(view->lineAlpha(), 1);
    EXPECT_EQ(view->lineSpacing(), 0.25);
    EXPECT_EQ(view->drawMode(), 1u);
    EXPECT_FALSE(view->canUndo());
    EXPECT_FALSE(view->canRedo());
    view->setBrushImage(drawtest::plainPicture(30, 40, kRed));
    // The width becomes the picture's diagonal: the square root of 30 x 30 + 40 x 40 is 50.
    EXPECT_DOUBLE_EQ(view->lineWidth(), 50);
}

TEST_F(InkleDrawingViewTest, ToolKindsAndUnknownKindsDrawNothing) {
    // -1 and 13 lie outside the known kinds, while 12 is the custom kind and stays without a tool
    // until one is set.
    for (int32_t kind : {-1, 13, 12}) {  // 12 without a custom tool
        view->setDrawTool(kind);
        EXPECT_EQ(view->toolWithCurrentSettings(), nullptr) << kind;
        horizontalStroke(50);
        EXPECT_TRUE(view->pathArray().empty()) << kind;
        EXPECT_FALSE(view->canUndo()) << kind;
    }
    // Without a tool the three strokes send no message at all, not even an end without a tool.
    EXPECT_EQ(recorder->log, "");
    view->setDrawTool(1);
    auto pen = view->toolWithCurrentSettings();
    // Setting a custom tool also switches the kind to 12, and the view then hands out that same
    // object rather than a new tool.
    view->setCustomDrawTool(pen);
    EXPECT_EQ(view->drawTool(), 12);
    EXPECT_EQ(view->toolWithCurrentSettings(), pen);
}

TEST_F(InkleDrawingViewTest, TapIsOneStrokeAndOneUndoStepWithTheDelegateTold) {
    view->setDrawTool(1);
    finger->down({50, 50});
    finger->up();
    EXPECT_EQ(view->pathArray().size(), 1u);
    EXPECT_EQ(view->undoStates().size(), 1u);
    EXPECT_EQ(view->currentTool(), nullptr);
    // A tap logs one move although the finger made none, so delegates see the same sequence for a
    // tap as for a short stroke.
    EXPECT_EQ(recorder->log, "begin move end ");
    EXPECT_EQ(view->currentPoint(), (Point{50, 50}));
}

TEST_F(InkleDrawingViewTest, FreehandMoveRedisplaysOnlyTheSegmentBoxGrownByTwiceTheWidth) {
    view->setDrawTool(1);
    view->setLineWidth(4);
    finger->down({0, 0});
    finger->move({10, 0});
    // The segment runs between midpoints: (0, 0) and (10, 0) give (5, 0), (10, 0) and (20, 10)
    // give (15, 5). Its box of 10 x 5 grows by 2 x 4 = 8 on each side, to origin (-3, -8) and size
    // 26 x 21.
    finger->move({20, 10});
    // Last segment: from (5, 0) to (15, 5), control (10, 0).
    EXPECT_EQ(view->dirtyRect(), (foundation::Rect{5 - 8, 0 - 8, 10 + 16, 5 + 16}));
    finger->up();
    // Tool 3 draws a straight line from the first touch, so a move changes the line along its
    // whole length and the full bounds are redisplayed.
    view->setDrawTool(3);
    finger->down({0, 0});
    finger->move({50, 50});
    EXPECT_EQ(view->dirtyRect(), view->bounds());
    finger->up();
}

// On screen a stroke's move draws again only its new segment, grown by the
// tool's reach (a glow reaches far past twice the width), and the window
// then shows what drawing it afresh shows.
TEST_F(InkleDrawingViewTest, AStrokesMoveOnScreenRedrawsItsSegmentGrownByTheToolsReach) {
    struct Case {
        const char* name;
        int32_t tool;
        // 0 for the pattern stamp, which takes its width from the brush picture instead.
        double width;
    };
    const Case cases[] = {
        {"glow brush", InkleDrawingToolTypeBrush, 2},
        {"pen with a glow", InkleDrawingToolTypePen, 6},
        {"eraser", InkleDrawingToolTypeEraser, 8},
        {"soft eraser", InkleDrawingToolTypeEraserBrush, 8},
        {"pattern stamp", InkleDrawingToolTypePattern, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<ui::Window>(foundation::Rect{0, 0, 320, 260});
        // The view sits away from the window's origin, so a mix-up of view and window coordinates
        // would show in the damage check.
        auto drawing = std::make_shared<InkleDrawingView>(foundation::Rect{20, 30, 280, 200});
        window->addSubview(drawing);
        // The picture is opaque and has the view's exact size at scale 2, which gives the erasers
        // pixels to remove everywhere.
        drawing->loadImage(graphics::Image::filled(280 * 2, 200 * 2, Color::rgba(0.9, 0.85, 0.7), 2));
        drawing->setLineColor(Color::rgba(0.8, 0.1, 0.2));
        drawing->setGloColor(Color::rgba(0.1, 0.2, 1));
        drawing->setDrawTool(c.tool);
        if (c.tool == InkleDrawingToolTypePattern)
            drawing->setBrushImage(graphics::Image::filled(24, 16, Color::rgba(0.2, 0.4, 0.9), 2));
        else
            drawing->setLineWidth(c.width);
        Finger pen(*drawing);
        pen.stroke({{30, 40}, {250, 60}, {40, 160}});  // committed: the erasers have something to take away
        pen.down({40, 100});
        // The path zigzags: y is 110 at x 50, 100 at x 60 and so on, ending at (200, 100), so the
        // segments turn at each move.
        for (double x = 50; x <= 200; x += 10) pen.move({x, 100.0 + (int(x) % 20)});
        window->render(2);
        // Copied so that the pixels from before the move stay put while the window renders again.
        const auto before = window->render(2)->copy();
        pen.move({210, 120});
        const foundation::Rect segment = drawing->dirtyRect();
        // Twice the width on both sides is the least growth allowed: a width of 8 asks for at
        // least 32. The floor of 1 keeps the bound at 2 for the pattern stamp, whose listed width
        // is 0.
        EXPECT_GE(segment.width(), 2 * std::max(2 * c.width, 1.0));
        auto after = window->render(2);
        const auto& damage = window->frameDamage();
        // A single damaged rect means the move did not cause some other part of the window to be
        // drawn again.
        ASSERT_EQ(damage.size(), 1u);
        // The damage lies within the segment's rect on screen.
        const foundation::Rect onScreen = drawing->convertRectTo(segment, nullptr);
        // Damage is counted in pixels and the segment in points, hence the factor 2. Rounding the
        // near edges down and the far edges up allows for a damage rect widened to whole pixels.
        EXPECT_GE(damage[0].x, std::floor(onScreen.minX() * 2));
        EXPECT_GE(damage[0].y, std::floor(onScreen.minY() * 2));
        EXPECT_LE(damage[0].x + damage[0].width, std::ceil(onScreen.maxX() * 2));
        EXPECT_LE(damage[0].y + damage[0].height, std::ceil(onScreen.maxY() * 2));
        int changedOutside = 0;
        for (int y = 0; y < after->pixelHeight(); ++y)
            for (int x = 0; x < after->pixelWidth(); ++x) {
                // The far edges are exclusive: a rect at x 10 with width 5 holds the columns 10 to
                // 14.
                const bool inside = x >= damage[0].x && x < damage[0].x + damage[0].width && y >= damage[0].y &&
                                    y < damage[0].y + damage[0].height;
                if (!inside && after->row(y)[x] != before->row(y)[x]) ++changedOutside;
            }
        EXPECT_EQ(changedOutside, 0);
        // Cairo's antialiasing of a stroke depends a little on the other
        // edges crossing the same rows: drawn again with a segment more, the
        // stroke's edges away from it may shift by a few levels. Anything
        // the move paints outside the damage (a glow cut off) shows far more.
        EXPECT_LE(maxPixelDifference(after, ui::snapshotAfresh(*window, 2)), 12);
        pen.up();
    }
}

TEST_F(InkleDrawingViewTest, UndoRedoMovesStrokesAndANewStrokeEmptiesRedo) {
    view->setDrawTool(1);
    horizontalStroke(30);
    horizontalStroke(60);
    // Kept to show that redo puts back the same stroke object, not an equal one.
    auto second = view->pathArray().back();
    view->undoLatestStep();
    EXPECT_EQ(view->pathArray().size(), 1u);
    EXPECT_TRUE(view->canRedo());
    view->redoLatestStep();
    ASSERT_EQ(view->pathArray().size(), 2u);
    EXPECT_EQ(view->pathArray().back(), second);
    EXPECT_FALSE(view->canRedo());
    EXPECT_EQ(view->undoStates().size(), 2u);

    // Leaves one stroke waiting for redo, which the next stroke has to discard.
    view->undoLatestStep();
    horizontalStroke(90);
    EXPECT_FALSE(view->canRedo());
    EXPECT_NE(recorder->log.find("undo "), std::string::npos);
    EXPECT_NE(recorder->log.find("redo "), std::string::npos);

    view->undoLatestStep();
    view->undoLatestStep();
    EXPECT_TRUE(view->pathArray().empty());
    EXPECT_EQ(view->drawings(), nullptr);
    auto picture = drawtest::plainPicture(40, 30, kBlue);
    // With no strokes the caller gets the very picture it passed in, since the comparison is
    // between pointers.
    EXPECT_EQ(view->applyDrawToImage(picture), picture);
    view->undoLatestStep();  // nothing left: no change, no message
    view->redoLatestStep();
    // Two redos must bring back exactly the two undone strokes. Had the undo on an empty list
    // recorded a step, the count would come out wrong.
    view->redoLatestStep();
    EXPECT_EQ(view->pathArray().size(), 2u);
}

TEST_F(InkleDrawingViewTest, ClearAndLoadImageStartAFreshHistory) {
    view->setDrawTool(1);
    horizontalStroke(30);
    horizontalStroke(60);
    // One undo of two strokes leaves a step in each history, so clear() has both to empty.
    view->undoLatestStep();
    view->clear();
    EXPECT_FALSE(view->canUndo());
    EXPECT_FALSE(view->canRedo());
    EXPECT_TRUE(view->pathArray().empty());
    EXPECT_EQ(view->backgroundImage(), nullptr);

    horizontalStroke(30);
    // Here only the redo history holds a step, so loading a picture is checked against a leftover
    // redo on its own.
    view->undoLatestStep();
    view->loadImage(drawtest::plainPicture(50, 50, kBlue));
    EXPECT_FALSE(view->canUndo());
    EXPECT_FALSE(view->canRedo());
    ASSERT_NE(view->image(), nullptr);
    // The cache keeps the view's size although the loaded picture is only 50 x 50.
    EXPECT_EQ(view->image()->size(), (foundation::Size{200, 150}));
}

TEST_F(InkleDrawingViewTest, PictureDataLoadsAtTheScreensScaleAndBadDataLosesNothing) {
    view->setDrawTool(1);
    horizontalStroke(30);
    // These bytes are no picture, so the load must fail before it touches the strokes or the undo
    // history.
    view->loadImageData({'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    EXPECT_EQ(view->pathArray().size(), 1u);
    EXPECT_TRUE(view->canUndo());

    // The bytes are encoded here from a known picture, so the expected size follows from its pixel
    // count.
    auto png = graphics::ImageCodec::encodePNG(*drawtest::plainPicture(100, 60, kBlue));
    ASSERT_TRUE(png);
    view->loadImageData(png.bytes);
    EXPECT_TRUE(view->pathArray().empty());
    ASSERT_NE(view->backgroundImage(), nullptr);
    EXPECT_EQ(view->backgroundImage()->size(), (foundation::Size{50, 30}));  // 100 x 60 pixels at scale 2
}

// Rectangle tools snap points within the threshold to the view's edges.
TEST_F(InkleDrawingViewTest, RectangleToolsSnapToTheEdges) {
    struct Case {
        int32_t tool;
        Point touch, expected;
    } cases[] = {
        {5, {5, 145}, {0, 150}},
        {6, {195, 3}, {200, 0}},
        {5, {50, 60}, {50, 60}},
        {1, {5, 145}, {5, 145}},  // other tools never snap
    };
    // In the 200 x 150 view (5, 145) is 5 from the left and 5 from the bottom, so both coordinates
    // snap, to (0, 150). (50, 60) is at least 50 from each edge and stays.
    view->setEdgeSnapThreshold(10);
    for (const Case& c : cases) {
        view->setDrawTool(c.tool);
        finger->down(c.touch);
        // Read before the finger lifts: the snap already applies to the first touch.
        EXPECT_EQ(view->currentPoint(), c.expected) << c.tool;
        finger->up();
    }
}

TEST_F(InkleDrawingViewTest, DrawModePlacesTheLoadedPicture) {
    auto picture = drawtest::plainPicture(50, 50, kBlue);
    view->setDrawMode(1);
    view->loadImage(picture);
    EXPECT_GT(alphaAt(view->image(), 2 * 40, 2 * 40), 0.99);   // inside 50 x 50 from the top left
    EXPECT_LT(alphaAt(view->image(), 2 * 100, 2 * 100), 0.01);  // beyond it
    // The mode is set before each load. (190, 140) lies outside the picture's own 50 x 50, so it
    // can only be covered once the picture is stretched.
    view->setDrawMode(0);
    view->loadImage(picture);
    EXPECT_GT(alphaAt(view->image(), 2 * 190, 2 * 140), 0.99);  // stretched over the bounds
}

TEST_F(InkleDrawingViewTest, EraserLeavesTransparentPixelsInTheCache) {
    // Stretching makes the picture cover the view, so a transparent pixel afterwards can only come
    // from the eraser.
    view->setDrawMode(0);
    view->loadImage(drawtest::plainPicture(200, 150, kBlue));
    view->setDrawTool(9);
    // At the default width of 10 the stroke covers y 70 to 80: the sample at 75 lies in its
    // middle, the one at 20 is 50 clear of it.
    horizontalStroke(75);
    EXPECT_LT(alphaAt(view->image(), 2 * 100, 2 * 75), 0.01);
    EXPECT_GT(alphaAt(view->image(), 2 * 100, 2 * 20), 0.99);
}

// The glow brush replaces what its stroke covers and glows about it; the
// rest of the picture stays.
TEST_F(InkleDrawingViewTest, GlowBrushKeepsThePictureAroundItsStroke) {
    const Color green = Color::rgba(0, 1, 0, 1);
    view->setDrawMode(0);
    view->loadImage(drawtest::plainPicture(200, 150, green));
    view->setDrawTool(0);
    view->setLineWidth(2);
    view->setLineColor(kRed);
    view->setGloColor(kBlue);
    finger->stroke({{50, 75}, {100, 75}, {150, 75}});
    const auto& image = view->image();
    // The three samples lie far from the stroke, (100, 10) being 65 above its centre line, so they
    // must keep the exact green and not merely a close one.
    EXPECT_EQ(image->colorAt(2 * 5, 2 * 5), green);
    EXPECT_EQ(image->colorAt(2 * 100, 2 * 10), green);
    EXPECT_EQ(image->colorAt(2 * 195, 2 * 145), green);
    EXPECT_GT(image->colorAt(2 * 100, 2 * 75).r, 0.9);  // the stroke
    // A 16-point stroke about y 75 ends at 83, so y 90 is 7 points beyond its edge, where only the
    // glow can add blue.
    const Color glow = image->colorAt(2 * 100, 2 * 90);  // beside the 16-point stroke
    EXPECT_GT(glow.b, 0.2);
    // The glow blends into the opaque picture, so the pixel must not turn translucent.
    EXPECT_EQ(glow.a, 1);
}

TEST_F(InkleDrawingViewTest, TouchIgnoredUnderTheMarkedGrandparentKeepsEverything) {
    auto grandparent = std::make_shared<ui::View>(foundation::Rect{0, 0, 200, 150});
    auto parent = std::make_shared<ui::View>(foundation::Rect{0, 0, 200, 150});
    grandparent->addSubview(parent);
    parent->addSubview(view);
    view->setDrawTool(1);
    horizontalStroke(30);
    horizontalStroke(60);
    // Leaves one stroke and one redo step, so that a touch which is wrongly taken would show in
    // both.
    view->undoLatestStep();
    recorder->log.clear();
    // Marked only now, because the strokes above have to be accepted. The mark sits two levels
    // above the view, with an unmarked parent between.
    grandparent->setAccessibilityValue("-1");
    horizontalStroke(90);
    EXPECT_EQ(view->pathArray().size(), 1u);
    EXPECT_TRUE(view->canRedo());  // the redo history survives the ignored touch
    EXPECT_EQ(recorder->log, "");
}

// The cache built stroke by stroke equals the cache rebuilt from the list
// (undo then redo rebuilds it): no stroke inherits another's settings.
TEST_F(InkleDrawingViewTest, RebuiltCacheEqualsTheIncrementalPicture) {
    struct Stroke {
        int32_t tool;
        double alpha;
    };
    struct Case {
        std::string name;
        std::vector<Stroke> strokes;
    } cases[] = {
        {"glow brush, then pattern", {{0, 1}, {2, 1}}},
        {"pen with glow and alpha, then pattern", {{1, 0.5}, {2, 1}}},
        {"line, arrow, rectangle, ellipse, then pattern", {{3, 0.6}, {4, 0.7}, {5, 0.8}, {7, 0.5}, {2, 1}}},
        {"pen, soft eraser, glow brush", {{1, 0.4}, {10, 1}, {0, 0.8}}},
    };
    for (const Case& c : cases) {
        // Starts each case with no strokes, so the count at the end equals the strokes of that
        // case alone.
        view->clear();
        view->setBrushImage(drawtest::plainPicture(6, 8, kRed));
        view->setLineColor(kRed);
        view->setGloColor(kBlue);
        double y = 20;
        for (const Stroke& s : c.strokes) {
            view->setDrawTool(s.tool);
            view->setLineAlpha(s.alpha);
            // 10 is the diagonal of the 6 x 8 brush picture. It has to be set again for the
            // pattern because the strokes before it use 4.
            view->setLineWidth(s.tool == 2 ? 10 : 4);
            horizontalStroke(y, 20, 180);
            // Strokes lie 25 apart: five of them run from y 20 to y 120, within the view's height
            // of 150.
            y += 25;
        }
        // Copied before undo and redo rebuild the cache, or the comparison could be made with the
        // rebuilt picture itself.
        auto incremental = view->image()->copy();
        view->undoLatestStep();
        view->redoLatestStep();
        ASSERT_EQ(view->pathArray().size(), c.strokes.size()) << c.name;
        // No tolerance: both pictures come from the same strokes in the same order, so any
        // difference means a setting leaked from one stroke into another.
        EXPECT_EQ(maxPixelDifference(view->image(), incremental), 0) << c.name;
    }
}

// An arrow drawn by a finger: its tip lies one line width past the end.
TEST_F(InkleDrawingViewTest, ArrowTipReachesOneWidthPastTheEnd) {
    view->setDrawTool(4);
    view->setLineWidth(2);
    finger->stroke({{20, 50}, {120, 50}});
    const auto& image = view->image();  // scale 2
    // The head's mitred point (2.6 past the tip at 122 for a 45 degree head)
    // covers (124, 50); a tip at the shaft's end would stop at 122.6.
    EXPECT_GT(alphaAt(image, 2 * 124, 2 * 50), 0.3);
    // The mitre reaches half the width over the sine of half the head's angle, 1 / sin 22.5 = 2.6,
    // so the head ends at 124.6 and 126 must be fully clear.
    EXPECT_EQ(alphaAt(image, 2 * 126, 2 * 50), 0);
    EXPECT_GT(alphaAt(image, 2 * 70, 2 * 50), 0.9);  // the shaft
}

TEST_F(InkleDrawingViewTest, DrawingsAreScaledOntoTheCallersPicture) {
    view->setDrawTool(3);
    view->setLineColor(kRed);
    view->setLineWidth(4);
    finger->stroke({{0, 75}, {200, 75}});
    auto strokes = view->drawings();
    ASSERT_NE(strokes, nullptr);
    EXPECT_EQ(strokes->size(), (foundation::Size{200, 150}));
    // Wider than tall: scaled by width to 400 x 300; the line lands at y 150.
    auto result = view->applyDrawToImage(drawtest::plainPicture(400, 300, kBlue));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->pixelWidth(), 400);
    EXPECT_EQ(result->pixelHeight(), 300);
    // The factor is 400 / 200 = 2: the line at y 75 with width 4 lands at y 150 and covers 146 to
    // 154, well clear of the sample at y 50.
    EXPECT_EQ(result->colorAt(200, 150), kRed);
    EXPECT_EQ(result->colorAt(200, 50), kBlue);
    // Taller than wide: scaled by height.
    auto tall = view->applyDrawToImage(drawtest::plainPicture(100, 300, kBlue));
    ASSERT_NE(tall, nullptr);
    // By height the factor is 300 / 150 = 2, so the line again lands at y 150 and, being 400 wide,
    // spans the whole picture.
    EXPECT_EQ(tall->colorAt(50, 150), kRed);
}

TEST_F(InkleDrawingViewTest, PicturesThatCannotBeScaledAreRefused) {
    // NaN compares false with everything, so a check such as target <= 0 would let it through;
    // infinity passes that check too.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    auto good = drawtest::plainPicture(20, 10, kRed);
    struct Case {
        std::string name;
        graphics::ImagePtr source;
        double target;
    } cases[] = {
        {"source of no width", graphics::Image::create(0, 10), 50},
        {"source of no height", graphics::Image::create(10, 0), 50},
        {"empty source", graphics::Image::empty(), 50},
        {"target 0", good, 0},
        {"negative target", good, -10},
        {"target not a number", good, nan},
        {"infinite target", good, inf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InkleDrawingView::scaleImageProportionallyToWidth(c.source, c.target), nullptr) << c.name;
        EXPECT_EQ(InkleDrawingView::scaleImageProportionallyToHeight(c.source, c.target), nullptr) << c.name;
    }
    // 20 x 10 scaled to width 40 doubles to 40 x 20; scaled to height 30 below, it triples to 60 x
    // 30.
    auto wide = InkleDrawingView::scaleImageProportionallyToWidth(good, 40);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->size(), (foundation::Size{40, 20}));
    auto high = InkleDrawingView::scaleImageProportionallyToHeight(good, 30);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->size(), (foundation::Size{60, 30}));

    // With strokes drawn, a base of no size comes back as it was given.
    view->setDrawTool(1);
    // The stroke is needed: with nothing drawn the base would be returned in any case, and the
    // check would prove nothing.
    horizontalStroke(50);
    for (auto base : {graphics::Image::empty(), graphics::Image::create(0, 40)})
        EXPECT_EQ(view->applyDrawToImage(base), base);
}

// A pattern colour paints its picture tiled from the view's origin.
TEST_F(InkleDrawingViewTest, PatternColourPaintsItsPictureAtTheViewsCoordinates) {
    // The tile is red for x 0 to 5 and blue for 5 to 10, so the colour at a point depends on x
    // modulo 10.
    auto tile = drawtest::canvas(10, 10, 1);
    tile->setFillColor(kRed);
    tile->fillRect({0, 0, 5, 10});
    tile->setFillColor(kBlue);
    tile->fillRect({5, 0, 5, 10});
    view->setDrawTool(3);
    // Width 20 about y 50 paints the band from 40 to 60, which holds the sampled row.
    view->setLineWidth(20);
    view->setLineColor(graphics::Paint::tiled(tile->image()));
    finger->stroke({{0, 50}, {200, 50}});
    const double s = view->image()->scale();
    // 2, 12 and 102 all leave 2 modulo 10, in the red half; 7, 17 and 107 leave 7, in the blue
    // half.
    for (double x : {2.0, 12.0, 102.0}) EXPECT_EQ(view->image()->colorAt(int(x * s), int(50 * s)), kRed) << x;
    for (double x : {7.0, 17.0, 107.0}) EXPECT_EQ(view->image()->colorAt(int(x * s), int(50 * s)), kBlue) << x;
}

TEST_F(InkleDrawingViewTest, DisplayShowsTheCacheAndTheStrokeInProgress) {
    view->setDrawTool(1);
    view->setLineColor(kRed);
    horizontalStroke(30);
    finger->down({20, 100});
    finger->move({100, 100});
    // The finger stays down while the view draws, so the second line is not yet committed and has
    // to come from the tool in progress.
    finger->move({180, 100});
    auto screen = drawtest::canvas(200, 150, 2);
    view->draw(*screen, view->bounds());
    EXPECT_GT(alphaAt(screen->image(), 2 * 100, 2 * 30), 0.9);   // committed
    EXPECT_GT(alphaAt(screen->image(), 2 * 100, 2 * 100), 0.9);  // in progress
    finger->up();
}

}  // namespace
}  // namespace velta
