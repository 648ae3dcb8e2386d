/*
 * Checks the text label and the font and box fitting it relies on. The fitting tests compare
 * results with direct text measurements, so they do not depend on exact glyph sizes. The label
 * tests put a label on a simulated screen, move fingers over its field, margin and handles, and
 * read its geometry together with the calls a recording delegate received. Gesture helpers let the
 * screen settle before they return, so checks see the final state.
 */
#include "kit/InkleDrawingLabelView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kit/DashedBorderView.h"
#include "kit/DynamicFontSize.h"
#include "platform/graphics/TextLayout.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using velta::InkleDrawingLabelView;
namespace fit = velta::DynamicFontSize;

// Measures with the same wrapping width the fitting uses; the height of 9999 is there so that it
// does not limit the result.
double heightAt(const std::string& text, double size, double wrap) {
    return graphics::TextLayout::measure(
               graphics::AttributedString(text, graphics::TextAttributes(graphics::Font::systemFont(size))), {wrap, 9999})
        .height;
}

TEST(DynamicFontSizeTest, PicksOneBelowTheLargestSizeWhoseWrappedTextFitsTheBox) {
    const auto face = graphics::Font::systemFont(17);
    const struct { const char* text; Size box; } cases[] = {
        {"Hello", {600, 400}}, {"Hello", {200, 60}}, {"Hello world, and more words", {150, 90}}, {"A", {60, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.box.width) + "x" + std::to_string(c.box.height));
        auto size = fit::fontSizeToFillRect(c.text, face, c.box);
        ASSERT_TRUE(size);
        // The result is one below the largest size that fits, so n is that size. The text wraps 24
        // points inside the box's width.
        const double n = *size + 1, wrap = c.box.width - 24;
        EXPECT_GE(n, 10);
        EXPECT_LE(n, 101);
        EXPECT_LE(heightAt(c.text, n, wrap), c.box.height);
        // 101 is the top of the range and has no next size to compare. Below it, one point more
        // must overflow the box, which proves that n is the largest.
        if (n < 101) {
            EXPECT_GT(heightAt(c.text, n + 1, wrap), c.box.height);
        }
    }
    // A roomy box reaches the top of the range, 101, and one less is returned.
    EXPECT_EQ(fit::fontSizeToFillRect("Hello", face, {600, 400}), 100);
    // Nothing fits a box lower than the text at 10 points: no size.
    EXPECT_FALSE(fit::fontSizeToFillRect("Hello", face, {200, 5}));
}

TEST(DynamicFontSizeTest, ABoxNoWiderThanTheMarginsStillWraps) {
    const auto face = graphics::Font::systemFont(17);
    const std::string text = "Hello world";
    // Widths at or below the 24-point margins wrap at the minimum width, so
    // the text stacks letter by letter instead of measuring as one line.
    auto narrow = fit::fontSizeToFillRect(text, face, {10, 300});
    // Here 24 - 24 leaves a wrapping width of 0, which the text measurement takes as no wrapping
    // at all. The narrower box would even give -14. Both have to be raised to the minimum, so all
    // three results agree.
    auto zero = fit::fontSizeToFillRect(text, face, {24, 300});
    auto minimum = fit::fontSizeToFillRect(text, face, {24 + fit::kMinimumWrapWidth, 300});
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow, zero);
    EXPECT_EQ(narrow, minimum);
    EXPECT_LT(*narrow, 40);  // one unwrapped line would fit 300 points at 100
}

TEST(DynamicFontSizeTest, BoxFitsTheTextOnOneLineAndKeepsItsWidthForShortText) {
    const auto font = graphics::Font::systemFont(18);
    // Nothing to show: the field keeps its width, the label is field + 24 wide and 50 high.
    EXPECT_EQ(fit::sizeToFillContents("", font, {26, 76}), (Size{50, 50}));
    // The width follows the field, 80 + 24 = 104; the height does not.
    EXPECT_EQ(fit::sizeToFillContents("", font, {80, 76}), (Size{104, 50}));
    const std::string text = "A line long enough to grow the box";
    // A width of 0 measures the text as a single line.
    const Size line = graphics::TextLayout::measure(graphics::AttributedString(text, graphics::TextAttributes(font)), {0, 9999});
    const Size box = fit::sizeToFillContents(text, font, {26, 76});
    // Of the 48 points, 24 are the label's margins around the field and 24 are room beside the
    // text. The text's width is rounded up to a whole point, hence the range of less than one.
    EXPECT_GE(box.width - 48, line.width);
    EXPECT_LT(box.width - 48, line.width + 1);
    EXPECT_EQ(box.height, 50);  // one line of 18 points is under 26 high
    const Size big = fit::sizeToFillContents("Big", font.withSize(60), {26, 76});
    // The limit is 76 - 24 = 52 points for the text. A 60-point line is taller, so the box stops
    // at 52 + 24 = 76.
    EXPECT_GT(big.height, 50);
    // The height is measured within the field's height less the margins.
    EXPECT_EQ(big.height, 76);
    EXPECT_EQ(fit::sizeToFillContents("one\ntwo\nthree\nfour\nfive", font, {26, 76}).height, 76);
    const double fiveLines = graphics::TextLayout::measure(
        graphics::AttributedString("one\ntwo\nthree\nfour\nfive", graphics::TextAttributes(font)), {0, 9999}).height;
    // With a field 300 high the limit no longer matters: the height is the five lines rounded up,
    // plus 24, and at least 50.
    EXPECT_EQ(fit::sizeToFillContents("one\ntwo\nthree\nfour\nfive", font, {26, 300}).height,
              std::max(50.0, double(std::ceil(static_cast<float>(fiveLines))) + 24));
}

// Records what a label tells its delegate.
class LabelRecorder : public velta::InkleDrawingLabelViewDelegate {
public:
    // Calls are kept in order, so a test can check the last one as well as the number of each.
    std::vector<std::string> calls;
    size_t count(const std::string& name) const { return std::count(calls.begin(), calls.end(), name); }
    void labelViewDidClose(InkleDrawingLabelView&) override { calls.push_back("close"); }
    void labelViewWillShowEditingHandles(InkleDrawingLabelView&) override { calls.push_back("willShow"); }
    void labelViewDidShowEditingHandles(InkleDrawingLabelView&) override { calls.push_back("didShow"); }
    void labelViewDidHideEditingHandles(InkleDrawingLabelView&) override { calls.push_back("didHide"); }
    void labelViewDidStartEditing(InkleDrawingLabelView&) override { calls.push_back("start"); }
    void labelViewDidBeginEditing(InkleDrawingLabelView&) override { calls.push_back("begin"); }
    void labelViewDidChangeEditing(InkleDrawingLabelView&) override { calls.push_back("change"); }
    void labelViewDidEndEditing(InkleDrawingLabelView&) override { calls.push_back("end"); }
};

class InkleDrawingLabelViewTest : public controltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        recorder = std::make_shared<LabelRecorder>();
    }
    void TearDown() override {
        recorder.reset();
        ScreenTest::TearDown();
    }
    // A label with an 18-point font and a text, on the screen, as the text tool makes them.
    std::shared_ptr<InkleDrawingLabelView> place(const Rect& frame, ui::View* parent = nullptr) {
        // The font is set before the label joins a view, and the screen then settles, so tests
        // should read the size from the label and not from the frame they passed.
        auto label = InkleDrawingLabelView::initWithFrame(frame);
        label->setFontSize(18);
        label->setFontName(graphics::Font::kSystemFontName);
        label->setDelegate(recorder);
        if (parent)
            parent->addSubview(label);
        else
            root()->addSubview(label);
        ui->settle();
        return label;
    }
    // One finger on the rotate handle moved from the label's centre `m` out
    // along `d` to m + first*d (the drag begins there), then to `last`.
    void turnHandle(Point m, Point d, double first, std::vector<Point> then) {
        // Angle and scale are measured from the first move, not from where the finger went down.
        // Ending at 3 * d after a `first` of 1.5 therefore doubles the distance.
        auto touch = ui->touchDown({m.x + d.x, m.y + d.y});
        ui->touchMove(touch, {m.x + first * d.x, m.y + first * d.y});
        for (Point p : then) ui->touchMove(touch, p);
        ui->touchUp(touch);
        ui->settle();
    }
    // One finger along `points`, down at the first and up at the last.
    void drag(std::vector<Point> points) {
        // Needs at least one point. The second one usually serves only to get the drag recognised.
        auto touch = ui->touchDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) ui->touchMove(touch, points[i]);
        ui->touchUp(touch);
        ui->settle();
    }
    // From the label's centre to the middle of its rotate handle.
    static Point toRotateHandle(const InkleDrawingLabelView& label) {
        // The handle is 24 points square in the bottom right corner, so its middle lies 12 points
        // inside. This holds in the window only while the label is neither turned nor scaled.
        return {label.bounds().width() / 2 - 12, label.bounds().height() / 2 - 12};
    }
    std::shared_ptr<LabelRecorder> recorder;
};

TEST_F(InkleDrawingLabelViewTest, NewLabelHasItsPartsAroundTheField) {
    // Each side is raised to 25 on its own: 5 by 80 becomes 25 by 80. That leaves the field 25 -
    // 24 = 1 point wide, never zero or negative.
    const struct { Rect frame; Size size; } cases[] = {
        {{10, 10, 10, 10}, {25, 25}}, {{10, 10, 50, 100}, {50, 100}}, {{0, 0, 5, 80}, {25, 80}},
    };
    for (const auto& c : cases) {
        auto label = InkleDrawingLabelView::initWithFrame(c.frame);
        EXPECT_EQ(label->bounds().size, c.size);
        const double w = c.size.width, h = c.size.height;
        EXPECT_EQ(label->labelTextField()->frame(), (Rect{12, 12, w - 24, h - 24}));
        EXPECT_EQ(label->closeButton()->frame(), (Rect{0, 0, 24, 24}));
        EXPECT_EQ(label->rotateButton()->frame(), (Rect{w - 24, h - 24, 24, 24}));
        EXPECT_EQ(label->closeButton()->cornerRadius(), 7);
        EXPECT_EQ(label->labelTextField()->textColor(), graphics::Color::whiteColor());
        EXPECT_EQ(label->labelTextField()->tintColor(), graphics::Color::rgba(1, 0, 0));
        EXPECT_EQ(label->subviews().front(), label->labelTextField());  // below the handles
        EXPECT_TRUE(label->isShowingEditingHandles());
        EXPECT_EQ(label->shadow(), (ui::Shadow{graphics::Color::black(), 1, {0, 5}, 4}));
    }
    auto label = InkleDrawingLabelView::initWithFrame({0, 0, 100, 60});
    label->setShowsContentShadow(false);
    EXPECT_FALSE(label->shadow().visible());
    // Disabling also switches off touches, so the corner cannot close the label while the handle
    // is hidden.
    label->setEnableClose(false);
    EXPECT_TRUE(label->closeButton()->isHidden());
    EXPECT_FALSE(label->closeButton()->isUserInteractionEnabled());
    label->showEditingHandles();
    EXPECT_TRUE(label->closeButton()->isHidden());  // a disabled handle stays hidden
    EXPECT_FALSE(label->rotateButton()->isHidden());
}

TEST_F(InkleDrawingLabelViewTest, FirstTapShowsHandlesSecondTapStartsTypingAndTheBoxFollowsTheText) {
    auto label = place({60, 200, 50, 100});
    // The border lives inside the field and is taken out of it when the handles hide, not merely
    // made invisible.
    EXPECT_EQ(label->border()->superview(), label->labelTextField().get());
    label->hideEditingHandles();
    EXPECT_EQ(label->border()->superview(), nullptr);
    EXPECT_TRUE(label->closeButton()->isHidden());

    // Only with the handles showing does a tap on the field start typing, so the first tap must
    // leave the focus alone.
    ui->tap(label->labelTextField());
    EXPECT_TRUE(label->isShowingEditingHandles());
    EXPECT_FALSE(label->labelTextField()->isFirstResponder());
    ui->tap(label->labelTextField());
    EXPECT_TRUE(label->labelTextField()->isFirstResponder());
    // Exactly one: the tap that showed the handles did not report a start.
    EXPECT_EQ(recorder->count("start"), 1u);

    ui->typeText("Hello there");
    ui->settle();
    EXPECT_EQ(label->textValue(), "Hello there");
    // The box fits the whole text, the last letter included.
    const Size fitted = fit::sizeToFillContents("Hello there", label->currentFont(), label->labelTextField()->bounds().size);
    EXPECT_EQ(label->bounds().size, fitted);
    EXPECT_EQ(label->labelTextField()->bounds().size, (Size{fitted.width - 24, fitted.height - 24}));
}

TEST_F(InkleDrawingLabelViewTest, TapOnTheMarginHidesHandlesAndBringsTheLabelToTheFront) {
    auto first = place({60, 200, 120, 80});
    auto second = place({200, 400, 120, 80});
    ASSERT_TRUE(first->isShowingEditingHandles());
    // The field starts at 12 points, so a height of 5 is in the margin, and 60 across is clear of
    // the 24-point corner handles.
    ui->tap(first->convertPointTo({60, 5}, nullptr));  // the top margin, outside the field
    EXPECT_FALSE(first->isShowingEditingHandles());
    // The second label was added later and lay in front, so this tap has changed the order.
    EXPECT_EQ(root()->subviews().back(), first);
    EXPECT_EQ(recorder->count("didHide"), 1u);
    ui->tap(first->convertPointTo({60, 5}, nullptr));
    EXPECT_TRUE(first->isShowingEditingHandles());
}

TEST_F(InkleDrawingLabelViewTest, DragMovesTheCentreByTheFingerAndRestrictionKeepsItInside) {
    auto label = place({100, 300, 120, 80});
    const Point start = label->center();
    // The drag begins 20 points along (past the pan's threshold); the label
    // follows the finger from there.
    drag({start, {start.x + 20, start.y}, {start.x + 80, start.y - 40}});
    // The finger goes from 20 to 80 points after the drag began, which is 60; the 20 before that
    // are not made up.
    EXPECT_NEAR(label->center().x, start.x + 60, 1e-9);
    EXPECT_NEAR(label->center().y, start.y - 40, 1e-9);
    EXPECT_EQ(recorder->count("begin"), 1u);
    EXPECT_GE(recorder->count("change"), 1u);
    // The test stops here on an empty record, since the last call is read next.
    ASSERT_FALSE(recorder->calls.empty());
    EXPECT_EQ(recorder->calls.back(), "end");

    label->setEnableMoveRestriction(true);
    const Point from = label->center();
    drag({from, {from.x - 20, from.y}, {from.x - 60, from.y + 10}, {-200, from.y + 30}});
    // The label moved from -20 to -60, which is 40 points. The step to -200 is refused for this
    // axis and not cut back to the edge, so the label stays where the step before had left it.
    EXPECT_NEAR(label->center().x, from.x - 40, 1e-9);  // the last step would cross the edge
    EXPECT_NEAR(label->center().y, from.y + 30, 1e-9);  // the other axis still follows
    label->setEnableMoveRestriction(false);
    const Point again = label->center();
    drag({again, {again.x - 20, again.y}, {-200, again.y}});
    // Without the restriction the same kind of drag takes the label past the left edge.
    EXPECT_LT(label->frame().minX(), 0);
}

TEST_F(InkleDrawingLabelViewTest, RotateHandleTurnsAndScalesBySquareRootOfTheDistance) {
    auto label = place({100, 300, 150, 80});
    const Point m = label->center();
    const Size before = label->bounds().size;
    const Point d = toRotateHandle(*label);
    // Twice the distance at a quarter turn.
    turnHandle(m, d, 1.5, {{m.x - 3 * d.y, m.y + 3 * d.x}});
    // The finger ends a quarter turn on, at 3 / 1.5 = 2 times the distance. Each side grows by the
    // square root of 2, so 150 points become about 212.
    const auto t = label->transform();
    EXPECT_NEAR(std::atan2(t.b, t.a), std::numbers::pi / 2, 1e-5);
    EXPECT_NEAR(label->bounds().width(), before.width * std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(label->bounds().height(), before.height * std::sqrt(2.0), 1e-3);
    EXPECT_EQ(recorder->count("begin"), 1u);
    ASSERT_FALSE(recorder->calls.empty());
    EXPECT_EQ(recorder->calls.back(), "end");
}

TEST_F(InkleDrawingLabelViewTest, RotateHandleNeverShrinksBelowItsSmallestSideNorGrowsAtFullFont) {
    auto label = place({100, 300, 200, 100});
    const Point m = label->center();
    const Size start = label->bounds().size;
    // The moves below stay on the line through the centre and this handle, so the label does not
    // turn. As the first two leave the size alone too, `d` holds for all three.
    Point d = toRotateHandle(*label);
    // Nearly onto the centre: the label would be far below 45 a side.
    turnHandle(m, d, 1.5, {{m.x + 0.05 * d.x, m.y + 0.05 * d.y}});
    // The distance falls to 0.05 / 1.5, a factor of about 0.18 for the sides, and 200 points would
    // become about 37. The step is refused as a whole, so the size is the old one and not 45.
    EXPECT_EQ(label->bounds().size, start);

    label->setFontSize(100);
    turnHandle(m, d, 1.5, {{m.x + 4 * d.x, m.y + 4 * d.y}});
    // The finger goes out to 4 / 1.5 of the distance, but at 100 points the font has reached its
    // limit and the box must not grow without it.
    EXPECT_EQ(label->bounds().size, start);  // no growth at 100 points
    turnHandle(m, d, 1.5, {{m.x + 1.4 * d.x, m.y + 1.4 * d.y}});  // the 50-point height stays above 45
    // The factor is the root of 1.4 / 1.5, about 0.97, so a height of 50 becomes about 48. The
    // font limit blocks growth only.
    EXPECT_LT(label->bounds().width(), start.width);  // but it still shrinks
    // The font shrinks along with the box.
    EXPECT_LT(label->fontSize(), 100);
    EXPECT_GE(label->bounds().height(), 45);
}

TEST_F(InkleDrawingLabelViewTest, CloseHandleRemovesTheLabelAndTellsTheDelegate) {
    auto label = place({100, 300, 150, 80});
    ui->tap(label->closeButton());
    ui->advance(0.5);
    EXPECT_EQ(label->superview(), nullptr);
    // Exactly one call, although the label is also being taken out of its superview.
    EXPECT_EQ(recorder->count("close"), 1u);
}

TEST_F(InkleDrawingLabelViewTest, HandlesKeepTheirSizeInsideAScaledSuperview) {
    auto container = std::make_shared<ui::View>(Rect{0, 0, 200, 200});
    // The scale is set before the label is added, so the label can take it into account when it
    // arrives.
    container->setTransform(foundation::AffineTransform::scale(2, 2));
    root()->addSubview(container);
    auto label = place({10, 10, 100, 60}, container.get());
    // The handles carry the inverse of the container's scale: 24 * 2 * 0.5 = 24 points on the
    // screen, so they stay as easy to hit as on an unscaled view.
    EXPECT_EQ(label->closeButton()->transform(), foundation::AffineTransform::scale(0.5, 0.5));
    EXPECT_EQ(label->rotateButton()->transform(), foundation::AffineTransform::scale(0.5, 0.5));
    auto plain = place({10, 10, 100, 60});
    EXPECT_TRUE(plain->closeButton()->transform().isIdentity());
}

}  // namespace
