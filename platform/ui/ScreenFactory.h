#pragma once
// Makes screens by storyboard name and identifier ("Home",
// "HomeSelectionViewController"), the names callers use to create them.
// A screen registers itself in its .cpp:
//
//   VELTA_REGISTER_SCREEN("Home", "HomeSelectionViewController", HomeSelectionViewController)
//
// (the library holding it must be linked whole, so the registration is kept).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class ScreenFactory {
public:
    using Maker = std::function<std::shared_ptr<ViewController>()>;

    static void registerScreen(const std::string& storyboard, const std::string& identifier, Maker maker);
    // A new screen, or nullptr (logged) when nothing is registered under the names.
    static std::shared_ptr<ViewController> instantiate(const std::string& storyboard, const std::string& identifier);
    static bool isRegistered(const std::string& storyboard, const std::string& identifier);
    static std::vector<std::pair<std::string, std::string>> registeredScreens();

    // Runs a registration during static initialisation.
    struct Registrar {
        Registrar(const char* storyboard, const char* identifier, Maker maker) {
            registerScreen(storyboard, identifier, std::move(maker));
        }
    };

private:
    static std::map<std::pair<std::string, std::string>, Maker>& registry();
};

}  // namespace ui

#define VELTA_SCREEN_CONCAT2(a, b) a##b
#define VELTA_SCREEN_CONCAT(a, b) VELTA_SCREEN_CONCAT2(a, b)
#define VELTA_REGISTER_SCREEN(storyboard, identifier, Class)                                             \
    static ::ui::ScreenFactory::Registrar VELTA_SCREEN_CONCAT(veltaScreenRegistrar_, __LINE__)(         \
        storyboard, identifier, [] { return std::static_pointer_cast<::ui::ViewController>(std::make_shared<Class>()); })
