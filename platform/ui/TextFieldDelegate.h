#pragma once
// What a text field asks and tells its delegate; every method is optional.

#include <string>

#include "platform/graphics/AttributedString.h"

namespace ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual void textFieldDidEndEditing(TextField&) {}
    // Asked before each edit: `range` (bytes of the current text) is to be
    // replaced by `replacement` (empty for a deletion). False vetoes it.
    virtual bool shouldChangeCharactersInRange(TextField&, graphics::TextRange, const std::string&) { return true; }
    // The clear button was tapped; false keeps the text.
    virtual bool textFieldShouldClear(TextField&) { return true; }
    // The return key was pressed; true lets the field send EditingDidEndOnExit.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

}  // namespace ui
