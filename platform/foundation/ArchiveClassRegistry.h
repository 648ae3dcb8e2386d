#pragma once
// Which record class the unarchiver creates for a stored class name.
//
//   ArchiveClassRegistry::registerClass("Draft", [] { return std::make_shared<Draft>(); });
//   ArchiveClassRegistry::registerClass<Draft>("Draft");
//
// Safe from any thread. Registering a name again replaces its factory.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Archivable.h"

namespace foundation {

class ArchiveClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Archivable>()>;

    static void registerClass(const std::string& name, Factory factory);
    template <class T>
    static void registerClass(const std::string& name) {
        registerClass(name, [] { return std::make_shared<T>(); });
    }
    static bool isRegistered(std::string_view name);
    // A new, empty instance, or nullptr when the name is unknown.
    static std::shared_ptr<Archivable> create(std::string_view name);
    // The factory registered for the name (empty when unknown), for a
    // reader that makes many instances of one class.
    static Factory factory(std::string_view name);
};

}  // namespace foundation
