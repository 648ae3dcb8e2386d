/*
 * Keeps at most one accessory bar in place, for the input that began editing last. Owner and bar
 * are held weakly in the shared instance, so a view that goes away needs no clean-up here.
 */
#include "platform/ui/Keyboard.h"

#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::inputBegan(View& input) {
    if (auto old = accessory_.lock()) old->removeFromSuperview();
    accessory_.reset();
    owner_ = input.weak_from_this();
    Window* window = input.window();
    auto* text = dynamic_cast<TextInput*>(&input);
    ViewPtr bar = text ? text->inputAccessoryView() : nullptr;
    if (!window || !bar) return;
    // The window's keyboard frame is where the keyboard ends up once shown.
    Rect screen = window->bounds();
    double height = bar->bounds().height();
    bar->setFrame({0, screen.maxY() - Window::keyboardHeight - height, screen.width(), height});
    bar->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    window->addSubview(bar);
    accessory_ = bar;
}

void Keyboard::inputEnded(View& input) {
    // When editing moves from A to B and B's inputBegan runs first, A's late call stops here and
    // leaves B's bar in place.
    if (owner_.lock().get() != &input) return;
    owner_.reset();
    if (auto bar = accessory_.lock()) bar->removeFromSuperview();
    accessory_.reset();
}

bool Keyboard::endEditing(View& root) {
    Window* window = root.window();
    if (!window || !window->firstResponder()) return false;
    if (!window->firstResponder()->isDescendantOf(&root)) return false;
    window->setFirstResponder(nullptr);
    return true;
}

}  // namespace ui
