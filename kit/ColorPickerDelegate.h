#pragma once
// What the colour sheet tells whoever opened it: the colour the user
// confirmed, with the sheet, whose usedFor says what the colour is for.
// Sent on the main thread just before the sheet closes.

#include "platform/graphics/Color.h"

namespace velta {

class ColorPickerViewController;

class ColorPickerDelegate {
public:
    virtual ~ColorPickerDelegate() = default;
    virtual void colorPicked(const graphics::Color&, ColorPickerViewController&) {}
};

}  // namespace velta
