#pragma once
// The root of a view tree on screen: holds the root view controller, takes
// touches from the host (or the test driver), hit tests them, feeds the
// gesture recognisers and the views, and says when it needs redrawing.

#include <memory>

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
    bool needsDisplay() const { return needsDisplay_; }
    void setNeedsDisplay() { needsDisplay_ = true; }
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // Lays out and draws into a picture at `scale` (what the screen shows):
    // the last frame's picture again once the caller has let go of it.
    graphics::ImagePtr render(double scale);
    // Pixels per point on screen: the scale of the last render, else the
    // device's.
    double scale() const;
    // Whether any view in the tree is animating (the host keeps drawing).
    bool hasAnimations() const;
    // Whether an animation that ends by itself runs (one repeating for ever,
    // such as a pulse, never lets the screen settle otherwise).
    bool hasEndingAnimations() const;

private:
    void deliverToRecognizers(const TouchSet& touches, TouchPhase phase, const Event& event);
    void deliverToViews(const TouchSet& touches, TouchPhase phase, const Event& event);

    std::shared_ptr<ViewController> root_;
    TouchSet down_;
    ViewPtr firstResponder_;
    bool keyboardShown_ = false;
    bool needsDisplay_ = true;
    bool visible_ = false;
    graphics::ImagePtr lastFrame_;  // drawn into again when nobody else holds it
    double renderScale_ = 0;
};

}  // namespace ui
