#pragma once
// A rectangle on screen in a tree of views: geometry, look, order of
// subviews, layout, coordinate conversion and hit testing. Controls are
// small subclasses that override draw() and the touch handlers.
//
// Geometry follows the platform: `center` (in the superview's coordinates),
// `bounds` (the view's own coordinate space; its origin scrolls the content)
// and `transform` (about the centre) define `frame`, the bounding box in the
// superview. Setting animatable properties inside ui::animate() records an
// animation; the property holds the end value at once and drawing shows the
// value at the run loop's time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/PropertyAnimation.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Transform3D.h"
#include "platform/ui/ViewMask.h"

namespace graphics { class Context; }

namespace ui {

class GestureRecognizer;
class LayoutConstant;
class View;
class ViewController;
class Window;
using ViewPtr = std::shared_ptr<View>;

enum AutoresizingMask : unsigned {
    FlexibleNone = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

class View : public std::enable_shared_from_this<View> {
public:
    explicit View(foundation::Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // ---- Geometry
    foundation::Rect frame() const;
    void setFrame(const foundation::Rect& frame);
    foundation::Rect bounds() const { return bounds_; }
    void setBounds(const foundation::Rect& bounds);
    foundation::Point center() const { return center_; }
    void setCenter(foundation::Point center);
    foundation::AffineTransform transform() const { return transform_; }
    void setTransform(const foundation::AffineTransform& transform);
    // A 3-D transform is kept as set; drawing and hit testing use its 2-D part.
    const std::optional<Transform3D>& transform3D() const { return transform3D_; }
    void setTransform3D(const Transform3D& transform);

    // ---- Look
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    const std::optional<graphics::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<graphics::Color> color);
    // A picture tiled over the bounds (a pattern colour); drawn over the colour.
    const graphics::ImagePtr& backgroundPattern() const { return backgroundPattern_; }
    void setBackgroundPattern(graphics::ImagePtr pattern) { backgroundPattern_ = std::move(pattern); setNeedsDisplay(); }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius < 0 ? 0 : radius; setNeedsDisplay(); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width < 0 ? 0 : width; setNeedsDisplay(); }
    graphics::Color borderColor() const { return borderColor_; }
    void setBorderColor(graphics::Color color) { borderColor_ = color; setNeedsDisplay(); }
    const Shadow& shadow() const { return shadow_; }
    void setShadow(const Shadow& shadow);
    const std::optional<ViewMask>& mask() const { return mask_; }
    void setMask(std::optional<ViewMask> mask) { mask_ = std::move(mask); setNeedsDisplay(); }
    // Whether draw() paints every pixel of the bounds (lets drawing skip work).
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    // ---- Identity and accessibility
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& accessibilityValue() const { return accessibilityValue_; }
    void setAccessibilityValue(std::string value) { accessibilityValue_ = std::move(value); }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    // The title a finger would read (controls with text override it).
    virtual std::string title() const { return {}; }
    // The class name the test driver matches ("View", "Button" ...).
    virtual const char* className() const { return "View"; }

    // ---- Interaction
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    // With a threshold set, a point hits this view itself only where its own
    // drawing (background and draw(), not subviews) has more alpha than the
    // threshold; its subviews are tested as usual.
    const std::optional<double>& hitAlphaThreshold() const { return hitAlphaThreshold_; }
    void setHitAlphaThreshold(std::optional<double> threshold) { hitAlphaThreshold_ = threshold; }

    // ---- Tree
    View* superview() const { return superview_; }
    const std::vector<ViewPtr>& subviews() const { return subviews_; }
    Window* window() const;
    void addSubview(const ViewPtr& view);
    void insertSubview(const ViewPtr& view, size_t index);
    void insertSubviewBelow(const ViewPtr& view, const View* sibling);
    void insertSubviewAbove(const ViewPtr& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(size_t first, size_t second);
    void removeFromSuperview();
    bool isDescendantOf(const View* view) const;
    // This view or the first descendant (depth first) with the tag.
    ViewPtr viewWithTag(int tag);

    // The controller whose root view this is (kept by the controller).
    ViewController* viewController() const { return controller_; }
    void setViewController(ViewController* controller) { controller_ = controller; }

    // ---- Layout
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    // A frame computed from the superview's bounds size (typically reading
    // LayoutConstant values); applied when the superview lays out.
    using FrameRule = std::function<foundation::Rect(foundation::Size superviewSize)>;
    void setFrameRule(FrameRule rule);
    bool hasFrameRule() const { return static_cast<bool>(frameRule_); }
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view (frame rules of subviews, then layoutSubviews()) if
    // it needs it, then its subviews likewise.
    void layoutIfNeeded();
    virtual foundation::Size sizeThatFits(foundation::Size size) const;
    void sizeToFit();

    // ---- Drawing
    // Paints the view's own content in bounds coordinates (background, border
    // and subviews are drawn around it). `rect` is the area being drawn. What
    // it paints is kept and shown again until setNeedsDisplay() is called:
    // subclasses call it whenever something draw() reads changes.
    virtual void draw(graphics::Context& context, const foundation::Rect& rect);
    // Call when what draw() paints changes. Marks this view and its
    // ancestors as changed (drawing caches, such as shadows, are keyed on it)
    // and its area on screen (subviews it does not clip and the shadows it
    // casts included) for drawing again.
    void setNeedsDisplay();
    // The same for a part of what draw() paints (bounds coordinates): only
    // that part of the screen (and the shadows cast over it) is drawn again.
    void setNeedsDisplayInRect(const foundation::Rect& rect);
    uint64_t contentVersion() const { return contentVersion_; }
    // A cache the renderer keeps with the view (its drawn shadow).
    std::shared_ptr<void>& renderCache() const { return renderCache_; }
    // Views without a draw() override tell the renderer to skip the call.
    virtual bool drawsContent() const { return false; }
    // A view whose draw() paints what lies beneath it (blurred, blended)
    // says so: what it painted is then kept only while nothing in its tree
    // changes or moves, since its own setNeedsDisplay() cannot know.
    virtual bool drawsWhatLiesBeneath() const { return false; }

    // ---- Coordinates
    foundation::Point convertPointTo(foundation::Point point, const View* view) const;
    foundation::Point convertPointFrom(foundation::Point point, const View* view) const;
    foundation::Rect convertRectTo(const foundation::Rect& rect, const View* view) const;
    foundation::Rect convertRectFrom(const foundation::Rect& rect, const View* view) const;
    // Maps this view's bounds coordinates to its superview's (presentation
    // values when `presentation`, as drawn).
    foundation::AffineTransform transformToSuperview(bool presentation = false) const;

    // ---- Hit testing (point in this view's bounds coordinates)
    virtual ViewPtr hitTest(foundation::Point point, const Event* event = nullptr);
    virtual bool pointInside(foundation::Point point, const Event* event = nullptr) const;

    // ---- Touches (delivered by the window). By default a view passes them
    // on: to its controller when it is a controller's root view, else to
    // its superview.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // ---- Keyboard input
    virtual bool canBecomeFirstResponder() const { return false; }
    // Whether the on-screen keyboard shows while this is the first responder.
    virtual bool takesTextInput() const { return canBecomeFirstResponder(); }
    // Makes this view the window's first responder (false when it cannot be).
    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;
    // Text typed while this view is the first responder.
    virtual void insertText(const std::string&) {}
    virtual void deleteBackward() {}
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

    // ---- Gesture recognisers
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // ---- Animation
    const std::vector<PropertyAnimation>& animations() const { return animations_; }
    bool isAnimating() const { return !animations_.empty(); }
    // Stops every running animation (the properties keep their end values).
    void removeAllAnimations();
    // What is drawn now: the value at the run loop's time.
    foundation::Point presentationCenter() const;
    foundation::Rect presentationBounds() const;
    foundation::AffineTransform presentationTransform() const;
    double presentationAlpha() const;
    std::optional<graphics::Color> presentationBackgroundColor() const;
    foundation::Rect presentationFrame() const;

    // Called by the animation machinery.
    void addAnimation(PropertyAnimation animation);
    void removeFinishedAnimations(double now);

protected:
    // Hooks.
    virtual void layoutSubviews() {}
    virtual void didAddSubview(View*) {}
    virtual void willRemoveSubview(View*) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}

private:
    friend class Window;
    void detachFromSuperview();
    void attach(const ViewPtr& view, size_t index);
    void resizeSubviews(foundation::Size oldSize);
    void autoresize(foundation::Size oldSuperSize, foundation::Size newSuperSize);
    void notifyWindowChange(Window* oldWindow);
    // Records a change for animation when a transaction is open.
    void willChange(AnimatedProperty property, const AnimatedValue& oldValue, const AnimatedValue& newValue);
    AnimatedValue presentationValue(AnimatedProperty property, const AnimatedValue& model) const;
    bool contentHitAt(foundation::Point point) const;
    // Counts a change of this view's content up to the root; returns the root.
    View* markContentChanged();
    // Marks where the view (or `part` of it) shows on screen for drawing;
    // nothing while it is hidden unless `evenHidden`.
    void damageOnScreen(const foundation::Rect* part = nullptr, bool evenHidden = false) const;
    // Moving, turning, fading or hiding changes what the superview shows,
    // not this view's own content: the area it showed in before `change`
    // and the one it shows in after are drawn again.
    template <class Change> void changePlacement(Change&& change);

    foundation::Point center_;
    foundation::Rect bounds_;
    foundation::AffineTransform transform_;
    std::optional<Transform3D> transform3D_;
    double alpha_ = 1;
    bool hidden_ = false;
    std::optional<graphics::Color> backgroundColor_;
    graphics::ImagePtr backgroundPattern_;
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    graphics::Color borderColor_ = graphics::Color::black();
    Shadow shadow_;
    std::optional<ViewMask> mask_;
    bool opaque_ = false;
    int tag_ = 0;
    std::string accessibilityValue_, accessibilityLabel_;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    std::optional<double> hitAlphaThreshold_;
    unsigned autoresizingMask_ = FlexibleNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    FrameRule frameRule_;

    uint64_t contentVersion_ = 0;
    mutable std::shared_ptr<void> renderCache_;
    View* superview_ = nullptr;
    ViewController* controller_ = nullptr;
    std::vector<ViewPtr> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::vector<PropertyAnimation> animations_;
};

}  // namespace ui
