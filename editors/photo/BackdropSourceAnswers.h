#pragma once
// The media picker's answers when the background panel asks for another
// backdrop source picture: a picked photo is read from the library at the
// screen's size in pixels and handed on; the picker is closed after any
// answer. Handed to the picker, which keeps it.

#include <functional>

#include "input/TavorinMediaPickerDelegate.h"

namespace velta {

class BackdropSourceAnswers : public TavorinMediaPickerDelegate {
public:
    using Picked = std::function<void(const graphics::ImagePtr& picture)>;
    using Close = std::function<void()>;
    BackdropSourceAnswers(Picked picked, Close close) : picked_(std::move(picked)), close_(std::move(close)) {}

    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) override;
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;

private:
    Picked picked_;
    Close close_;
};

}  // namespace velta
