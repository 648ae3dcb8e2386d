/*
 * Checks how a view's geometry, child list, layout, hit testing and drawing answer to changes. The
 * tests build small view trees, change frames, transforms, flags or constants, and compare the
 * outcome with values worked out by hand. Centre, bounds and transform together determine the
 * frame, and conversion and hit testing carry points through those same values from one view to
 * the next. Frame rules are applied lazily, so layoutIfNeeded has to run before the new child
 * frames are read, whereas autoresizing has taken effect as soon as the parent's frame is set.
 */
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ui/LayoutConstant.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;
using ui::View;
using ui::ViewPtr;

namespace {

using std::numbers::pi;

ViewPtr make(Rect frame, int tag = 0) {
    auto v = std::make_shared<View>(frame);
    v->setTag(tag);
    return v;
}

// Results that pass through a rotation need a tolerance: the cosine of pi / 2 is a tiny non-zero
// number in floating point, so exact equality would fail.
void expectNear(Point a, Point b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

void expectNear(Rect a, Rect b, double eps = 1e-9) {
    EXPECT_NEAR(a.origin.x, b.origin.x, eps);
    EXPECT_NEAR(a.origin.y, b.origin.y, eps);
    EXPECT_NEAR(a.size.width, b.size.width, eps);
    EXPECT_NEAR(a.size.height, b.size.height, eps);
}

// Lists the children from back to front, so a whole ordering can be compared in one expectation;
// the last tag belongs to the front-most view.
std::vector<int> tags(const View& v) {
    std::vector<int> t;
    for (auto& s : v.subviews()) t.push_back(s->tag());
    return t;
}

class ViewTest : public testsupport::AppTest {};

TEST_F(ViewTest, FrameFollowsCentreBoundsAndTransform) {
    auto v = make({10, 20, 100, 50});
    // The centre is the origin plus half the size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(v->center(), (Point{60, 45}));
    EXPECT_EQ(v->bounds(), (Rect{0, 0, 100, 50}));

    // The transform acts about the centre (60, 45): the doubled size 200 x 100 reaches 100 and 50
    // to each side, which puts the origin at (-40, -5).
    v->setTransform(AffineTransform::scale(2, 2));
    expectNear(v->frame(), {-40, -5, 200, 100});
    EXPECT_EQ(v->bounds().size, (Size{100, 50}));  // bounds untouched

    // This replaces the scale instead of adding to it. A quarter turn swaps the sides to 50 x 100
    // about the same centre, so the origin is (60 - 25, 45 - 50).
    v->setTransform(AffineTransform::rotation(pi / 2));
    expectNear(v->frame(), {35, -5, 50, 100});

    // With a transform, setting the frame moves the centre and keeps the size.
    v->setFrame({0, 0, 50, 100});
    expectNear(v->center(), {25, 50});
    EXPECT_EQ(v->bounds().size, (Size{100, 50}));

    // The transform has to be the identity again before setFrame can change the size as well as
    // the position.
    v->setTransform({});
    v->setFrame({1, 2, 3, 4});
    EXPECT_EQ(v->frame(), (Rect{1, 2, 3, 4}));
}

TEST_F(ViewTest, ThreeDimensionalTransformIsKeptAndDrawsItsFlatPart) {
    auto v = make({0, 0, 100, 100});
    ui::Transform3D t = ui::Transform3D::rotation(pi / 2, 0, 0, 1);
    // The perspective term has no place in a flat transform, so reading it back shows that the
    // full matrix was stored.
    t.m34 = -1.0 / 500;  // perspective
    v->setTransform3D(t);
    ASSERT_TRUE(v->transform3D().has_value());
    EXPECT_EQ(v->transform3D()->m34, -1.0 / 500);
    // The flat part is still a quarter turn, which carries (1, 0) to (0, 1).
    expectNear(v->transform().apply(Point{1, 0}), {0, 1});
    // Setting a flat transform drops the stored 3D one, so the two can't disagree.
    v->setTransform({});
    EXPECT_FALSE(v->transform3D().has_value());
}

TEST_F(ViewTest, SubviewOrderFollowsInsertionCalls) {
    auto root = make({0, 0, 100, 100});
    auto a = make({}, 1), b = make({}, 2), c = make({}, 3), d = make({}, 4), e = make({}, 5);
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubview(c, 0);
    EXPECT_EQ(tags(*root), (std::vector<int>{3, 1, 2}));
    // The new view takes the index of its sibling: b is at index 2 in 3, 1, 2, so d goes in there
    // and b moves up to 3.
    root->insertSubviewBelow(d, b.get());
    EXPECT_EQ(tags(*root), (std::vector<int>{3, 1, 4, 2}));
    root->insertSubviewAbove(e, c.get());
    EXPECT_EQ(tags(*root), (std::vector<int>{3, 5, 1, 4, 2}));
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(tags(*root), (std::vector<int>{5, 1, 4, 2, 3}));
    root->sendSubviewToBack(b.get());
    EXPECT_EQ(tags(*root), (std::vector<int>{2, 5, 1, 4, 3}));
    // Re-inserting a subview moves it instead of duplicating it.
    root->insertSubview(a, 0);
    EXPECT_EQ(tags(*root), (std::vector<int>{1, 2, 5, 4, 3}));
    // An index past the end means the front. The view is one of the five already present, so it
    // leaves its old place and lands last.
    root->insertSubview(a, 99);
    EXPECT_EQ(tags(*root), (std::vector<int>{2, 5, 4, 3, 1}));

    // Adding to another parent moves it.
    auto other = make({});
    other->addSubview(d);
    EXPECT_EQ(tags(*root), (std::vector<int>{2, 5, 3, 1}));
    EXPECT_EQ(d->superview(), other.get());
    d->removeFromSuperview();
    EXPECT_EQ(d->superview(), nullptr);
    EXPECT_TRUE(other->subviews().empty());

    // A view cannot become its own ancestor.
    a->addSubview(root);
    // root already contains a, so the call is ignored; accepting it would close a loop in the tree
    // that upward and downward walks could not leave.
    EXPECT_TRUE(a->subviews().empty());
    EXPECT_EQ(root->viewWithTag(5), e);
    EXPECT_EQ(root->viewWithTag(42), nullptr);
}

TEST_F(ViewTest, RemovingTheLastOwnerDuringRemovalIsSafe) {
    auto root = make({0, 0, 10, 10});
    {
        auto child = make({}, 7);
        root->addSubview(child);
    }
    // The block above has ended, so root's child list holds the last pointer from this test. The
    // call erases that entry while the child's own method is still running, so the child must stay
    // alive until the method returns.
    root->subviews().front()->removeFromSuperview();
    EXPECT_TRUE(root->subviews().empty());
}

TEST_F(ViewTest, AutoresizingSpreadsTheChangeOverFlexibleParts) {
    struct Case {
        unsigned mask;
        Rect expected;
    };
    // Superview grows from 200x100 to 300x200; child starts at (20, 10, 100, 50).
    const Case cases[] = {
        {ui::FlexibleNone, {20, 10, 100, 50}},
        {ui::FlexibleWidth, {20, 10, 200, 50}},
        {ui::FlexibleLeftMargin, {120, 10, 100, 50}},
        {ui::FlexibleLeftMargin | ui::FlexibleRightMargin, {20 + 100 * 20.0 / 100, 10, 100, 50}},
        {ui::FlexibleWidth | ui::FlexibleHeight, {20, 10, 200, 150}},
        {ui::FlexibleTopMargin | ui::FlexibleBottomMargin, {20, 10 + 100 * 10.0 / 50, 100, 50}},
        {ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin,
         {20 + 100 * 20.0 / 200, 10, 100 + 100 * 100.0 / 200, 50}},
    };
    // Both sides grow by 100. Flexible parts share that in proportion to their old lengths: with
    // left margin 20, width 100 and right margin 80 all flexible, the left margin gains 10 and the
    // width 50, giving x 30 and width 150.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        auto parent = make({0, 0, 200, 100});
        auto child = make({20, 10, 100, 50});
        // The mask and the parent must both be in place before the parent is resized, because the
        // adjustment is made from the parent's old and new sizes. No layout call is needed
        // afterwards.
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame({0, 0, 300, 200});
        expectNear(child->frame(), c.expected);
    }
    auto parent = make({0, 0, 200, 100});
    // With the switch off on the parent, the child's own mask has no effect and its frame stays
    // exactly as it was.
    parent->setAutoresizesSubviews(false);
    auto child = make({20, 10, 100, 50});
    child->setAutoresizingMask(ui::FlexibleWidth);
    parent->addSubview(child);
    parent->setFrame({0, 0, 300, 200});
    EXPECT_EQ(child->frame(), (Rect{20, 10, 100, 50}));
}

TEST_F(ViewTest, ConvertsPointsAndRectsThroughTransforms) {
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 400, 400});
    auto outer = make({100, 100, 200, 200});
    outer->setTransform(AffineTransform::scale(2, 2));  // frame (0,0,400,400)
    auto inner = make({50, 50, 100, 100});
    inner->setTransform(AffineTransform::rotation(pi / 2));
    auto scrolled = make({0, 0, 50, 50});
    window->addSubview(outer);
    outer->addSubview(inner);
    outer->addSubview(scrolled);
    outer->setBounds({0, 0, 200, 200});

    expectNear(outer->convertPointTo({0, 0}, window.get()), {0, 0});
    // A null target stands for the window's coordinates: outer's centre (100, 100) is doubled to
    // (200, 200).
    expectNear(outer->convertPointTo({100, 100}, nullptr), {200, 200});
    // inner's top-left corner (0,0) rotates about its centre (100,100 in outer).
    expectNear(inner->convertPointTo({0, 0}, outer.get()), {150, 50});
    // The same corner is (150, 50) in outer, and outer's scale of 2 about its centre makes that
    // (300, 100) in the window.
    expectNear(inner->convertPointTo({0, 0}, window.get()), {300, 100});
    expectNear(window->convertPointTo({300, 100}, inner.get()), {0, 0});
    expectNear(inner->convertPointFrom({300, 100}, window.get()), {0, 0});
    // The two views are siblings, so the point goes up to outer and down again. The frame of
    // scrolled starts at outer's origin, hence the same numbers as in outer.
    expectNear(inner->convertPointTo({0, 0}, scrolled.get()), {150, 50});
    // Round trip through both transforms.
    Point p{12.5, 77};
    expectNear(window->convertPointTo(inner->convertPointTo(p, window.get()), inner.get()), p, 1e-9);

    // The result is the box around the turned corners: the 100 x 10 strip along inner's top edge
    // becomes a 10 x 100 strip along the right side, from x 140 to 150.
    expectNear(inner->convertRectTo({0, 0, 100, 10}, outer.get()), {140, 50, 10, 100});
    expectNear(outer->convertRectFrom({0, 0, 40, 40}, window.get()), {0, 0, 20, 20});

    // The bounds origin scrolls the content.
    outer->setBounds({10, 20, 200, 200});
    expectNear(scrolled->convertPointTo({0, 0}, outer.get()), {0, 0});
    // Seen from the window, the content moves against the bounds origin and is then doubled: (0 -
    // 10) * 2 = -20 and (0 - 20) * 2 = -40. In outer's own coordinates nothing moved.
    expectNear(scrolled->convertPointTo({0, 0}, window.get()), {-20, -40});
}

TEST_F(ViewTest, HitTestingHonoursTransformsOrderAndInteractionSwitches) {
    auto root = make({0, 0, 300, 300}, 1);
    // The turned bar covers x 140 to 160 and y 60 to 160.
    auto rotated = make({100, 100, 100, 20}, 2);  // a bar turned upright about (150,110)
    rotated->setTransform(AffineTransform::rotation(pi / 2));
    auto front = make({0, 0, 50, 50}, 3);
    auto back = make({0, 0, 50, 50}, 4);
    auto scaled = make({200, 200, 10, 10}, 5);
    scaled->setTransform(AffineTransform::scale(5, 5));  // covers (180..230)
    auto child = make({-100, -100, 20, 20}, 6);  // outside its parent's bounds
    root->addSubview(back);
    root->addSubview(front);
    root->addSubview(rotated);
    root->addSubview(scaled);
    scaled->addSubview(child);

    struct Case {
        Point point;
        int tag;
    };
    const Case cases[] = {
        {{150, 70}, 2},    // inside the turned bar, outside its untransformed frame
        {{190, 110}, 1},   // inside the untransformed frame only
        {{10, 10}, 3},     // front-most of two overlapping views
        {{182, 182}, 5},   // inside the scaled view, outside its untransformed frame
        {{201, 201}, 5},
        {{-90, -90}, 0},   // outside the root
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        // A miss gives a null view, which is compared as tag 0; no view in this tree carries that
        // tag.
        auto hit = root->hitTest(c.point);
        EXPECT_EQ(hit ? hit->tag() : 0, c.tag);
    }

    // A hidden view lets the touch through to the overlapping sibling behind it.
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({10, 10})->tag(), 4);
    back->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({10, 10})->tag(), 1);
    // Interaction has to be on again before alpha is tried, or the next expectation would hold
    // whatever the alpha was.
    back->setUserInteractionEnabled(true);
    // Nearly transparent views are passed over. The cut-off lies somewhere between 0.005, which is
    // missed, and 0.02, which is hit.
    back->setAlpha(0.005);
    EXPECT_EQ(root->hitTest({10, 10})->tag(), 1);
    back->setAlpha(0.02);
    EXPECT_EQ(root->hitTest({10, 10})->tag(), 4);
    // Switching off the root shuts out its whole subtree, so there is no hit although the view at
    // the back would still accept one.
    root->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({10, 10}), nullptr);
}

TEST_F(ViewTest, FrameRulesAndLayoutConstantsDriveLayout) {
    auto root = make({0, 0, 400, 800});
    auto panel = make({});
    auto bottom = std::make_shared<ui::LayoutConstant>(0);
    auto aspect = std::make_shared<ui::LayoutConstant>(0, 0.5);
    // The rule receives the superview's size. At 400 x 800 the height is 0.5 * 400 = 200, and y is
    // 800 - 200 - 0 = 600.
    panel->setFrameRule([bottom, aspect](Size s) {
        double h = aspect->apply(s.width);
        return Rect{0, s.height - h - bottom->constant(), s.width, h};
    });
    // Linking a constant to the panel lets a later change of its value mark the superview for
    // layout; the rule itself only reads the values when it runs.
    bottom->affects(panel);
    aspect->affects(panel);
    root->addSubview(panel);
    root->layoutIfNeeded();
    EXPECT_EQ(panel->frame(), (Rect{0, 600, 400, 200}));

    bottom->setConstant(100);
    EXPECT_TRUE(root->needsLayout());
    root->layoutIfNeeded();
    EXPECT_EQ(panel->frame(), (Rect{0, 500, 400, 200}));

    // Both constants now count: the height is 0.25 * 400 = 100 and y is 800 - 100 - 100 = 600.
    aspect->setMultiplier(0.25);
    root->layoutIfNeeded();
    EXPECT_EQ(panel->frame(), (Rect{0, 600, 400, 100}));

    // Resizing the superview also makes the rule run again: the height is 0.25 * 200 = 50 and y is
    // 800 - 50 - 100 = 650.
    root->setFrame({0, 0, 200, 800});
    root->layoutIfNeeded();
    EXPECT_EQ(panel->frame(), (Rect{0, 650, 200, 50}));
}

// Counts layout passes and reports a fixed fitting size, so the test can see when the base class
// calls these two hooks.
class CountingView : public View {
public:
    using View::View;
    int layouts = 0;
    Size sizeThatFits(Size) const override { return {42, 17}; }

protected:
    void layoutSubviews() override { ++layouts; }
};

TEST_F(ViewTest, LayoutRunsOnceWhenNeededAndSizeToFitUsesSizeThatFits) {
    auto v = std::make_shared<CountingView>(Rect{5, 5, 10, 10});
    v->layoutIfNeeded();
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    // The centre (10, 10) stays put, so a 20 x 20 size puts the frame's origin at (0, 0). The size
    // change also makes a second layout pass due.
    v->setBounds({0, 0, 20, 20});  // grows about the centre
    EXPECT_EQ(v->frame(), (Rect{0, 0, 20, 20}));
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
    v->sizeToFit();  // keeps the origin
    EXPECT_EQ(v->frame(), (Rect{0, 0, 42, 17}));
}

// A view scaled to nothing (as at the start of a pop-in animation) covers no
// area: it is neither drawn nor hit, and converting through it stays finite.
TEST_F(ViewTest, ViewsScaledToNothingAreNeitherDrawnNorHit) {
    // Each matrix has a zero determinant and so no inverse: the first collapses to a point, the
    // second to a vertical line, the third to a diagonal one.
    const AffineTransform flat[] = {AffineTransform::scale(0, 0), AffineTransform::scale(0, 1),
                                    AffineTransform{1, 1, 1, 1, 0, 0}};
    for (const auto& t : flat) {
        SCOPED_TRACE(testing::Message() << t.a << "," << t.b << "," << t.c << "," << t.d);
        auto root = make({0, 0, 100, 100}, 1);
        root->setBackgroundColor(graphics::Color::whiteColor());
        auto popup = make({0, 0, 100, 100}, 2);
        popup->setBackgroundColor(graphics::Color::rgba(1, 0, 0));
        auto inside = make({40, 40, 20, 20}, 3);
        root->addSubview(popup);
        popup->addSubview(inside);
        popup->setTransform(t);

        // These points lie on the diagonal through the centre, so they fall right on the line left
        // by the third matrix and would expose a view that still takes hits there.
        for (Point p : {Point{50, 50}, Point{5, 5}, Point{95, 95}}) {
            auto hit = root->hitTest(p);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->tag(), 1) << p.x << "," << p.y;
        }
        auto picture = ui::snapshot(*root, 1);
        ASSERT_TRUE(picture);
        for (int xy : {1, 50, 98}) EXPECT_EQ(picture->colorAt(xy, xy), graphics::Color::whiteColor()) << xy;

        // Going from root into inside would need the missing inverse, so no particular position is
        // expected, only that no infinity or NaN comes out.
        for (Point p : {inside->convertPointTo({1, 1}, root.get()), root->convertPointTo({1, 1}, inside.get()),
                        inside->convertPointFrom({1, 1}, nullptr)})
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        Rect r = root->convertRectTo({0, 0, 10, 10}, inside.get());
        EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.size.width));

        popup->setTransform({});  // back to full size: drawn and hit again
        EXPECT_EQ(root->hitTest({50, 50})->tag(), 3);
        EXPECT_EQ(ui::snapshot(*root, 1)->colorAt(5, 5), graphics::Color::rgba(1, 0, 0));
    }
}

}  // namespace
