#pragma once
// Makes screens by storyboard name and identifier ("Home",
// "HomeSelectionViewController"), the names callers use to create them.
// A screen registers itself in its .cpp:
//
//   VELTA_REGISTER_SCREEN("Home", "HomeSelectionViewController", HomeSelectionViewController)
//
// (the library holding it must be linked whole, so the registration is kept).
//
// A storyboard may also name an initial controller, made without an
// identifier (often a navigation controller holding the storyboard's first
// screen):
//
//   VELTA_REGISTER_INITIAL_SCREEN("TavorinMediaPicker", [] { return ...; })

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

    // Registering nullptr takes the names out again.
    static void registerScreen(const std::string& storyboard, const std::string& identifier, Maker maker);
    // What makes the screen now (nullptr when nothing is registered), so a
    // test standing in for a screen can put the real one back.
    static Maker makerFor(const std::string& storyboard, const std::string& identifier);
    // A new screen, or nullptr (logged) when nothing is registered under the names.
    static std::shared_ptr<ViewController> instantiate(const std::string& storyboard, const std::string& identifier);
    static bool isRegistered(const std::string& storyboard, const std::string& identifier);
    static std::vector<std::pair<std::string, std::string>> registeredScreens();

    // The storyboard's initial controller: registering again replaces it;
    // instantiating one that is not registered gives nullptr (logged).
    static void registerInitialScreen(const std::string& storyboard, Maker maker);
    static std::shared_ptr<ViewController> instantiateInitial(const std::string& storyboard);
    static bool hasInitialScreen(const std::string& storyboard);

    // Run a registration during static initialisation.
    struct Registrar {
        Registrar(const char* storyboard, const char* identifier, Maker maker) {
            registerScreen(storyboard, identifier, std::move(maker));
        }
    };
    struct InitialRegistrar {
        InitialRegistrar(const char* storyboard, Maker maker) { registerInitialScreen(storyboard, std::move(maker)); }
    };

private:
    static std::map<std::pair<std::string, std::string>, Maker>& registry();
    static std::map<std::string, Maker>& initialRegistry();
};

}  // namespace ui

// __COUNTER__ rather than __LINE__: several sources can share one compiler run (unity build).
#define VELTA_SCREEN_CONCAT2(a, b) a##b
#define VELTA_SCREEN_CONCAT(a, b) VELTA_SCREEN_CONCAT2(a, b)
#define VELTA_REGISTER_SCREEN(storyboard, identifier, Class)                                             \
    static ::ui::ScreenFactory::Registrar VELTA_SCREEN_CONCAT(veltaScreenRegistrar_, __COUNTER__)(         \
        storyboard, identifier, [] { return std::static_pointer_cast<::ui::ViewController>(std::make_shared<Class>()); })
#define VELTA_REGISTER_INITIAL_SCREEN(storyboard, maker)                                                 \
    static ::ui::ScreenFactory::InitialRegistrar VELTA_SCREEN_CONCAT(veltaInitialScreenRegistrar_, __COUNTER__)( \
        storyboard, maker)
