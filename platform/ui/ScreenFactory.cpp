/*
 * Keeps two tables of maker functions, one keyed by storyboard and identifier, the other by
 * storyboard alone for initial controllers. Registration stores a maker; instantiation looks it up
 * and returns what it makes, or logs and returns nullptr when there is none. Look-ups by
 * identifier first add the sample screens, once per process; registration and the
 * initial-controller calls don't.
 */
#include "platform/ui/ScreenFactory.h"

#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/ui/PlatformSamples.h"

namespace ui {

std::map<std::pair<std::string, std::string>, ScreenFactory::Maker>& ScreenFactory::registry() {
    // Built on first use, so registrars in other sources can run during static initialisation in
    // whatever order.
    static std::map<std::pair<std::string, std::string>, Maker> screens;
    return screens;
}

namespace {

// The ui layer's own sample screens join before the first look-up.
void ensureSamples() {
    static std::once_flag samples;
    std::call_once(samples, [] { PlatformSamples::registerScreens(); });
}

}  // namespace

void ScreenFactory::registerScreen(const std::string& storyboard, const std::string& identifier, Maker maker) {
    // A later registration under the same names replaces the earlier maker.
    registry()[{storyboard, identifier}] = std::move(maker);
}

ScreenFactory::Maker ScreenFactory::registeredMaker(const std::string& storyboard, const std::string& identifier) {
    ensureSamples();
    auto it = registry().find({storyboard, identifier});
    return it == registry().end() ? Maker{} : it->second;
}

std::shared_ptr<ViewController> ScreenFactory::instantiate(const std::string& storyboard,
                                                           const std::string& identifier) {
    ensureSamples();
    auto it = registry().find({storyboard, identifier});
    // An empty maker counts as not registered; calling it would throw std::bad_function_call.
    if (it == registry().end() || !it->second) {
        foundation::logf("Storyboard (%s) doesn't contain a view controller with identifier '%s'", storyboard.c_str(),
                         identifier.c_str());
        return nullptr;
    }
    auto screen = it->second();
    // A maker may return nullptr, which is passed on without names.
    if (screen) screen->setStoryboardNames(storyboard, identifier);
    return screen;
}

bool ScreenFactory::isRegistered(const std::string& storyboard, const std::string& identifier) {
    ensureSamples();
    return registry().count({storyboard, identifier}) > 0;
}

std::vector<std::pair<std::string, std::string>> ScreenFactory::registeredScreens() {
    ensureSamples();
    std::vector<std::pair<std::string, std::string>> names;
    // The map's order makes the list sorted by storyboard, then by identifier.
    for (auto& [key, maker] : registry()) names.push_back(key);
    return names;
}

std::map<std::string, ScreenFactory::Maker>& ScreenFactory::initialRegistry() {
    static std::map<std::string, Maker> screens;
    return screens;
}

void ScreenFactory::registerInitialScreen(const std::string& storyboard, Maker maker) {
    initialRegistry()[storyboard] = std::move(maker);
}

std::shared_ptr<ViewController> ScreenFactory::instantiateInitial(const std::string& storyboard) {
    auto it = initialRegistry().find(storyboard);
    if (it == initialRegistry().end() || !it->second) {
        foundation::logf("Storyboard (%s) has no initial view controller", storyboard.c_str());
        return nullptr;
    }
    return it->second();
}

bool ScreenFactory::hasInitialScreen(const std::string& storyboard) {
    auto it = initialRegistry().find(storyboard);
    // An entry with an empty maker counts as none, as in instantiateInitial().
    return it != initialRegistry().end() && it->second;
}

}  // namespace ui
