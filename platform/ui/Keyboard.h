#pragma once
// The parts of the on-screen keyboard that belong to text inputs: the
// input accessory bar that rides on top of the keyboard while its input
// edits, and ending editing in a part of the view tree. The keyboard itself
// (its frame and the show / hide notifications) is the window's.

#include <memory>

#include "platform/ui/View.h"

namespace ui {

// A view that takes typed text and may bring a bar to sit on the keyboard.
class TextInput {
public:
    virtual ~TextInput() = default;
    // A bar shown on top of the keyboard while this input edits (may be null).
    virtual ViewPtr inputAccessoryView() const { return nullptr; }
};

class Keyboard {
public:
    static Keyboard& shared();

    // Text inputs call these as they become and stop being the first responder.
    void inputBegan(View& input);
    void inputEnded(View& input);
    // The bar on the keyboard now (null when none).
    ViewPtr accessoryBar() const { return accessory_.lock(); }

    // Ends editing in `root`'s subtree: the first responder there resigns.
    // True when something resigned.
    static bool endEditing(View& root);

private:
    std::weak_ptr<View> owner_;
    std::weak_ptr<View> accessory_;
};

}  // namespace ui
