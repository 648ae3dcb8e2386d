/*
 * Finds the reader registered under a storyboard and identifier and lets it put JSON inputs on a
 * screen, passing its verdict back to the caller.
 */
#include "platform/ui/ScreenInputs.h"

namespace ui {

std::map<std::pair<std::string, std::string>, ScreenInputs::Reader>& ScreenInputs::registry() {
    static std::map<std::pair<std::string, std::string>, Reader> readers;
    return readers;
}

void ScreenInputs::registerReader(const std::string& storyboard, const std::string& identifier, Reader reader) {
    registry()[{storyboard, identifier}] = std::move(reader);
}

bool ScreenInputs::apply(const std::string& storyboard, const std::string& identifier, ViewController& screen,
                         const foundation::Json& inputs, std::string* error) {
    auto it = registry().find({storyboard, identifier});
    if (it == registry().end()) {
        if (error) *error = storyboard + "/" + identifier + " takes no inputs";
        return false;
    }
    // The error pointer goes on as the caller gave it, so a reader must expect nullptr.
    return it->second(screen, inputs, error);
}

}  // namespace ui
