// The lasso: one path per touch-down, points kept inside the view, the
// Catmull-Rom smoothing on lift, the area guard and the cut-out.

#include "platform/ui/FreeHandCropView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/AppTest.h"

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Keeps only the order of the delegate calls, not their points; a move the lasso drops shows up as
// a missing "move".
class LassoLog : public ui::FreeHandCropViewDelegate {
public:
    std::vector<std::string> calls;
    void freeHandCropViewDidBegin(ui::FreeHandCropView&, Point) override { calls.push_back("begin"); }
    void freeHandCropViewDidMove(ui::FreeHandCropView&, Point) override { calls.push_back("move"); }
    void freeHandCropViewDidEnd(ui::FreeHandCropView&, Point) override { calls.push_back("end"); }
};

TEST(FreeHandSmoothing, CatmullRomKeepsTheRecordedPointsAndFillsFiftyStepsBetween) {
    const int steps = ui::FreeHandCropView::kSmoothingSteps;
    // Fewer than four points stay as drawn.
    for (const auto& few : std::vector<std::vector<Point>>{{}, {{1, 2}}, {{0, 0}, {5, 5}, {9, 0}}})
        EXPECT_EQ(ui::FreeHandCropView::smoothedPoints(few, steps).size(), few.size());

    const std::vector<Point> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    auto smooth = ui::FreeHandCropView::smoothedPoints(square, steps);
    // Each of the four sides yields steps points and the final point is added once: 4 * 50 + 1 =
    // 201 for fifty steps. Recorded point i therefore sits at index i * steps.
    ASSERT_EQ(smooth.size(), (square.size() - 1) * steps + 1);
    for (size_t i = 0; i < square.size(); ++i) {
        EXPECT_DOUBLE_EQ(smooth[i * steps].x, square[i].x) << i;
        EXPECT_DOUBLE_EQ(smooth[i * steps].y, square[i].y) << i;
    }
    // Half-way along the second side: 0.5 * (2 p1 + (p2 - p0) t + ...) at
    // t = 1/2 with p0 (0,0), p1 (100,0), p2 (100,100), p3 (0,100).
    EXPECT_NEAR(smooth[steps + steps / 2].x, 112.5, 1e-9);
    // In full for x: 0.5 * (200 + 100 * 0.5 - 100 * 0.25 + 0) = 112.5, so the curve bulges 12.5
    // beyond the side. For y: 0.5 * (0 + 50 + 75 - 25) = 50.
    EXPECT_NEAR(smooth[steps + steps / 2].y, 50, 1e-9);
    // Evenly spaced points on a line stay on it, evenly.
    auto line = ui::FreeHandCropView::smoothedPoints({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 10);
    // With ten steps to a segment, index 15 is half-way along the second one, between 10 and 20.
    EXPECT_NEAR(line[15].x, 15, 1e-9);
    EXPECT_NEAR(line[15].y, 0, 1e-9);
}

TEST(FreeHandSmoothing, EnclosedAreaIsTheShoelaceOfTheClosedOutline) {
    struct Case { const char* name; std::vector<Point> points; double area; };
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        {"square drawn the other way", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 100},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 6},
        {"straight stroke", {{0, 0}, {5, 5}, {10, 10}}, 0},
        {"one point", {{3, 3}}, 0},
    };
    // The outline is closed from last point to first and the sign dropped, so the drawing
    // direction does not matter. The triangle gives 4 * 3 / 2 = 6; a straight stroke returns along
    // itself and encloses nothing.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ui::FreeHandCropView::enclosedArea(c.points), c.area) << c.name;
}

class FreeHandCropViewTest : public controltest::ScreenTest {
protected:
    FreeHandCropViewTest() : ScreenTest(Size{400, 800}) {}
    void SetUp() override {
        ScreenTest::SetUp();
        // The lasso's origin is (50,100) in the window, so a finger at (100,150) is recorded as
        // (50,50).
        lasso = std::make_shared<ui::FreeHandCropView>(Rect{50, 100, 200, 200});
        lasso->setDelegate(log);
        screen->view()->addSubview(lasso);
        ui->settle();
    }
    // One finger through `points` (window coordinates).
    void trace(const std::vector<Point>& points) {
        // Needs at least one point; with exactly one it is a plain tap, down and up with no move.
        auto touch = ui->touchDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            ui->advance(0.02);
            ui->touchMove(touch, points[i]);
        }
        ui->touchUp(touch);
        ui->settle();
    }
    std::shared_ptr<ui::FreeHandCropView> lasso;
    std::shared_ptr<LassoLog> log = std::make_shared<LassoLog>();
};

TEST_F(FreeHandCropViewTest, EachTouchDownStartsANewLassoAndMovesOutsideAddNothing) {
    EXPECT_TRUE(lasso->isPathEmpty());
    trace({{100, 150}, {200, 150}, {200, 250}, {100, 250}, {100, 150}});
    EXPECT_EQ(log->calls, (std::vector<std::string>{"begin", "move", "move", "move", "move", "end"}));
    // Five recorded points make four smoothed segments. The lift at the last position adds no
    // point of its own, or there would be a fifth.
    ASSERT_EQ(lasso->points().size(), 4u * ui::FreeHandCropView::kSmoothingSteps + 1);
    EXPECT_EQ(lasso->points().front(), (Point{50, 50}));  // in the lasso's own coordinates
    EXPECT_TRUE(lasso->enclosesCutOut());

    // A second lasso replaces the first; the moves that leave the view are
    // dropped (two inside, two outside: 3 points, kept as drawn).
    log->calls.clear();
    // Less the origin, (500,110) lies too far right and (80,700) too far down. The last move comes
    // back inside as (10,30) and is recorded again, so leaving the view does not end the lasso.
    trace({{60, 110}, {80, 110}, {500, 110}, {80, 700}, {60, 130}});
    EXPECT_EQ(log->calls, (std::vector<std::string>{"begin", "move", "move", "end"}));
    EXPECT_EQ(lasso->points(), (std::vector<Point>{{10, 10}, {30, 10}, {10, 30}}));
    EXPECT_EQ(lasso->path().bounds(), (Rect{10, 10, 20, 20}));
}

TEST_F(FreeHandCropViewTest, OnlyALassoThatEnclosesTwoByTwoPointsCutsAnything) {
    struct Case { const char* name; std::vector<Point> finger; bool encloses; };
    // The first three enclose 0, 0 and about 1 square point, under the 2 by 2 that a cut needs;
    // the loop is 60 by 60.
    const Case cases[] = {
        {"tap", {{150, 200}}, false},
        {"straight stroke", {{100, 150}, {150, 200}, {200, 250}, {240, 290}}, false},
        {"one point square", {{150, 200}, {151, 200}, {151, 201}, {150, 201}, {150, 200}}, false},
        {"loop around the centre", {{120, 170}, {180, 170}, {180, 230}, {120, 230}, {120, 170}}, true},
    };
    auto picture = graphics::Image::filled(200, 200, graphics::Color::rgba(1, 0, 0));
    auto imageView = std::make_shared<ui::ImageView>(lasso->frame());
    imageView->setImage(picture);
    // The picture has the lasso's own frame, 200 by 200, so lasso coordinates and picture pixels
    // match one to one.
    screen->view()->insertSubviewBelow(imageView, lasso.get());
    for (const auto& c : cases) {
        trace(c.finger);
        EXPECT_EQ(lasso->enclosesCutOut(), c.encloses) << c.name;
        // cutOut applies the same guard as enclosesCutOut: a lasso that is too small gives null
        // rather than an empty image.
        EXPECT_EQ(lasso->cutOut(*imageView, 1) != nullptr, c.encloses) << c.name;
    }
}

TEST_F(FreeHandCropViewTest, CutOutIsTransparentOutsideTheLassoAndCutToItsBoxAtTheGivenScale) {
    // Left half red, right half blue, so the cut shows where it came from.
    auto picture = graphics::Image::create(200, 200);
    // Alpha is the top byte of a pixel and blue the lowest, so both halves are opaque.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) picture->row(y)[x] = x < 100 ? 0xFFFF0000u : 0xFF0000FFu;
    // The pixels were written directly through row(), so the image has to be marked as changed
    // before it is drawn.
    picture->markDirty();
    auto imageView = std::make_shared<ui::ImageView>(lasso->frame());
    imageView->setImage(picture);
    screen->view()->insertSubviewBelow(imageView, lasso.get());
    // A right triangle from (60,20) across to (140,20) and down to (60,100),
    // lasso coordinates; three points stay straight.
    trace({{110, 120}, {190, 120}, {110, 200}});
    // Three points are too few for smoothing, so the box is exactly the triangle's: 140 - 60 = 80
    // wide and 100 - 20 = 80 high.
    ASSERT_EQ(lasso->path().bounds(), (Rect{60, 20, 80, 80}));
    for (double scale : {1.0, 2.0}) {
        auto cut = lasso->cutOut(*imageView, scale);
        ASSERT_TRUE(cut) << scale;
        EXPECT_EQ(cut->pixelWidth(), int(80 * scale)) << scale;
        EXPECT_EQ(cut->pixelHeight(), int(80 * scale)) << scale;
        // The requested scale goes into the pixel count alone: at 2 the cut has 160 by 160 pixels
        // and still reports a scale of 1.
        EXPECT_EQ(cut->scale(), 1.0);
        // Takes points measured from the box's corner, which is (60,20) in the picture. So (5,5)
        // is picture (65,25), read at pixel (10,10) for scale 2. Inside the triangle x + y stays
        // below 80: (50,5) is in, (70,70) is out.
        const auto at = [&](double x, double y) { return cut->colorAt(int(x * scale), int(y * scale)); };
        EXPECT_EQ(at(70, 70).a, 0) << "beyond the long side";
        EXPECT_EQ(at(5, 5), graphics::Color::rgba(1, 0, 0)) << "picture x 65: red";
        EXPECT_EQ(at(50, 5), graphics::Color::rgba(0, 0, 1)) << "picture x 110: blue";
    }
}

}  // namespace
