/*
 * Holds the process-wide container folder and answers where the bundle's resources are.
 * configure() creates the folders and then swaps in the new container; current() hands out a
 * reference to it, configuring the default on first use. One mutex guards both the current
 * container and the retired ones.
 */
#include "platform/foundation/Container.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/foundation/Log.h"

namespace foundation {
namespace fs = std::filesystem;

namespace {
std::mutex gMutex;
std::unique_ptr<Container> gCurrent;
// Containers replaced by configure() stay alive: callers may still hold the
// reference current() gave them (tests configure a new one each time).
std::vector<std::unique_ptr<Container>> gRetired;

// Unset and empty variables look the same to callers, so an empty one falls through to the next
// choice.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

fs::path Container::defaultRoot() {
    if (auto v = env("VELTA_CONTAINER"); !v.empty()) return v;
    if (auto v = env("XDG_DATA_HOME"); !v.empty()) return fs::path(v) / "velta";
    if (auto v = env("HOME"); !v.empty()) return fs::path(v) / ".local" / "share" / "velta";
    return fs::temp_directory_path() / "velta";
}

bool Container::configure(const fs::path& root) {
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    if (ec) absolute = root;
    Container c(absolute);
    // The folders are made before the swap, so a failure returns with the earlier container still
    // in use.
    for (const auto& dir : {c.documents(), c.preferences(), c.caches(), c.tmp()}) {
        fs::create_directories(dir, ec);
        if (ec) {
            logLine("Cannot create container folder " + dir.string() + ": " + ec.message());
            return false;
        }
    }
    std::lock_guard lock(gMutex);
    if (gCurrent) gRetired.push_back(std::move(gCurrent));
    // The constructor is private, which std::make_unique could not reach.
    gCurrent.reset(new Container(std::move(c)));
    return true;
}

const Container& Container::current() {
    {
        std::lock_guard lock(gMutex);
        if (gCurrent) return *gCurrent;
    }
    // The lock above is released by now because configure() takes the same non-recursive mutex. If
    // it fails, the default container is still installed below, so there is something to return.
    configure(defaultRoot());
    std::lock_guard lock(gMutex);
    if (!gCurrent) gCurrent.reset(new Container(defaultRoot()));
    return *gCurrent;
}

fs::path Bundle::resources() {
    if (auto v = env("VELTA_RESOURCES"); !v.empty()) return v;
    std::error_code ec;
    if (fs::is_directory(VELTA_BUILD_RESOURCES_DIR, ec)) return VELTA_BUILD_RESOURCES_DIR;
    return VELTA_RESOURCES_DIR;
}

std::string Bundle::shortVersion() { return VELTA_BUNDLE_VERSION; }
std::string Bundle::identifier() { return "com.velta.app"; }
std::string Bundle::displayName() { return "Velta"; }

}  // namespace foundation
