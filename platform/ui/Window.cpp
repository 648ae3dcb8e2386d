/*
 * Hosts a root view controller, routes touches, tracks the first responder and keyboard, and draws
 * frames. A touch gets its view when it begins; each phase then goes to gesture recognisers first
 * and to views second, with down_ holding the touches still on screen. For drawing, changed areas
 * gather in damage_; render() adds those of animating views, has takeDamage() turn them into whole
 * pixels, and redraws only these in the last frame, or the whole frame when its size or scale
 * changed. All windows share one pointer to the key window.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/system/Application.h"
#include "platform/ui/GestureArena.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SettingsPageViewController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRenderer.h"

namespace ui {

namespace {
// Does not own the window; the destructor clears it so that it cannot dangle.
Window* gKeyWindow = nullptr;
}

foundation::Size Window::defaultScreenSize() { return foundation::Device::current().screenSize; }

Window::Window(foundation::Rect frame) : View(frame) {
    setBackgroundColor(graphics::Color::black());
}

Window::~Window() {
    if (gKeyWindow == this) gKeyWindow = nullptr;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) return;
    auto old = root_;
    if (old) {
        // The transition pair brackets the removal, and only in a visible window: before that, the
        // controller was never told it appeared.
        if (visible_) old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (visible_) old->endAppearanceTransition();
    }
    root_ = std::move(controller);
    if (!root_) return;
    const ViewPtr& v = root_->view();
    v->setFrame(bounds());
    v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    if (visible_) root_->beginAppearanceTransition(true, false);
    // Index 0 puts the root view beneath any subviews the window already has.
    insertSubview(v, 0);
    if (visible_) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    gKeyWindow = this;
    sys::Application::shared().setSettingsPageOpener(&SettingsPageViewController::presentInKeyWindow);
    // A later call still makes the window key, but the root controller's appearing transition is
    // not run again.
    if (visible_) return;
    visible_ = true;
    if (root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const { return gKeyWindow == this; }

Window* Window::keyWindow() { return gKeyWindow; }

std::shared_ptr<ViewController> Window::topViewController() const {
    // Follows the chain of presentations: if the root presents a menu and the menu presents an
    // alert, the alert's controller is returned. Null without a root.
    auto top = root_;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

// ---- Touches

void Window::sendTouches(const TouchSet& changed) {
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    auto& arena = GestureArena::shared();
    for (auto& t : changed) {
        if (t->phase() != TouchPhase::Began) continue;
        // Hit testing needs current frames, and handling an earlier touch may have changed them.
        layoutIfNeeded();
        ViewPtr hit = hitTest(t->windowLocation());
        // A touch that hits nothing belongs to the window, but gathers no recognisers, as the walk
        // below starts from the hit view.
        t->setView(hit ? hit : self);
        // Gathered from the hit view outwards, so the innermost view's recognisers come first.
        std::vector<GestureRecognizerPtr> recognizers;
        for (View* v = hit.get(); v; v = v->superview())
            for (auto& r : v->gestureRecognizers()) recognizers.push_back(r);
        arena.beginTouch(t, recognizers);
        if (std::find(down_.begin(), down_.end(), t) == down_.end()) down_.push_back(t);
    }
    // Carries every touch that is down, not only the changed ones. Ended and cancelled touches
    // leave down_ after delivery, so handlers still find them here.
    Event event{foundation::RunLoop::main().now(), down_};
    // One call may mix phases: when one finger lands as another lifts, the landing is delivered
    // first, as a group of its own.
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
        TouchSet group;
        for (auto& t : changed)
            if (t->phase() == phase) group.push_back(t);
        if (group.empty()) continue;
        // Recognisers come before views so that a touch cancelled for its view by then is skipped
        // in deliverToViews().
        deliverToRecognizers(group, phase, event);
        deliverToViews(group, phase, event);
    }
    std::erase_if(down_, [](auto& t) { return t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled; });
    arena.sweep();
}

void Window::deliverToRecognizers(const TouchSet& touches, TouchPhase phase, const Event& event) {
    // Each recogniser hears its own touches, in the order they joined.
    std::vector<GestureRecognizerPtr> order;
    for (auto& t : touches)
        for (auto& w : t->gestureRecognizers())
            if (auto r = w.lock(); r && std::find(order.begin(), order.end(), r) == order.end()) order.push_back(r);
    for (auto& r : order) {
        GestureState s = r->state();
        if (!r->isEnabled() || r->isWaiting()) continue;
        // One that finished and was reset while an earlier one heard these
        // touches has left the sequence: the rest of it is not its.
        auto active = GestureArena::shared().active();
        if (std::find(active.begin(), active.end(), r) == active.end()) continue;
        if (s == GestureState::Failed || s == GestureState::Cancelled || s == GestureState::Ended) continue;
        TouchSet mine;
        for (auto& t : touches)
            for (auto& w : t->gestureRecognizers())
                if (w.lock() == r) mine.push_back(t);
        switch (phase) {
            case TouchPhase::Began: r->touchesBegan(mine, event); break;
            case TouchPhase::Moved: case TouchPhase::Stationary: r->touchesMoved(mine, event); break;
            case TouchPhase::Ended: r->touchesEnded(mine, event); break;
            case TouchPhase::Cancelled: r->touchesCancelled(mine, event); break;
        }
    }
}

void Window::deliverToViews(const TouchSet& touches, TouchPhase phase, const Event& event) {
    // Two fingers on one view arrive in a single call, and views are called in the order their
    // first touch occurs. Grouping ends before the first call, and the list holds its views
    // strongly, so a handler that removes a view does not upset the loop.
    std::vector<std::pair<ViewPtr, TouchSet>> byView;
    for (auto& t : touches) {
        if (t->isCancelledForView()) continue;
        ViewPtr v = t->view();
        if (!v) continue;
        auto it = std::find_if(byView.begin(), byView.end(), [&](auto& p) { return p.first == v; });
        if (it == byView.end()) byView.push_back({v, {t}});
        else it->second.push_back(t);
    }
    for (auto& [v, set] : byView) {
        switch (phase) {
            case TouchPhase::Began: v->touchesBegan(set, event); break;
            case TouchPhase::Moved: case TouchPhase::Stationary: v->touchesMoved(set, event); break;
            case TouchPhase::Ended: v->touchesEnded(set, event); break;
            case TouchPhase::Cancelled: v->touchesCancelled(set, event); break;
        }
    }
}

void Window::cancelAllTouches() {
    // A copy, because sendTouches() takes the cancelled touches out of down_.
    TouchSet list = down_;
    double now = foundation::RunLoop::main().now();
    // Each touch keeps its place and only changes phase. All are marked before sending, so a view
    // with several touches hears of them in one call.
    for (auto& t : list) t->moveTo(t->windowLocation(), now, TouchPhase::Cancelled);
    if (!list.empty()) sendTouches(list);
}

// ---- Keyboard

foundation::Rect Window::keyboardFrame() const {
    foundation::Rect b = bounds();
    // A hidden keyboard lies just below the window: in bounds 480 high, a keyboard 200 high has
    // its top at 280 when shown and at 480 when hidden.
    double top = keyboardShown_ ? b.maxY() - keyboardHeight : b.maxY();
    return {b.minX(), top, b.width(), keyboardHeight};
}

void Window::setFirstResponder(const ViewPtr& view) {
    if (view == firstResponder_) return;
    auto old = firstResponder_;
    // Stored before the callbacks, so that both views already find the new first responder when
    // they are called.
    firstResponder_ = view;
    if (old) old->didResignFirstResponder();
    if (view) view->didBecomeFirstResponder();
    bool wantsKeyboard = view && view->takesTextInput();
    // Moving from one text input to another leaves the keyboard up and posts nothing.
    if (wantsKeyboard == keyboardShown_) return;
    keyboardShown_ = wantsKeyboard;
    foundation::UserInfo info;
    // keyboardShown_ has already changed, so this is where the keyboard ends up, not where it
    // starts.
    info[std::string(foundation::notifications::kKeyboardFrameEndKey)] = keyboardFrame();
    info[std::string(foundation::notifications::kKeyboardAnimationDurationKey)] = keyboardAnimationDuration;
    foundation::NotificationCenter::defaultCenter().post(
        wantsKeyboard ? foundation::notifications::kKeyboardWillShow : foundation::notifications::kKeyboardWillHide, std::move(info), this);
}

void Window::insertText(const std::string& text) {
    // The local pointer keeps the responder alive should handling the text make it resign.
    if (auto v = firstResponder_) v->insertText(text);
}

void Window::deleteBackward() {
    if (auto v = firstResponder_) v->deleteBackward();
}

// ---- Display

double Window::scale() const { return lastScale_ > 0 ? lastScale_ : foundation::Device::current().scale; }

namespace {

// Shared edges count as within, so a rectangle lies within itself and marking the same area twice
// adds nothing.
bool damageWithin(const foundation::Rect& inner, const foundation::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

double damageArea(const foundation::Rect& r) { return r.width() * r.height(); }

// Joins rectangles that overlap (`touch` says what overlapping is) until none do.
template <class Rects, class Touch, class Join>
void joinOverlappingDamage(Rects& rects, Touch touch, Join join) {
    // Each round joins one pair and starts over, because erasing shifts the indexes. It ends since
    // every join leaves one rectangle fewer.
    for (bool joinedAny = true; joinedAny;) {
        joinedAny = false;
        for (size_t i = 0; i < rects.size() && !joinedAny; ++i)
            for (size_t j = i + 1; j < rects.size() && !joinedAny; ++j)
                if (touch(rects[i], rects[j])) {
                    rects[i] = join(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<long>(j));
                    joinedAny = true;  // what grew may reach rects passed over
                }
    }
}

// Calls `visit` for every view of the tree that is not hidden.
template <class Visit>
void forEachShownView(const View& view, Visit& visit) {
    // A hidden view takes its whole subtree with it, whatever the subviews' own flags say.
    if (view.isHidden()) return;
    visit(view);
    for (const auto& child : view.subviews()) forEachShownView(*child, visit);
}

// Whether `view` draws itself as one plain layer: wholly opaque, unshadowed
// and unmasked (no transparency layer, no shadow beneath it).
bool drawsPlainly(const View& view) {
    return view.presentationAlpha() >= 1 && !view.shadow().visible() && !view.mask();
}

// The frame's pixels `view` (placed in the window by `toWindow`) surely
// paints with an opaque colour when it is a plain rectangle filled so, not
// scaled or turned: those it covers less a pixel all round (a subview lands
// on whole pixels, its edges may blend). Empty when there are none.
PixelRect opaquePixels(const View& view, const foundation::AffineTransform& toWindow, const Window& window,
                       double scale) {
    const auto color = view.presentationBackgroundColor();
    const foundation::AffineTransform& t = toWindow;
    // The colour sum is finite only when every channel is, so one test covers all four. The matrix
    // test lets through nothing but a plain move.
    if (!drawsPlainly(view) || view.cornerRadius() > 0 || !color || !(color->a >= 1) ||
        !std::isfinite(color->r + color->g + color->b + color->a) || t.a != 1 || t.d != 1 || t.b != 0 || t.c != 0)
        return {};
    const foundation::Rect area = t.apply(view.presentationBounds());
    const foundation::Rect b = window.bounds();
    // At scale 2, with the window's origin at 0, an area from x = 10.25 to 50 spans pixels 20.5 to
    // 100: x0 = 21 + 1 = 22 and x1 = 100 - 1 = 99, a width of 77.
    const int x0 = int(std::ceil((area.minX() - b.minX()) * scale)) + 1;
    const int y0 = int(std::ceil((area.minY() - b.minY()) * scale)) + 1;
    const int x1 = int(std::floor((area.maxX() - b.minX()) * scale)) - 1;
    const int y1 = int(std::floor((area.maxY() - b.minY()) * scale)) - 1;
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The frame's pixels the window paints over with an opaque colour before
// anything else shows there: its own background's, else its first shown
// subview's. Clearing them first would be undone at once.
PixelRect opaqueCover(const Window& window, double scale) {
    // With a faded, masked or shadowed window, an opaque colour inside it need not reach the frame
    // as it is, so everything is cleared.
    if (!drawsPlainly(window)) return {};
    const PixelRect own = opaquePixels(window, foundation::AffineTransform::identity(), window, scale);
    if (!own.isEmpty()) return own;
    for (const auto& child : window.subviews()) {
        const View& v = *child;
        if (v.isHidden() || v.presentationAlpha() <= 0) continue;
        // The first view that shows settles it, even with an empty answer: a later one paints over
        // what this one has already blended with the old pixels.
        return opaquePixels(v, v.transformToSuperview(true), window, scale);
    }
    return {};
}

// The parts of `r` outside `cover` (at most four).
std::vector<PixelRect> outside(const PixelRect& r, const PixelRect& cover) {
    const int x0 = std::max(r.x, cover.x), y0 = std::max(r.y, cover.y);
    const int x1 = std::min(r.x + r.width, cover.x + cover.width), y1 = std::min(r.y + r.height, cover.y + cover.height);
    if (cover.isEmpty() || x1 <= x0 || y1 <= y0) return {r};
    // Full-width strips above and below the overlap, then the pieces to its left and right. For r
    // {0, 0, 10, 10} and cover {2, 3, 4, 5} these are {0, 0, 10, 3}, {0, 8, 10, 2}, {0, 3, 2, 5}
    // and {6, 3, 4, 5}.
    std::vector<PixelRect> parts{{r.x, r.y, r.width, y0 - r.y},
                                 {r.x, y1, r.width, r.y + r.height - y1},
                                 {r.x, y0, x0 - r.x, y1 - y0},
                                 {x1, y0, r.x + r.width - x1, y1 - y0}};
    std::erase_if(parts, [](const PixelRect& p) { return p.isEmpty(); });
    return parts;
}

}  // namespace

void Window::addDamage(const foundation::Rect& rect) {
    const foundation::Rect b = bounds();
    // fmax and fmin return the other value when one is NaN, so a NaN edge becomes the window's
    // edge: too much is drawn again rather than too little.
    const double x0 = std::fmax(rect.minX(), b.minX()), y0 = std::fmax(rect.minY(), b.minY());
    const double x1 = std::fmin(rect.maxX(), b.maxX()), y1 = std::fmin(rect.maxY(), b.maxY());
    if (!(x1 > x0) || !(y1 > y0)) return;
    const foundation::Rect r{x0, y0, x1 - x0, y1 - y0};
    for (const auto& d : damage_)
        if (damageWithin(r, d)) return;
    damage_.push_back(r);
    // One new area can bridge several old ones, which then all become a single rectangle.
    joinOverlappingDamage(damage_, foundation::rectsIntersect, foundation::rectUnion);
    // Too many: join the two whose joining adds the least area.
    while (damage_.size() > kMaximumDamageRects) {
        size_t bestI = 0, bestJ = 1;
        double best = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < damage_.size(); ++i)
            for (size_t j = i + 1; j < damage_.size(); ++j) {
                // The area the union takes in that neither had: two 10 by 10 squares at x = 0 and
                // x = 20 join to 30 by 10, adding 300 - 200 = 100. The rectangles do not overlap
                // here, so nothing is subtracted twice.
                const double added = damageArea(foundation::rectUnion(damage_[i], damage_[j])) -
                                      damageArea(damage_[i]) - damageArea(damage_[j]);
                if (added < best) { best = added; bestI = i; bestJ = j; }
            }
        // bestJ is the larger index, so erasing it leaves bestI in place. The grown rectangle may
        // now overlap others, hence the second joining.
        damage_[bestI] = foundation::rectUnion(damage_[bestI], damage_[bestJ]);
        damage_.erase(damage_.begin() + static_cast<long>(bestJ));
        joinOverlappingDamage(damage_, foundation::rectsIntersect, foundation::rectUnion);
    }
}

// An animating view shows somewhere else each frame: where it was at the
// last frame and where it is now are drawn again, also on the frame after
// its animation ended.
void Window::damageAnimatedViews() {
    // The old list is moved out so that animated_ can be filled afresh for this frame while the
    // old areas are read.
    auto last = std::move(animated_);
    animated_.clear();
    for (const auto& [weak, area] : last) {
        addDamage(area);
        // A view that is gone or has left the window needs only its old area drawn again.
        if (auto v = weak.lock(); v && v->window() == this) addDamage(areaOnScreen(*v));
    }
    auto visit = [this](const View& v) {
        if (!v.isAnimating()) return;
        const foundation::Rect area = areaOnScreen(v);
        addDamage(area);
        animated_.emplace_back(v.weak_from_this(), area);
    };
    forEachShownView(*this, visit);
}

// A view that paints what lies beneath it changes all over when anything
// beneath it does: it is drawn again whole.
void Window::damageWhatLiesBeneath() {
    std::vector<const View*> painters;
    auto visit = [&painters](const View& v) {
        if (v.drawsWhatLiesBeneath()) painters.push_back(&v);
    };
    forEachShownView(*this, visit);
    // Repeats until a pass adds nothing, since the area added for one painter can reach another
    // that was checked before it.
    for (bool grew = !painters.empty(); grew;) {
        grew = false;
        for (const View* v : painters) {
            const foundation::Rect area = areaOnScreen(*v);
            const bool touched = std::any_of(damage_.begin(), damage_.end(),
                                             [&](auto& d) { return foundation::rectsIntersect(d, area); });
            const bool covered = std::any_of(damage_.begin(), damage_.end(), [&](auto& d) { return damageWithin(area, d); });
            if (touched && !covered) {
                addDamage(area);
                grew = true;
            }
        }
    }
}

// The marked areas as whole pixels of a frame at `scale`, not overlapping.
std::vector<PixelRect> Window::takeDamage(double scale, bool whole) {
    const foundation::Rect b = bounds();
    // Taking off 1e-9 keeps rounding noise from adding a pixel: 320.0000000001 gives 320, not 321.
    // render() compares the last frame's size using the same formula, so the two must stay alike.
    const int w = int(std::ceil(b.width() * scale - 1e-9)), h = int(std::ceil(b.height() * scale - 1e-9));
    std::vector<PixelRect> out;
    if (whole) out.push_back({0, 0, w, h});
    for (const auto& d : whole ? std::vector<foundation::Rect>{} : damage_) {
        // Rounded outwards so that partly touched pixels are drawn again: at scale 2, 10.3 to 20.2
        // becomes pixels 20 to 41. The 1e-6 keeps noise at a whole pixel from taking in one more
        // row or column.
        const int x0 = std::clamp(int(std::floor((d.minX() - b.minX()) * scale + 1e-6)), 0, w);
        const int y0 = std::clamp(int(std::floor((d.minY() - b.minY()) * scale + 1e-6)), 0, h);
        const int x1 = std::clamp(int(std::ceil((d.maxX() - b.minX()) * scale - 1e-6)), 0, w);
        const int y1 = std::clamp(int(std::ceil((d.maxY() - b.minY()) * scale - 1e-6)), 0, h);
        if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    // Cleared before drawing starts, so anything marked while drawing waits for the next frame.
    damage_.clear();
    auto touch = [](const PixelRect& a, const PixelRect& c) {
        // Rectangles that merely share an edge stay apart: {0, 0, 10, 10} and {10, 0, 10, 10} have
        // no pixel in common.
        return a.x < c.x + c.width && c.x < a.x + a.width && a.y < c.y + c.height && c.y < a.y + a.height;
    };
    auto join = [](const PixelRect& a, const PixelRect& c) {
        const int x0 = std::min(a.x, c.x), y0 = std::min(a.y, c.y);
        return PixelRect{x0, y0, std::max(a.x + a.width, c.x + c.width) - x0, std::max(a.y + a.height, c.y + c.height) - y0};
    };
    // Areas apart in points can overlap once rounded out to pixels. Joined, no pixel is drawn
    // twice in a frame.
    joinOverlappingDamage(out, touch, join);
    return out;
}

graphics::ImagePtr Window::render(double scale) {
    // Comes first because the areas gathered below depend on the frames that layout sets.
    layoutIfNeeded();
    damageAnimatedViews();
    const foundation::Rect b = bounds();
    const bool whole = !lastFrame_ || lastScale_ != scale ||
                       lastFrame_->pixelWidth() != int(std::ceil(b.width() * scale - 1e-9)) ||
                       lastFrame_->pixelHeight() != int(std::ceil(b.height() * scale - 1e-9));
    // A whole frame ignores the single areas, so widening them would be wasted work.
    if (!whole) damageWhatLiesBeneath();
    frameDamage_ = takeDamage(scale, whole);
    // Nothing changed: the caller gets the same picture again, and the empty frameDamage_ records
    // that nothing was drawn.
    if (frameDamage_.empty()) return lastFrame_;
    if (whole) {
        // Moving gives up this window's own hold on the picture, so that frameSnapshot() can tell
        // whether anyone else still has it.
        lastFrame_ = frameSnapshot(*this, scale, std::move(lastFrame_));
        lastScale_ = scale;
        // An empty window has no picture, though takeDamage() still returned one rectangle for it.
        if (!lastFrame_) frameDamage_.clear();
        return lastFrame_;
    }
    // Drawn into in place unless the caller still holds the last frame.
    if (lastFrame_.use_count() > 1) lastFrame_ = lastFrame_->copy();
    // Each rectangle is drawn on its own: views (and the parts of large
    // views) outside it are left out, which one clip around all of them
    // could not tell.
    graphics::Context ctx(lastFrame_);
    ctx.setDrawsReducedCopies(true);
    // Worked out once, as it depends on the window and the scale but not on the rectangle being
    // drawn.
    const PixelRect cover = opaqueCover(*this, scale);
    for (const PixelRect& p : frameDamage_) {
        const foundation::Rect r{p.x / scale, p.y / scale, p.width / scale, p.height / scale};
        // Restored after each rectangle; otherwise the clips would narrow one another and the
        // shifts add up.
        ctx.save();
        // Old pixels would show through anything not opaque drawn over them. Done before
        // translate(), as these rectangles are measured from the picture's corner, not in window
        // coordinates.
        for (const PixelRect& c : outside(p, cover)) ctx.clearRect({c.x / scale, c.y / scale, c.width / scale, c.height / scale});
        ctx.clipToRect(r);
        // Brings the bounds' origin to the picture's corner: with an origin of (0, 50), what lies
        // at y = 50 is drawn at the top.
        ctx.translate(-b.origin.x, -b.origin.y);
        ViewRenderer::drawFrame(*this, ctx);
        ctx.restore();
    }
    return lastFrame_;
}

namespace {
// With endingOnly, an animation whose end is infinite does not count, so a view that has no other
// kind is passed over.
bool animating(const View& v, bool endingOnly) {
    if (endingOnly ? std::any_of(v.animations().begin(), v.animations().end(),
                                 [](const PropertyAnimation& a) { return std::isfinite(a.end()); })
                   : v.isAnimating())
        return true;
    // Hidden subviews are searched too, unlike in forEachShownView(), so an animation in one
    // counts although it adds no damage.
    return std::any_of(v.subviews().begin(), v.subviews().end(), [&](auto& s) { return animating(*s, endingOnly); });
}
}  // namespace

bool Window::hasAnimations() const { return animating(*this, false); }

bool Window::hasEndingAnimations() const { return animating(*this, true); }

}  // namespace ui
