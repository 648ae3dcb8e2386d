// The drawing view in a window, inside the drawing scroll view as the
// drawing screen holds it: a one-finger drag draws and does not scroll;
// and the brush cell's outlets fill it.

#include <gtest/gtest.h>

#include <memory>

#include "kit/BrushCollectionViewCell.h"
#include "kit/DrawingScrollView.h"
#include "kit/InkleDrawingView.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

// Builds its views in viewDidLoad, so the drawing exists only once the driver has shown the
// screen; the tests reach both views through the public fields.
class CanvasScreen : public ui::ViewController {
public:
    const char* className() const override { return "CanvasScreen"; }
    void viewDidLoad() override {
        scroll = std::make_shared<DrawingScrollView>(view()->bounds());
        // Leaves a single finger to the drawing. Without it the same drag could be taken as a pan
        // and move the content offset.
        scroll->setPanRequiresTwoFingers(true);
        scroll->setContentSize({390, 600});
        view()->addSubview(scroll);
        drawing = std::make_shared<InkleDrawingView>(foundation::Rect{0, 0, 390, 600});
        drawing->setDrawTool(InkleDrawingToolTypePen);
        drawing->setLineColor(graphics::Color::rgba(1, 0, 0, 1));
        scroll->addSubview(drawing);
    }
    std::shared_ptr<DrawingScrollView> scroll;
    std::shared_ptr<InkleDrawingView> drawing;
};

class DrawingScrollViewTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        driver = std::make_unique<ui::TestDriver>();
        screen = std::make_shared<CanvasScreen>();
        driver->show(screen);
    }
    void TearDown() override {
        // The driver was made after the base class's set-up, so it goes before the base class is
        // torn down.
        driver.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<ui::TestDriver> driver;
    std::shared_ptr<CanvasScreen> screen;
};

TEST_F(DrawingScrollViewTest, OneFingerDragDrawsAStrokeIntoTheCache) {
    // The driver takes window points, so the stroke's ends are converted from the drawing's own
    // coordinates.
    const foundation::Point from = screen->drawing->convertPointTo({100, 100}, nullptr);
    const foundation::Point to = screen->drawing->convertPointTo({300, 100}, nullptr);
    driver->drag(from, to);
    auto& drawing = *screen->drawing;
    ASSERT_EQ(drawing.pathArray().size(), 1u);
    EXPECT_TRUE(drawing.canUndo());
    ASSERT_NE(drawing.image(), nullptr);
    // Strokes are in points but colorAt takes pixels: at scale 2 the point (200, 100) is pixel
    // (400, 200).
    const double s = drawing.image()->scale();
    // The middle of the stroke is painted, while 50 points below it the cache is still fully
    // transparent.
    EXPECT_GT(drawing.image()->colorAt(int(200 * s), int(100 * s)).a, 0.9);
    EXPECT_EQ(drawing.image()->colorAt(int(200 * s), int(150 * s)).a, 0);
    EXPECT_NEAR(drawing.currentPoint().x, 300, 1e-6);
    EXPECT_EQ(screen->scroll->contentOffset(), (foundation::Point{0, 0}));  // one finger does not scroll
}

TEST(BrushCollectionViewCell, OutletsFillTheCell) {
    BrushCollectionViewCell cell({0, 0, 60, 60});
    // The cell is in no window, so layout is asked for here before the outlets' frames are read.
    cell.layoutIfNeeded();
    ASSERT_TRUE(cell.viewBackground && cell.imageMain);
    EXPECT_EQ(cell.viewBackground->frame(), (foundation::Rect{0, 0, 60, 60}));
    EXPECT_EQ(cell.imageMain->frame(), (foundation::Rect{0, 0, 60, 60}));
    EXPECT_EQ(cell.imageMain->superview(), cell.contentView().get());
}

}  // namespace
}  // namespace velta
