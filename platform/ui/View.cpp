/*
 * Implements the view tree: geometry, ordering, layout, conversion of coordinates, hit testing,
 * forwarding of touches and the animated values shown on screen. Setters store the end value at
 * once, hand old and new to willChange() when the property can animate, and mark the area to draw
 * again through damageOnScreen(). A view owns its subviews by shared pointers while they point
 * back through a raw superview_, so attaching, detaching and destruction keep both sides in step.
 * Lookups such as window() and the conversions walk those back links.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

// The fields are set directly: a new view has no superview, so there is nothing on screen to mark
// and no animation to record.
View::View(Rect frame) {
    bounds_ = {0, 0, frame.size.width, frame.size.height};
    center_ = {frame.midX(), frame.midY()};
}

View::~View() {
    // Others may still own a subview, and its raw superview_ would then point at a destroyed view.
    for (auto& v : subviews_) v->superview_ = nullptr;
}

// ---- Geometry

Rect View::frame() const {
    // The box is centred on the origin so that the transform works about the centre. A 100 by 40
    // box scaled by 2 with its centre at (50, 20) gives a frame from x -50 to 150 and y -20 to 60.
    Rect local{-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width, bounds_.size.height};
    return transform_.concat(AffineTransform::translation(center_.x, center_.y)).apply(local);
}

void View::setFrame(const Rect& frame) {
    // With a transform set, the frame keeps its centre; the size applies to the
    // untransformed bounds (like the platform, the result is undefined otherwise).
    setCenter({frame.midX(), frame.midY()});
    if (transform_.isIdentity()) setBounds({bounds_.origin, frame.size});
}

void View::setBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    Size old = bounds_.size;
    // Marks the old area, so it has to come before bounds_ changes; setNeedsDisplay() below marks
    // the new one.
    damageOnScreen();
    willChange(AnimatedProperty::Bounds, bounds_, bounds);
    bounds_ = bounds;
    // A change of origin alone only scrolls the content, so it needs drawing but no layout.
    // resizeSubviews() reads the new size from bounds_, which is why it follows the assignment.
    if (!(old == bounds.size)) {
        setNeedsLayout();
        resizeSubviews(old);
    }
    setNeedsDisplay();
}

template <class Change>
void View::changePlacement(Change&& change) {
    // The area counts even while hidden: when a view is being shown this first call finds it still
    // hidden, and when it is being hidden the second one does.
    damageOnScreen(nullptr, true);
    change();
    if (superview_) superview_->markContentChanged();
    damageOnScreen(nullptr, true);
}

void View::setCenter(Point center) {
    if (center == center_) return;
    changePlacement([&] {
        willChange(AnimatedProperty::Center, center_, center);
        center_ = center;
    });
}

void View::setTransform(const AffineTransform& transform) {
    // Cleared before the comparison, so setting an equal 2-D transform still drops a 3-D one kept
    // from earlier.
    transform3D_.reset();
    if (transform == transform_) return;
    changePlacement([&] {
        willChange(AnimatedProperty::Transform, transform_, transform);
        transform_ = transform;
    });
}

void View::setTransform3D(const Transform3D& transform) {
    setTransform(transform.affine());
    // Stored last because setTransform() clears it.
    transform3D_ = transform;
}

void View::setAlpha(double alpha) {
    // Clamped before the comparison, so 1.5 on a fully opaque view counts as no change.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    changePlacement([&] {
        willChange(AnimatedProperty::Alpha, alpha_, alpha);
        alpha_ = alpha;
    });
}

void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    changePlacement([&] { hidden_ = hidden; });
}

void View::setClipsToBounds(bool clips) {
    if (clips == clipsToBounds_) return;
    damageOnScreen();  // what it showed outside its bounds
    clipsToBounds_ = clips;
    setNeedsDisplay();
}

void View::setShadow(const Shadow& shadow) {
    damageOnScreen();  // the shadow it cast
    shadow_ = shadow;
    setNeedsDisplay();
}

void View::setBackgroundColor(std::optional<graphics::Color> color) {
    if (color == backgroundColor_) return;
    // A missing colour animates as clear, so a fade to or from no background has a colour at both
    // ends.
    willChange(AnimatedProperty::BackgroundColor, backgroundColor_.value_or(graphics::Color::clear()),
               color.value_or(graphics::Color::clear()));
    backgroundColor_ = color;
    setNeedsDisplay();
}

// ---- Tree

Window* View::window() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    // The root decides: a tree whose topmost view is not a Window has no window, and the result is
    // null.
    return const_cast<Window*>(dynamic_cast<const Window*>(v));
}

void View::attach(const ViewPtr& view, size_t index) {
    // Refuses a null view, the view itself and any ancestor of it, since adding an ancestor would
    // close a loop that the walks up superview_ could not leave.
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    Window* oldWindow = view->window();
    ViewPtr keep = view;  // removal from the old superview may drop the last owner
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        size_t from = static_cast<size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // The index was counted with the view still in the list, so it shifts down once an earlier
        // entry is gone. Moving A in A, B, C to index 2 erases it, inserts at 1 and gives B, A, C.
        if (index > from) --index;
        subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
        markContentChanged();
        view->damageOnScreen();
        return;
    }
    view->detachFromSuperview();
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
    view->superview_ = this;
    view->setNeedsLayout();
    didAddSubview(view.get());
    view->didMoveToSuperview();
    // Comes after superview_ is set, since the new window is found by walking up from the view.
    view->notifyWindowChange(oldWindow);
    markContentChanged();
    view->damageOnScreen();
}

void View::addSubview(const ViewPtr& view) { attach(view, subviews_.size()); }

void View::insertSubview(const ViewPtr& view, size_t index) { attach(view, index); }

void View::insertSubviewBelow(const ViewPtr& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
    // A sibling that is not found here puts the view in front of the others.
    attach(view, it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(const ViewPtr& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
    attach(view, it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin()) + 1);
}

// A change of order shows only where the views it moves up or down lie.
void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    // The view moves to the end of the list, which is the front, and the rest keep their order.
    // The iterator now refers to another view unless it was already last, so the code below uses
    // the pointer.
    std::rotate(it, it + 1, subviews_.end());
    markContentChanged();
    view->damageOnScreen();
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    std::rotate(subviews_.begin(), it, it + 1);
    markContentChanged();
    view->damageOnScreen();
}

void View::exchangeSubviews(size_t first, size_t second) {
    if (first >= subviews_.size() || second >= subviews_.size() || first == second) return;
    std::swap(subviews_[first], subviews_[second]);
    markContentChanged();
    subviews_[first]->damageOnScreen();
    subviews_[second]->damageOnScreen();
}

void View::detachFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    parent->willRemoveSubview(this);
    auto& list = parent->subviews_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& v) { return v.get() == this; });
    // Must run while superview_ is still set, because the window is reached through it.
    damageOnScreen();
    superview_ = nullptr;
    parent->markContentChanged();
    if (it != list.end()) list.erase(it);  // may destroy this view: nothing after
}

void View::removeFromSuperview() {
    if (!superview_) return;
    // Keeps the view alive past the erase in detachFromSuperview(), as the calls after it still
    // use this object.
    ViewPtr keep = shared_from_this();
    // Taken before the detach; afterwards the walk up no longer reaches the window.
    Window* oldWindow = window();
    detachFromSuperview();
    didMoveToSuperview();
    notifyWindowChange(oldWindow);
}

void View::notifyWindowChange(Window* oldWindow) {
    // Moving within one window, or between trees without a window, tells neither this view nor its
    // subviews.
    if (window() == oldWindow) return;
    // A view that left cannot stay the old window's first responder. Each view in the moved tree
    // makes this check for itself.
    if (oldWindow && oldWindow->firstResponder().get() == this) oldWindow->setFirstResponder(nullptr);
    didMoveToWindow();
    if (controller_) controller_->viewDidMoveToWindow();
    // A view told of its window may add or remove views (a text input that
    // stops editing takes its cover away): walk the children as they were.
    auto children = subviews_;
    for (auto& v : children)
        if (v->superview_ == this) v->notifyWindowChange(oldWindow);
}

bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

ViewPtr View::viewWithTag(int tag) {
    if (tag_ == tag) return shared_from_this();
    for (auto& v : subviews_)
        if (auto found = v->viewWithTag(tag)) return found;
    return nullptr;
}

// ---- Layout

void View::setFrameRule(FrameRule rule) {
    frameRule_ = std::move(rule);
    if (superview_) superview_->setNeedsLayout();
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the hooks run, so a request for layout made by one of them is kept for a
        // later pass rather than lost.
        needsLayout_ = false;
        if (controller_) controller_->viewWillLayoutSubviews();
        // Frame rules come before layoutSubviews(), which therefore sees the frames they give and
        // can override them.
        for (auto& v : subviews_)
            if (v->frameRule_) v->setFrame(v->frameRule_(bounds_.size));
        layoutSubviews();
        if (controller_) controller_->viewDidLayoutSubviews();
    }
    auto children = subviews_;  // layout may add or remove subviews
    // Subviews are visited even when this view needed no layout, since a request made deeper down
    // does not set the flag of its ancestors.
    for (auto& v : children) v->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit() {
    Size s = sizeThatFits(bounds_.size);
    Rect f = frame();
    // Keeps the frame's origin, so without a transform the view grows or shrinks to the right and
    // downward.
    setFrame({f.origin, s});
}

void View::resizeSubviews(Size oldSize) {
    if (!autoresizesSubviews_) return;
    for (auto& v : subviews_) v->autoresize(oldSize, bounds_.size);
}

namespace {

// Spreads `delta` over the flexible parts (margin, size, margin) in
// proportion to their current lengths (evenly when they are all zero).
void distribute(double delta, double lengths[3], const bool flexible[3]) {
    double total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (flexible[i]) { total += std::fmax(lengths[i], 0); ++count; }
    // Nothing flexible on this axis: the position and size stay, and the far margin takes up the
    // change.
    if (count == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) continue;
        // With lengths 20, 60, 20, the last two flexible and a delta of 40, the total is 80: the
        // size gains 30 and the far margin 10, giving 20, 90, 30.
        double share = total > 0 ? std::fmax(lengths[i], 0) / total : 1.0 / count;
        lengths[i] += delta * share;
    }
}

}  // namespace

void View::autoresize(Size oldSuper, Size newSuper) {
    unsigned m = autoresizingMask_;
    if (m == FlexibleNone) return;
    Rect f = frame();
    // Near margin, size and far margin add up to the old superview's length. The far margin is not
    // written back, but when flexible it takes its share of the change away from the other two.
    double h[3] = {f.minX(), f.width(), oldSuper.width - f.maxX()};
    bool hf[3] = {bool(m & FlexibleLeftMargin), bool(m & FlexibleWidth), bool(m & FlexibleRightMargin)};
    double v[3] = {f.minY(), f.height(), oldSuper.height - f.maxY()};
    bool vf[3] = {bool(m & FlexibleTopMargin), bool(m & FlexibleHeight), bool(m & FlexibleBottomMargin)};
    distribute(newSuper.width - oldSuper.width, h, hf);
    distribute(newSuper.height - oldSuper.height, v, vf);
    setFrame({h[0], v[0], h[1], v[1]});
}

// ---- Drawing

void View::draw(graphics::Context&, const Rect&) {}

View* View::markContentChanged() {
    // Every ancestor's version goes up too, as each one shows this content as part of its own.
    View* v = this;
    for (;; v = v->superview_) {
        ++v->contentVersion_;
        if (!v->superview_) break;
    }
    return v;
}

void View::damageOnScreen(const Rect* part, bool evenHidden) const {
    if (hidden_ && !evenHidden) return;
    // Outside a window there is no screen area to mark, and the call does nothing.
    if (Window* w = window()) w->addDamage(areaOnScreen(*this, part));
}

void View::setNeedsDisplay() {
    markContentChanged();
    damageOnScreen();
}

void View::setNeedsDisplayInRect(const Rect& rect) {
    markContentChanged();
    damageOnScreen(&rect);
}

// ---- Coordinates

AffineTransform View::transformToSuperview(bool presentation) const {
    // Subtracting the bounds origin is what scrolls: with bounds starting at y 50, size 100 by 100
    // and centre (50, 50), the point (0, 50) lands at (0, 0) in the superview.
    Rect b = presentation ? presentationBounds() : bounds_;
    Point c = presentation ? presentationCenter() : center_;
    AffineTransform t = presentation ? presentationTransform() : transform_;
    // bounds point -> relative to the bounds centre -> transform -> superview.
    return AffineTransform::translation(-(b.origin.x + b.size.width / 2), -(b.origin.y + b.size.height / 2))
        .concat(t)
        .concat(AffineTransform::translation(c.x, c.y));
}

namespace {

AffineTransform toRoot(const View* v) {
    AffineTransform t;
    // The innermost step is applied first, and the root adds none, so the result is in the root's
    // own bounds coordinates.
    for (; v && v->superview(); v = v->superview()) t = t.concat(v->transformToSuperview());
    return t;
}

const View* rootOf(const View* v) {
    while (v && v->superview()) v = v->superview();
    return v;
}

}  // namespace

Point View::convertPointTo(Point point, const View* view) const {
    Point inRoot = toRoot(this).apply(point);
    if (!view) return inRoot;
    // Views in separate trees share no coordinates, so the answer stays in this tree's root, as it
    // does for a null view.
    if (rootOf(view) != rootOf(this)) return inRoot;
    return toRoot(view).inverted().apply(inRoot);
}

Point View::convertPointFrom(Point point, const View* view) const {
    // Without a view the point is taken to be in root coordinates.
    return view ? view->convertPointTo(point, this) : toRoot(this).inverted().apply(point);
}

Rect View::convertRectTo(const Rect& rect, const View* view) const {
    AffineTransform t = toRoot(this);
    // The steps are joined before the rectangle is mapped. Mapping it in two goes would take a
    // bounding box of a bounding box, which grows under rotation.
    if (view && rootOf(view) == rootOf(this)) t = t.concat(toRoot(view).inverted());
    return t.apply(rect);
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const {
    AffineTransform t = toRoot(this).inverted();
    if (view && rootOf(view) == rootOf(this)) t = toRoot(view).concat(t);
    return t.apply(rect);
}

// ---- Hit testing

bool View::pointInside(Point point, const Event*) const { return bounds_.contains(point); }

ViewPtr View::hitTest(Point point, const Event* event) {
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    // A point outside the bounds ends the search here, so by default a subview reaching beyond
    // them gets no hit there.
    if (!pointInside(point, event)) return nullptr;
    // Later subviews lie in front, so the search runs from the end and the frontmost hit wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const ViewPtr& child = *it;
        AffineTransform toChild = child->transformToSuperview();
        // Such a transform has no inverse, so the point could not be carried into the child.
        if (toChild.a * toChild.d - toChild.b * toChild.c == 0) continue;  // scaled to nothing: no area
        Point p = toChild.inverted().apply(point);
        if (auto hit = child->hitTest(p, event)) return hit;
    }
    // Tested after the subviews, so the threshold limits only hits on this view itself.
    if (hitAlphaThreshold_ && !contentHitAt(point)) return nullptr;
    return shared_from_this();
}

// ---- Touches

// Touches a view leaves alone go up the responder chain: to the controller
// whose root view this is, else to the superview.
void View::touchesBegan(const TouchSet& touches, const Event& event) {
    if (controller_) controller_->touchesBegan(touches, event);
    else if (superview_) superview_->touchesBegan(touches, event);
}

void View::touchesMoved(const TouchSet& touches, const Event& event) {
    if (controller_) controller_->touchesMoved(touches, event);
    else if (superview_) superview_->touchesMoved(touches, event);
}

void View::touchesEnded(const TouchSet& touches, const Event& event) {
    if (controller_) controller_->touchesEnded(touches, event);
    else if (superview_) superview_->touchesEnded(touches, event);
}

void View::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (controller_) controller_->touchesCancelled(touches, event);
    else if (superview_) superview_->touchesCancelled(touches, event);
}

// ---- Keyboard input

bool View::becomeFirstResponder() {
    Window* w = window();
    if (!w || !canBecomeFirstResponder()) return false;
    // Needs the view to be held by a shared pointer, as does every use of shared_from_this() here.
    w->setFirstResponder(shared_from_this());
    return true;
}

void View::resignFirstResponder() {
    // Does nothing unless this view holds the role, so it cannot take it from another one.
    if (Window* w = window(); w && isFirstResponder()) w->setFirstResponder(nullptr);
}

bool View::isFirstResponder() const {
    Window* w = window();
    return w && w->firstResponder().get() == this;
}

// ---- Gesture recognisers

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recogniser belongs to one view at a time. Adding it again to the same view moves it to the
    // end of the list.
    if (auto old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    recognizers_.push_back(recognizer);
    recognizer->setView(shared_from_this());
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->setView(nullptr);
    // This may drop the last owner, so the recogniser is told before it goes.
    recognizers_.erase(it);
}

// ---- Animation

void View::willChange(AnimatedProperty property, const AnimatedValue& oldValue, const AnimatedValue& newValue) {
    Animator::Transaction* tx = Animator::current();
    // Without an open transaction of positive length no animation is recorded.
    if (!tx || tx->duration <= 0) return;
    // A new animation of a property replaces those of earlier transactions
    // (starting from what is on screen); within one transaction (key frames)
    // they queue after each other.
    bool sameGroup = false;
    // Read before the older animations are erased below, as it depends on them. If alpha shows 0.5
    // on its way to 1, a new animation to 0 starts from 0.5.
    AnimatedValue from = presentationValue(property, oldValue);
    for (auto& a : animations_) {
        if (a.property != property) continue;
        if (a.group == tx->group) sameGroup = true;
        else if (a.group) a.group->interrupt();
    }
    std::erase_if(animations_, [&](auto& a) { return a.property == property && a.group != tx->group; });
    // A further key frame starts where the previous one ends, which is the stored value and not
    // what is on screen now.
    if (sameGroup) from = oldValue;
    animations_.push_back({property, from, newValue, tx->begin, tx->duration, tx->curve, tx->group});
    // A weak reference, so the transaction does not keep the view alive.
    tx->views.push_back(weak_from_this());
}

void View::addAnimation(PropertyAnimation animation) { animations_.push_back(std::move(animation)); }

void View::removeFinishedAnimations(double now) {
    // The property already holds its end value, so once its last animation is dropped the stored
    // value shows.
    std::erase_if(animations_, [&](auto& a) { return a.end() <= now; });
}

void View::removeAllAnimations() {
    damageOnScreen();  // where it was shown, part way
    for (auto& a : animations_)
        if (a.group) a.group->interrupt();
    animations_.clear();
    // With the animations gone, this marks the place given by the stored end values.
    setNeedsDisplay();
}

AnimatedValue View::presentationValue(AnimatedProperty property, const AnimatedValue& model) const {
    if (animations_.empty()) return model;
    double now = foundation::RunLoop::main().now();
    const PropertyAnimation* current = nullptr;
    const PropertyAnimation* first = nullptr;
    for (auto& a : animations_) {
        if (a.property != property) continue;
        if (!first || a.begin < first->begin) first = &a;
        // The latest animation that has begun wins, and on a tie the one recorded later. With key
        // frames beginning at 0 and 1, time 0.5 picks the first and 1.5 the second.
        if (a.begin <= now && (!current || a.begin >= current->begin)) current = &a;
    }
    if (current) return current->valueAt(now);
    // Nothing has begun yet, as with a delay. The stored value is already the end value, so
    // showing it would jump ahead.
    if (first) return first->from;
    return model;
}

Point View::presentationCenter() const {
    return std::get<Point>(presentationValue(AnimatedProperty::Center, center_));
}

Rect View::presentationBounds() const {
    return std::get<Rect>(presentationValue(AnimatedProperty::Bounds, bounds_));
}

AffineTransform View::presentationTransform() const {
    return std::get<AffineTransform>(presentationValue(AnimatedProperty::Transform, transform_));
}

double View::presentationAlpha() const {
    return std::get<double>(presentationValue(AnimatedProperty::Alpha, alpha_));
}

std::optional<graphics::Color> View::presentationBackgroundColor() const {
    if (animations_.empty()) return backgroundColor_;
    auto c = std::get<graphics::Color>(
        presentationValue(AnimatedProperty::BackgroundColor, backgroundColor_.value_or(graphics::Color::clear())));
    // Clear stood in for a missing colour, so a fully transparent result turns back into no
    // background.
    if (!backgroundColor_ && c.a == 0) return std::nullopt;
    return c;
}

Rect View::presentationFrame() const {
    Rect b = presentationBounds();
    Point c = presentationCenter();
    // Built in the same way as frame(), but from the values at the run loop's time.
    Rect local{-b.size.width / 2, -b.size.height / 2, b.size.width, b.size.height};
    return presentationTransform().concat(AffineTransform::translation(c.x, c.y)).apply(local);
}

}  // namespace ui
