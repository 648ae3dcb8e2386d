// The text tool inside the drawing view: the label it places, how its
// moves enter the history, and undo and redo of its position.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/InkleDrawingDraggableTextTool.h"
#include "kit/InkleDrawingView.h"
#include "platform/graphics/Font.h"
#include "tests/kit/DrawingTestSupport.h"

namespace velta {
namespace {

using foundation::Point;

// A label as the drawing view sees one: a plain view, handles on or off,
// and a text; it reports its handles to the drawing view as a label does.
class PlainTextLabel : public DrawingTextLabel {
public:
    PlainTextLabel(const DrawingTextLabelSettings& s, std::weak_ptr<InkleDrawingView> owner)
        : settings(s), view_(std::make_shared<ui::View>(s.frame)), owner_(std::move(owner)) {}
    std::shared_ptr<ui::View> labelView() override { return view_; }
    bool isEditing() const override { return editing; }
    void hideEditingHandles() override {
        editing = false;
        if (auto owner = owner_.lock()) owner->labelViewDidHideEditingHandles(*this);
    }
    std::string textValue() const override { return text; }
    void resizeInRect(const foundation::Rect& rect) override { fittedTo = rect; }

    DrawingTextLabelSettings settings;
    bool editing = true;
    std::string text;
    foundation::Rect fittedTo;

private:
    std::shared_ptr<ui::View> view_;
    std::weak_ptr<InkleDrawingView> owner_;
};

class Recorder : public InkleDrawingViewDelegate {
public:
    void drawingViewWillBeginDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr&) override { log += "begin "; }
    void drawingViewDidEndDrawUsingTool(InkleDrawingView&, const InkleDrawingToolPtr& t) override {
        log += t ? "end " : "end-none ";
    }
    std::string log;
};

class InkleDrawingTextToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_shared<InkleDrawingView>(foundation::Rect{0, 0, 300, 300});
        view->setDraggableTextLabelFactory([this](const DrawingTextLabelSettings& s,
                                                  const std::shared_ptr<InkleDrawingView>& owner) {
            last = std::make_shared<PlainTextLabel>(s, owner);
            return last;
        });
        view->setDelegate(recorder);
        view->setDrawTool(InkleDrawingToolTypeDraggableText);
        view->setLineColor(graphics::Color::rgba(0, 1, 0, 1));
        finger = std::make_unique<drawtest::Finger>(*view);
    }
    // Places a label by a tap and finishes typing `text` into it.
    void placeLabel(Point at, const std::string& text) {
        finger->down(at);
        finger->up();
        ASSERT_NE(last, nullptr);
        last->text = text;
        last->hideEditingHandles();
    }

    std::shared_ptr<InkleDrawingView> view;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::unique_ptr<drawtest::Finger> finger;
    std::shared_ptr<PlainTextLabel> last;
};

TEST_F(InkleDrawingTextToolTest, TapPlacesALabelWithTheViewsSettings) {
    finger->down({30, 40});
    finger->up();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->settings.frame, (foundation::Rect{30, 40, 50, 100}));
    EXPECT_EQ(last->settings.fontSize, 18);
    EXPECT_EQ(last->settings.fontName, graphics::Font::kSystemFontName);
    EXPECT_EQ(last->settings.textColor, graphics::Color::rgba(0, 1, 0, 1));
    EXPECT_EQ(last->labelView()->superview(), view.get());
    EXPECT_EQ(view->draggableTextView(), last);
    EXPECT_EQ(view->pathArray().size(), 1u);
    EXPECT_FALSE(view->canUndo());  // recorded once its typing ends
    EXPECT_EQ(recorder->log, "begin end ");

    last->text = "Hello";
    last->hideEditingHandles();
    EXPECT_TRUE(view->canUndo());
    EXPECT_EQ(recorder->log, "begin end end ");
    // Pictures never hold text: the strokes are clear where the label is.
    auto strokes = view->drawings();
    ASSERT_NE(strokes, nullptr);
    EXPECT_EQ(drawtest::alphaAt(strokes, 40, 50), 0);
}

TEST_F(InkleDrawingTextToolTest, UndoMovesTheLabelBackThenTakesItAwayAndRedoBringsItBack) {
    placeLabel({30, 40}, "Hello");
    auto label = last->labelView();
    const Point placed = label->center();
    view->labelViewDidBeginEditing(*last);  // a drag begins here ...
    label->setCenter({200, 200});            // ... and ends here
    EXPECT_EQ(view->undoStates().size(), 2u);

    view->undoLatestStep();
    EXPECT_EQ(label->center(), placed);
    EXPECT_EQ(last->fittedTo, label->bounds());
    EXPECT_EQ(label->superview(), view.get());

    view->undoLatestStep();
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_TRUE(view->pathArray().empty());

    view->redoLatestStep();
    EXPECT_EQ(label->superview(), view.get());
    EXPECT_EQ(view->pathArray().size(), 1u);
    view->redoLatestStep();
    EXPECT_EQ(label->center(), (Point{200, 200}));
    EXPECT_FALSE(view->canRedo());
    EXPECT_EQ(view->pathArray().size(), 1u);
}

// A move undone and redone leaves the label listed once.
TEST_F(InkleDrawingTextToolTest, RedoOfAMoveKeepsTheLabelListedOnce) {
    placeLabel({30, 40}, "Hello");
    view->labelViewDidBeginEditing(*last);
    last->labelView()->setCenter({200, 200});
    view->undoLatestStep();
    view->redoLatestStep();
    EXPECT_EQ(view->pathArray().size(), 1u);
    EXPECT_EQ(last->labelView()->center(), (Point{200, 200}));
    view->clear();
    EXPECT_EQ(last->labelView()->superview(), nullptr);
}

TEST_F(InkleDrawingTextToolTest, EmptyOrClosedLabelsLeaveTheStrokes) {
    placeLabel({30, 40}, " \n\t");
    EXPECT_TRUE(view->pathArray().empty());

    placeLabel({100, 100}, "Kept");
    ASSERT_EQ(view->pathArray().size(), 1u);
    recorder->log.clear();
    last->labelView()->removeFromSuperview();
    view->labelViewDidClose(*last);
    EXPECT_TRUE(view->pathArray().empty());
    EXPECT_EQ(recorder->log, "end-none ");
}

TEST_F(InkleDrawingTextToolTest, ATouchWhileALabelIsEditedOnlyEndsTheEditing) {
    finger->down({30, 40});
    finger->up();
    auto first = last;
    ASSERT_TRUE(first->isEditing());
    first->text = "Typed";
    finger->down({150, 150});
    finger->up();
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(last, first);  // no second label
    EXPECT_EQ(view->pathArray().size(), 1u);
}

TEST_F(InkleDrawingTextToolTest, WithoutALabelFactoryTheTextToolPlacesNothing) {
    view->setDraggableTextLabelFactory(nullptr);
    finger->down({30, 40});
    finger->up();
    EXPECT_EQ(view->draggableTextView(), nullptr);
    EXPECT_TRUE(view->subviews().empty());
    view->undoLatestStep();
    view->prepareForSnapshot();
}

TEST(InkleDrawingDraggableTextTool, OwnPositionHistory) {
    auto view = std::make_shared<InkleDrawingView>(foundation::Rect{0, 0, 300, 300});
    view->setDraggableTextLabelFactory([](const DrawingTextLabelSettings& s,
                                          const std::shared_ptr<InkleDrawingView>& owner) {
        return std::make_shared<PlainTextLabel>(s, owner);
    });
    auto tool = std::make_shared<InkleDrawingDraggableTextTool>();
    tool->drawingView = view;
    tool->setInitialPoint({10, 10});
    tool->showLabel();
    auto label = tool->labelView()->labelView();
    const Point start = label->center();
    tool->capturePosition();
    label->setCenter({100, 100});
    EXPECT_TRUE(tool->canUndo());
    tool->undo();
    EXPECT_EQ(label->center(), start);
    EXPECT_TRUE(tool->canRedo());
    EXPECT_TRUE(tool->redo());  // nothing further to redo
    EXPECT_EQ(label->center(), (Point{100, 100}));
    tool->undraw();
    tool->undo();
    EXPECT_FALSE(tool->canRedo());  // the label is off screen
}

}  // namespace
}  // namespace velta
