// The text tool inside the drawing view: the label it places, how its
// moves enter the history, and undo and redo of its position.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/InkleDrawingDraggableTextTool.h"
#include "kit/InkleDrawingView.h"
#include "kit/LabelViewDrawingTextLabel.h"
#include "platform/graphics/Font.h"
#include "tests/kit/DrawingTestSupport.h"

namespace velta {
namespace {

using foundation::Point;

// Writes one word per callback into a single string, so a test can compare both the order and the
// number of notifications at once. An end reported without a tool gets a word of its own, since
// closing a label is announced that way.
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
        view->setDelegate(recorder);
        view->setDrawTool(InkleDrawingToolTypeDraggableText);
        view->setLineColor(graphics::Color::rgba(0, 1, 0, 1));
        finger = std::make_unique<drawtest::Finger>(*view);
    }
    // Places a label by a tap (the label last placed).
    std::shared_ptr<InkleDrawingLabelView> tapLabel(Point at) {
        // No move comes between down and up, and the new label is still being edited when this
        // returns.
        finger->down(at);
        finger->up();
        // The cast gives null both when no label was placed and when the holder is of another
        // type, so callers get nullptr instead of a crash.
        auto holder = std::dynamic_pointer_cast<LabelViewDrawingTextLabel>(view->draggableTextView());
        return holder ? holder->label() : nullptr;
    }
    // Places a label and finishes typing `text` into it.
    std::shared_ptr<InkleDrawingLabelView> placeLabel(Point at, const std::string& text) {
        auto label = tapLabel(at);
        if (!label) return nullptr;
        // The text has to be set before the handles are hidden. Hiding them ends the typing, and a
        // label with nothing but whitespace is dropped at that moment.
        label->labelTextField()->setText(text);
        label->hideEditingHandles();
        return label;
    }

    std::shared_ptr<InkleDrawingView> view;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    // Declared after the view it is built on, so it is destroyed first.
    std::unique_ptr<drawtest::Finger> finger;
};

TEST_F(InkleDrawingTextToolTest, TapPlacesALabelWithTheViewsSettings) {
    auto label = tapLabel({30, 40});
    ASSERT_NE(label, nullptr);
    // The touch is the frame's top left corner, not its middle: a touch at (30, 40) gives the
    // centre (55, 90), and the fitting has to keep that centre.
    EXPECT_EQ(label->center(), (Point{30 + 25, 40 + 50}));  // made 50 x 100 at the touch, then fitted
    EXPECT_EQ(label->fontSize(), 18);
    EXPECT_EQ(label->fontName(), graphics::Font::kSystemFontName);
    EXPECT_EQ(label->textColor(), graphics::Color::rgba(0, 1, 0, 1));
    EXPECT_NE(label->closeImage(), nullptr);
    EXPECT_EQ(label->superview(), view.get());
    EXPECT_TRUE(label->isEditing());
    EXPECT_EQ(view->pathArray().size(), 1u);
    EXPECT_FALSE(view->canUndo());  // recorded once its typing ends
    EXPECT_EQ(recorder->log, "begin end ");

    label->labelTextField()->setText("Hello");
    label->hideEditingHandles();
    EXPECT_TRUE(view->canUndo());
    // The end of typing reports a second "end " with no "begin " of its own, so a delegate can't
    // count on the two coming in pairs.
    EXPECT_EQ(recorder->log, "begin end end ");
    // Pictures never hold text: the strokes are clear where the label is.
    auto strokes = view->drawings();
    ASSERT_NE(strokes, nullptr);
    // The point (40, 50) is inside the 50 x 100 frame made at (30, 40), so text drawn into the
    // strokes could show up here.
    EXPECT_EQ(drawtest::alphaAt(strokes, 40, 50), 0);
}

TEST_F(InkleDrawingTextToolTest, UndoMovesTheLabelBackThenTakesItAwayAndRedoBringsItBack) {
    auto label = placeLabel({30, 40}, "Hello");
    ASSERT_NE(label, nullptr);
    const Point placed = label->center();
    label->delegate()->labelViewDidBeginEditing(*label);  // a drag begins here ...
    label->setCenter({200, 200});                         // ... and ends here
    // One state is for placing the label, recorded when its typing ended, and one for the move.
    // Undo takes them in reverse, the move first.
    EXPECT_EQ(view->undoStates().size(), 2u);

    view->undoLatestStep();
    EXPECT_EQ(label->center(), placed);
    EXPECT_EQ(label->superview(), view.get());

    view->undoLatestStep();
    // The test's own pointer keeps the label alive after it leaves the view, so it can still be
    // asked for its superview.
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_TRUE(view->pathArray().empty());

    view->redoLatestStep();
    EXPECT_EQ(label->superview(), view.get());
    EXPECT_EQ(view->pathArray().size(), 1u);
    // The first redo only puts the label back on the view; the second repeats the move and must
    // not list the label again.
    view->redoLatestStep();
    EXPECT_EQ(label->center(), (Point{200, 200}));
    EXPECT_FALSE(view->canRedo());
    EXPECT_EQ(view->pathArray().size(), 1u);
}

// A move undone and redone leaves the label listed once.
TEST_F(InkleDrawingTextToolTest, RedoOfAMoveKeepsTheLabelListedOnce) {
    auto label = placeLabel({30, 40}, "Hello");
    ASSERT_NE(label, nullptr);
    label->delegate()->labelViewDidBeginEditing(*label);
    label->setCenter({200, 200});
    view->undoLatestStep();
    view->redoLatestStep();
    EXPECT_EQ(view->pathArray().size(), 1u);
    EXPECT_EQ(label->center(), (Point{200, 200}));
    // Clearing must take the label itself off the view, not just empty the list.
    view->clear();
    EXPECT_EQ(label->superview(), nullptr);
}

TEST_F(InkleDrawingTextToolTest, EmptyOrClosedLabelsLeaveTheStrokes) {
    // Spaces, line breaks and tabs count as no text, so the label is gone as soon as its editing
    // ends.
    placeLabel({30, 40}, " \n\t");
    EXPECT_TRUE(view->pathArray().empty());

    auto label = placeLabel({100, 100}, "Kept");
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(view->pathArray().size(), 1u);
    // Forgets the words logged by the two placements, leaving only what the close reports.
    recorder->log.clear();
    label->closeTap();
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_TRUE(view->pathArray().empty());
    EXPECT_EQ(recorder->log, "end-none ");
}

TEST_F(InkleDrawingTextToolTest, ATouchWhileALabelIsEditedOnlyEndsTheEditing) {
    auto first = tapLabel({30, 40});
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isEditing());
    first->labelTextField()->setText("Typed");
    // This tap is used up by ending the edit. tapLabel() then answers the label the view still
    // holds, which is the first one.
    auto second = tapLabel({150, 150});
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(second, first);  // no second label
    EXPECT_EQ(view->pathArray().size(), 1u);
    EXPECT_EQ(view->subviews().size(), 1u);
}

TEST_F(InkleDrawingTextToolTest, WithoutALabelFactoryTheTextToolPlacesNothing) {
    view->setDraggableTextLabelFactory(nullptr);
    finger->down({30, 40});
    finger->up();
    EXPECT_EQ(view->draggableTextView(), nullptr);
    EXPECT_TRUE(view->subviews().empty());
    // With no label ever placed, these two calls have only to return; there is no result to
    // compare.
    view->undoLatestStep();
    view->prepareForSnapshot();
}

TEST(InkleDrawingDraggableTextTool, OwnPositionHistory) {
    auto view = std::make_shared<InkleDrawingView>(foundation::Rect{0, 0, 300, 300});
    auto tool = std::make_shared<InkleDrawingDraggableTextTool>();
    tool->drawingView = view;
    tool->setInitialPoint({10, 10});
    // Takes no arguments, so the view and the starting point must already be on the tool.
    tool->showLabel();
    auto label = tool->labelView()->labelView();
    const Point start = label->center();
    // Stores the place before the move; undo() goes back to this point.
    tool->capturePosition();
    label->setCenter({100, 100});
    EXPECT_TRUE(tool->canUndo());
    tool->undo();
    EXPECT_EQ(label->center(), start);
    EXPECT_TRUE(tool->canRedo());
    // True here means that the history is used up, not merely that the call worked. The move is
    // still carried out, as the next check shows.
    EXPECT_TRUE(tool->redo());  // nothing further to redo
    EXPECT_EQ(label->center(), (Point{100, 100}));
    // Takes the label off the view. The undo that follows must then leave nothing to redo,
    // although a position had been captured.
    tool->undraw();
    tool->undo();
    EXPECT_FALSE(tool->canRedo());  // the label is off screen
}

}  // namespace
}  // namespace velta
