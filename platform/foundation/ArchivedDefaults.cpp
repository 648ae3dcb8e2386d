/*
 * Puts keyed archives into the user defaults as plain data and gets them back. Reading fetches the
 * stored object, insists that it is data and hands its bytes to the unarchiver; storing archives
 * first, then sets the data and synchronizes, and undoes the change in memory if either step
 * fails. The other two functions serve callers about to overwrite a key, copying a value of the
 * wrong kind to another key first.
 */
#include "platform/foundation/ArchivedDefaults.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace foundation {

ArchivedDefault readArchivedDefault(std::string_view key) {
    ArchivedDefault result;
    auto object = UserDefaults::standard().objectForKey(key);
    if (!object) return result;
    // Set before the kind is checked, so a caller can tell a missing key from a value that cannot
    // be read.
    result.present = true;
    const auto* data = object->data();
    if (!data) {
        result.error = "not data";
        return result;
    }
    result.value = KeyedUnarchiver::unarchivedValue(
        std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), &result.error);
    return result;
}

bool storeArchivedDefault(std::string_view key, const ArchiveValue& value) {
    std::string error;
    auto bytes = KeyedArchiver::archivedData(value, &error);
    if (!bytes) {
        logLine("Cannot archive " + std::string(key) + ": " + error);
        return false;
    }
    auto& defaults = UserDefaults::standard();
    // Must be fetched before setData replaces it. Without a stored value it stays empty, and a
    // failed write then removes the key.
    auto previous = defaults.hasStoredValueForKey(key) ? defaults.objectForKey(key) : std::nullopt;
    if (defaults.setData(key, PropertyList::Bytes(bytes->begin(), bytes->end())) && defaults.synchronize()) return true;
    // The file still holds the earlier value: so do the defaults, so that a
    // later write of another key does not store this value behind the
    // caller's back.
    if (previous) defaults.setObject(key, *previous);
    else defaults.removeObjectForKey(key);
    return false;
}

std::optional<std::string> keepUnreadableDefaultAside(std::string_view key, std::string_view what,
                                                      std::string_view why) {
    auto& defaults = UserDefaults::standard();
    auto object = defaults.objectForKey(key);
    if (!object) return std::nullopt;
    std::string aside = std::string(key) + ".unreadable";
    for (int n = 2; defaults.hasStoredValueForKey(aside); ++n)
        aside = std::string(key) + ".unreadable-" + std::to_string(n);
    logLine(std::string(what) + " cannot be read (" + std::string(why) + "); keeping it as " + aside);
    // The copy is made before the original goes, so a failed copy leaves the value under its own
    // key.
    if (!defaults.setObject(aside, *object)) return std::nullopt;
    defaults.removeObjectForKey(key);
    return aside;
}

PropertyList::Array plainListForUpdate(std::string_view key, std::string_view what) {
    auto& defaults = UserDefaults::standard();
    if (auto list = defaults.arrayForKey(key)) return *list;
    if (defaults.hasStoredValueForKey(key)) keepUnreadableDefaultAside(key, what, "not a list");
    return {};
}

}  // namespace foundation
