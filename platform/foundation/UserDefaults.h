#pragma once
// The app's user defaults: a dictionary of property-list values kept in one
// binary plist file, Library/Preferences/<bundle identifier>.plist in the
// container.
//
// Every change is written at once, atomically (temporary file, fsync,
// rename), so a crash leaves either the old file or the new one. When a
// write fails the change stays in memory and synchronize() tries again.
// A file that exists but cannot be read is moved aside as
// "<name>.corrupt-<time>" with a log line, never overwritten; the defaults
// then start empty. Registered defaults answer reads of absent keys but are
// never written. Every call is safe from any thread.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/PropertyList.h"

namespace foundation {

class UserDefaults {
public:
    // The defaults of the current container. When Container::current()
    // changes (each test has its own), the next call loads that container's
    // file into a fresh instance.
    static UserDefaults& standard();
    // Forgets the standard instance: the next standard() reads the file
    // again, as a restarted app would.
    static void resetStandard();

    explicit UserDefaults(std::filesystem::path file);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // ---- Reading. A stored value wins over a registered one.
    // Nothing when the key is absent; an empty string or 0 is present.
    std::optional<PropertyList> objectForKey(std::string_view key) const;
    bool hasObjectForKey(std::string_view key) const { return objectForKey(key).has_value(); }
    // Only what is stored, ignoring registered defaults.
    bool hasStoredValueForKey(std::string_view key) const;

    // Numbers and number-like strings convert; anything else reads 0 / NO.
    bool boolForKey(std::string_view key) const;
    int64_t integerForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    // Nothing when absent or of another type.
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<PropertyList::Bytes> dataForKey(std::string_view key) const;
    std::optional<PropertyList::Array> arrayForKey(std::string_view key) const;
    std::optional<PropertyList::Dictionary> dictionaryForKey(std::string_view key) const;
    std::optional<Date> dateForKey(std::string_view key) const;

    // Stored and registered values together.
    PropertyList::Dictionary dictionaryRepresentation() const;

    // ---- Writing. Each returns whether the file now holds the change; a
    // value that cannot be stored (it holds a null) and a key that is not
    // UTF-8 (at the top or inside the value) are refused with a log line
    // and change nothing. Setting a null removes the key.
    bool setObject(std::string_view key, PropertyList value);
    bool setBool(std::string_view key, bool value) { return setObject(key, value); }
    bool setInteger(std::string_view key, int64_t value) { return setObject(key, value); }
    bool setFloat(std::string_view key, float value) { return setObject(key, value); }
    bool setDouble(std::string_view key, double value) { return setObject(key, value); }
    bool setString(std::string_view key, std::string_view value) { return setObject(key, value); }
    bool setData(std::string_view key, PropertyList::Bytes value) { return setObject(key, std::move(value)); }
    bool setDate(std::string_view key, Date value) { return setObject(key, value); }
    bool removeObjectForKey(std::string_view key);

    // Values that answer reads while their key is absent; not written.
    void registerDefaults(const PropertyList::Dictionary& values);

    // Writes what a failed write left unsaved. True when the file is current.
    bool synchronize();

private:
    void load();
    bool save();
    const PropertyList* lookup(std::string_view key) const;

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    PropertyList::Dictionary values_;
    PropertyList::Dictionary registered_;
    bool unsaved_ = false;
    // The unreadable file could not be moved aside: never write over it.
    bool blocked_ = false;
};

}  // namespace foundation
