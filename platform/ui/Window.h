#pragma once
// The root of a view tree on screen: holds the root view controller, takes
// touches from the host (or the test driver), hit tests them, feeds the
// gesture recognisers and the views, and says when it needs redrawing.

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/FrameUpload.h"
#include "platform/ui/View.h"

namespace ui {

class ViewController;

class Window : public View {
public:
    explicit Window(foundation::Rect frame);
    ~Window() override;
    const char* className() const override { return "Window"; }

    // The device's screen size in points (new windows and screens start from it).
    static foundation::Size defaultScreenSize();

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // Shows the window and makes it the key window.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    static Window* keyWindow();

    // The controller at the top: the last presented over the root (or the root).
    std::shared_ptr<ViewController> topViewController() const;

    // ---- Touches: update each touch (moveTo / setPhase), then deliver.
    void sendTouches(const TouchSet& changed);
    const TouchSet& touchesDown() const { return down_; }
    // Ends every touch as cancelled (the window lost its input).
    void cancelAllTouches();

    // ---- Keyboard: typed text goes to the first responder. The on-screen
    // keyboard shows while a first responder takes text: the default centre
    // hears KeyboardWillShow / KeyboardWillHide with the keyboard's end frame
    // (screen points) and the animation's duration.
    const ViewPtr& firstResponder() const { return firstResponder_; }
    bool isKeyboardShown() const { return keyboardShown_; }
    foundation::Rect keyboardFrame() const;
    static constexpr double keyboardHeight = 336;
    static constexpr double keyboardAnimationDuration = 0.25;
    void setFirstResponder(const ViewPtr& view);
    void insertText(const std::string& text) override;
    void deleteBackward() override;

    // ---- Display
    // The window keeps the picture of its last frame and draws again only
    // what changed since: the areas views marked (setNeedsDisplay, moves,
    // fades, added and removed views, shadows included), those of views
    // that animate (where they were and where they are), and around a view
    // that paints what lies beneath it, the whole of that view.
    //
    // Whether the next frame draws anything: something was marked since
    // the last frame, or views animated at it (where they showed is drawn
    // again even when the animation ended and took them away, as a sheet
    // sliding off the screen and removed at its end).
    bool needsDisplay() const { return !damage_.empty() || !animated_.empty(); }
    // Marks the whole window for drawing (the screen lost its pixels).
    void setNeedsDisplay() { addDamage(bounds()); }
    void clearNeedsDisplay() { damage_.clear(); }
    // Marks `rect` (window points) for drawing. The marked areas are kept
    // as a few rectangles: overlapping ones, and the closest ones when there
    // are too many, are joined.
    void addDamage(const foundation::Rect& rect);
    // What is marked for the next frame (window points).
    const std::vector<foundation::Rect>& damage() const { return damage_; }
    static constexpr size_t kMaximumDamageRects = 8;
    // Lays out and draws into a picture at `scale` (what the screen shows):
    // the last frame's picture, drawn again inside what is marked (all of it
    // on the first frame and when the scale changes). The picture is drawn
    // into in place once the caller has let go of it (else a copy is). A
    // frame with nothing marked draws nothing and gives the last picture.
    graphics::ImagePtr render(double scale);
    // Pixels per point on screen: the scale of the last render, else the
    // device's.
    double scale() const;
    // The pixels the last render() drew (whole pixels of its picture, not
    // overlapping); none when it drew nothing.
    const std::vector<PixelRect>& frameDamage() const { return frameDamage_; }
    // Whether any view in the tree is animating (the host keeps drawing).
    bool hasAnimations() const;
    // Whether an animation that ends by itself runs (one repeating for ever,
    // such as a pulse, never lets the screen settle otherwise).
    bool hasEndingAnimations() const;

private:
    void deliverToRecognizers(const TouchSet& touches, TouchPhase phase, const Event& event);
    void deliverToViews(const TouchSet& touches, TouchPhase phase, const Event& event);
    void damageAnimatedViews();
    void damageWhatLiesBeneath();
    std::vector<PixelRect> takeDamage(double scale, bool whole);

    std::shared_ptr<ViewController> root_;
    TouchSet down_;
    ViewPtr firstResponder_;
    bool keyboardShown_ = false;
    bool visible_ = false;
    std::vector<foundation::Rect> damage_;
    std::vector<PixelRect> frameDamage_;
    // The views that animated at the last frame and where they showed.
    std::vector<std::pair<std::weak_ptr<const View>, foundation::Rect>> animated_;
    graphics::ImagePtr lastFrame_;  // drawn into again when nobody else holds it
    double lastScale_ = 0;
};

}  // namespace ui
