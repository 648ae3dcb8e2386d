/*
 * Keeps one process-wide table from stored class names to factories, with a mutex held around each
 * lookup or change.
 */
#include "platform/foundation/ArchiveClassRegistry.h"

#include <map>
#include <mutex>

namespace foundation {
namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, ArchiveClassRegistry::Factory, std::less<>> factories;
};

Registry& registry() {
    // Created on first use, so registration also works during static initialisation.
    static Registry r;
    return r;
}

}  // namespace

void ArchiveClassRegistry::registerClass(const std::string& name, Factory factory) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.factories[name] = std::move(factory);
}

bool ArchiveClassRegistry::isRegistered(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.factories.find(name) != r.factories.end();
}

ArchiveClassRegistry::Factory ArchiveClassRegistry::factory(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(name);
    return it == r.factories.end() ? Factory() : it->second;
}

std::shared_ptr<Archivable> ArchiveClassRegistry::create(std::string_view name) {
    // factory() returns a copy and releases the lock, so a factory may itself use the registry
    // without deadlock.
    Factory made = factory(name);
    return made ? made() : nullptr;
}

}  // namespace foundation
