// The drawing screen's canvas (one finger draws, two fingers never do) and
// the drawing view's text labels made as draggable text labels.

#include "kit/DrawingCanvasView.h"

#include <gtest/gtest.h>

#include <memory>

#include "kit/InkleDrawingLabelView.h"
#include "kit/InkleDrawingToolType.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using foundation::Point;
using foundation::Rect;
using velta::DrawingCanvasView;

class DrawingCanvasViewTest : public controltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        canvas = add(std::make_shared<DrawingCanvasView>(Rect{0, 100, 390, 500}));
        canvas->setDrawTool(velta::InkleDrawingToolTypePen);
    }
    void TearDown() override {
        canvas.reset();
        ScreenTest::TearDown();
    }
    std::shared_ptr<DrawingCanvasView> canvas;
};

TEST_F(DrawingCanvasViewTest, OneFingerDrawsAndATapIsAStroke) {
    ui->drag({50, 200}, {250, 260});
    EXPECT_EQ(canvas->pathArray().size(), 1u);
    EXPECT_TRUE(canvas->canUndo());
    ui->tap(Point{300, 400});
    EXPECT_EQ(canvas->pathArray().size(), 2u);
    ASSERT_TRUE(canvas->image());
}

TEST_F(DrawingCanvasViewTest, TwoFingersLandingBeforeTheFirstMovesDrawNothing) {
    ui->pinch({195, 350}, 2);
    EXPECT_TRUE(canvas->pathArray().empty());
    EXPECT_FALSE(canvas->canUndo());

    // The sequence is over: the next finger draws again.
    ui->drag({50, 200}, {250, 200});
    EXPECT_EQ(canvas->pathArray().size(), 1u);

    // A finger that already draws keeps its stroke when a second one lands.
    auto first = ui->touchDown({60, 300});
    ui->touchMove(first, {120, 300});
    auto second = ui->touchDown({300, 450});
    ui->touchMove(first, {180, 300});
    ui->touchUp(second);
    ui->touchUp(first);
    ui->settle();
    EXPECT_EQ(canvas->pathArray().size(), 2u);
}

TEST_F(DrawingCanvasViewTest, TextToolPlacesADraggableLabelThatClosesOutOfTheHistory) {
    canvas->setDrawTool(velta::InkleDrawingToolTypeDraggableText);
    canvas->setLineColor(graphics::Color::rgba(1, 0, 0));
    ui->tap(Point{100, 200});
    ui->settle();
    ASSERT_EQ(canvas->pathArray().size(), 1u);
    std::shared_ptr<velta::InkleDrawingLabelView> label;
    for (const auto& v : canvas->subviews())
        if (auto l = std::dynamic_pointer_cast<velta::InkleDrawingLabelView>(v)) label = l;
    ASSERT_TRUE(label);
    EXPECT_EQ(label->fontSize(), 18);
    EXPECT_EQ(label->labelTextField()->textColor(), graphics::Color::rgba(1, 0, 0));
    EXPECT_EQ(label->center(), (Point{125, 150}));  // made 50 x 100 at the touch, then fitted about its centre
    EXPECT_TRUE(label->isShowingEditingHandles());
    ASSERT_TRUE(canvas->draggableTextView());
    EXPECT_EQ(canvas->draggableTextView()->labelView(), label);

    ui->tap(label->closeButton());
    ui->advance(0.5);
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_TRUE(canvas->pathArray().empty());
}

}  // namespace
