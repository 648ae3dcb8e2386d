#include "platform/ui/ScreenFactory.h"

#include "platform/foundation/Log.h"

namespace ui {

std::map<std::pair<std::string, std::string>, ScreenFactory::Maker>& ScreenFactory::registry() {
    static std::map<std::pair<std::string, std::string>, Maker> screens;
    return screens;
}

void ScreenFactory::registerScreen(const std::string& storyboard, const std::string& identifier, Maker maker) {
    registry()[{storyboard, identifier}] = std::move(maker);
}

std::shared_ptr<ViewController> ScreenFactory::instantiate(const std::string& storyboard,
                                                           const std::string& identifier) {
    auto it = registry().find({storyboard, identifier});
    if (it == registry().end() || !it->second) {
        foundation::logf("Storyboard (%s) doesn't contain a view controller with identifier '%s'", storyboard.c_str(),
                         identifier.c_str());
        return nullptr;
    }
    auto screen = it->second();
    if (screen) screen->setStoryboardNames(storyboard, identifier);
    return screen;
}

bool ScreenFactory::isRegistered(const std::string& storyboard, const std::string& identifier) {
    return registry().count({storyboard, identifier}) > 0;
}

std::vector<std::pair<std::string, std::string>> ScreenFactory::registeredScreens() {
    std::vector<std::pair<std::string, std::string>> names;
    for (auto& [key, maker] : registry()) names.push_back(key);
    return names;
}

}  // namespace ui
