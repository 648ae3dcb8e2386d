/*
 * Merges the bundle's and the container's settings on first use and hands out copies of the
 * result. value() and text() both go through all(), which keeps the merged object until reload()
 * drops it. A test object, while set, is returned ahead of it. One mutex guards both globals.
 */
#include "platform/foundation/Settings.h"

#include <mutex>
#include <optional>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"

namespace foundation {
namespace {

std::mutex gSettingsMutex;
std::optional<Json> gLoaded;
Json gTesting;  // null unless a test set it

Json readObject(const std::filesystem::path& path) {
    auto text = readFile(path);
    if (!text) return Json::object();
    std::string error;
    auto value = parseJson(*text, &error);
    if (!value || !value->is_object()) {
        logLine("Ignoring settings file " + path.string() + ": " + (value ? "not an object" : error));
        return Json::object();
    }
    return *value;
}

Json load() {
    Json merged = readObject(Bundle::resources() / "Settings.json");
    // The container's file is the patch, so it wins: {"a":{"x":1,"y":2}} patched with
    // {"a":{"y":null}} leaves {"a":{"x":1}}.
    merged.merge_patch(readObject(Container::current().root() / "Settings.json"));
    return merged;
}

}  // namespace

Json Settings::all() {
    std::lock_guard lock(gSettingsMutex);
    if (!gTesting.is_null()) return gTesting;
    // Loading under the lock makes concurrent first callers share one read of the files.
    if (!gLoaded) gLoaded = load();
    return *gLoaded;
}

Json Settings::value(std::string_view key) {
    Json settings = all();
    auto it = settings.find(key);
    return it == settings.end() ? Json() : *it;
}

std::optional<std::string> Settings::text(std::string_view key) {
    Json setting = value(key);
    if (!setting.is_string()) return std::nullopt;
    return setting.get<std::string>();
}

void Settings::reload() {
    std::lock_guard lock(gSettingsMutex);
    gLoaded.reset();
}

void Settings::setForTesting(Json settings) {
    std::lock_guard lock(gSettingsMutex);
    gTesting = std::move(settings);
}

}  // namespace foundation
