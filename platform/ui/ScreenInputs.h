#pragma once
// Inputs a presenter would set on a screen, given as JSON by tools that open
// screens by name (the walk program's --inputs). A screen that can take them
// registers one reader; a screen without one takes no inputs.

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/foundation/Json.h"
#include "platform/ui/ViewController.h"

namespace ui {

class ScreenInputs {
public:
    // Sets the inputs on a freshly made screen; false with `error` set when
    // the JSON does not fit.
    using Reader = std::function<bool(ViewController&, const foundation::Json&, std::string* error)>;

    static void registerReader(const std::string& storyboard, const std::string& identifier, Reader reader);
    static bool apply(const std::string& storyboard, const std::string& identifier, ViewController& screen,
                      const foundation::Json& inputs, std::string* error);

    struct Registration {
        Registration(const std::string& storyboard, const std::string& identifier, Reader reader) {
            registerReader(storyboard, identifier, std::move(reader));
        }
    };

private:
    static std::map<std::pair<std::string, std::string>, Reader>& registry();
};

}  // namespace ui
