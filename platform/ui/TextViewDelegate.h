#pragma once
// What a text view asks and tells its delegate; every method is optional.

#include <string>

#include "platform/graphics/AttributedString.h"

namespace ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual void textViewDidEndEditing(TextView&) {}
    // Asked before each edit: `range` (bytes) is to be replaced by `text`
    // (empty for a deletion). False vetoes it.
    virtual bool shouldChangeTextInRange(TextView&, graphics::TextRange, const std::string&) { return true; }
    // After each edit made by typing.
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidChangeSelection(TextView&) {}
    // Asked when a link is tapped: true lets the system open `url`.
    virtual bool shouldInteractWithURL(TextView&, const std::string& /*url*/, graphics::TextRange) { return true; }
};

}  // namespace ui
