/*
 * Keeps stored values and registered defaults in two in-memory dictionaries and rewrites the whole
 * plist file after each stored change. Reads go through lookup(), which tries the stored values
 * first, and copy the result out under the lock. Writes are checked, applied in memory and then
 * passed to save(), whose failure sets unsaved_ so that a later call can retry. load(), save() and
 * lookup() expect mutex_ to be held already; it is not recursive, so they must not call the public
 * methods.
 */
#include "platform/foundation/UserDefaults.h"

#include <ctime>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Utf8.h"

namespace foundation {
namespace fs = std::filesystem;

namespace {

// The process-wide instance behind standard(). This mutex guards only which instance is current;
// each UserDefaults has its own for its values.
struct Standard {
    std::mutex mutex;
    std::shared_ptr<UserDefaults> current;
    // Replaced instances stay alive: callers may still hold references.
    std::vector<std::shared_ptr<UserDefaults>> retired;
};

Standard& standardState() {
    static Standard s;
    return s;
}

// The first dictionary key inside `value` that is not UTF-8, if any: the
// file stores keys as Unicode text, where such keys could collide.
const std::string* keyNotUtf8(const PropertyList& value) {
    // Searches depth first through dictionaries and arrays. The pointer returned points into
    // `value`, so use it before that value is moved or destroyed.
    if (const auto* dict = value.dictionary()) {
        for (const auto& [k, v] : *dict) {
            if (!isValidUtf8(k)) return &k;
            if (const auto* inner = keyNotUtf8(v)) return inner;
        }
    }
    if (const auto* array = value.array()) {
        for (const auto& v : *array)
            if (const auto* inner = keyNotUtf8(v)) return inner;
    }
    return nullptr;
}

// A key for a log line, its invalid bytes shown as U+FFFD.
std::string printableKey(std::string_view key) {
    std::string out;
    for (char32_t c : utf8ToCodePointsReplacingInvalid(key)) appendUtf8(out, c);
    return out;
}

fs::path standardFile() {
    return Container::current().preferences() / (Bundle::identifier() + ".plist");
}

std::string timestamp() {
    // Taken in UTC, with a resolution of one second, which is why asideName() must cope with a
    // name already in use.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A free name "<file>.corrupt-<time>[-n]" beside the file.
fs::path asideName(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + timestamp();
    fs::path candidate = base;
    std::error_code ec;
    // Tries the plain name, then "-2", "-3" and so on, since a rename would replace an earlier
    // file kept aside. symlink_status makes a dangling link count as taken too.
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    auto& s = standardState();
    fs::path file = standardFile();
    std::lock_guard lock(s.mutex);
    // Comparing paths is how a change of container is noticed: another path means another
    // instance, loaded from that file.
    if (!s.current || s.current->file() != file) {
        if (s.current) s.retired.push_back(std::move(s.current));
        s.current = std::make_shared<UserDefaults>(file);
    }
    return *s.current;
}

void UserDefaults::resetStandard() {
    auto& s = standardState();
    std::lock_guard lock(s.mutex);
    // Moving from the shared_ptr leaves it null, which makes the next standard() build a new
    // instance.
    if (s.current) s.retired.push_back(std::move(s.current));
}

UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)) {
    std::lock_guard lock(mutex_);
    load();
}

void UserDefaults::load() {
    std::error_code ec;
    // No file is the normal first run: the values stay empty and saving is allowed. A dangling
    // symlink does count as existing, fails to read and is moved aside.
    if (!fs::exists(fs::symlink_status(file_, ec))) return;
    std::string why;
    auto stored = PropertyList::readFile(file_, &why);
    if (stored && stored->dictionary()) {
        values_ = std::move(*stored->dictionary());
        return;
    }
    // The file parsed, so readFile() gave no reason; the log lines below need one.
    if (stored) why = "it does not hold a dictionary";
    fs::path aside = asideName(file_);
    fs::rename(file_, aside, ec);
    if (ec) {
        // Stays set for the life of this instance. Changes still apply in memory, but each save()
        // then returns false.
        blocked_ = true;
        logLine("User defaults " + file_.string() + " cannot be read (" + why + ") nor moved aside (" + ec.message() +
                "); leaving it untouched and not saving defaults");
        return;
    }
    logLine("User defaults " + file_.string() + " cannot be read (" + why + "); kept aside as " + aside.string());
}

bool UserDefaults::save() {
    if (blocked_) {
        // Records that memory is ahead of the file, so synchronize() reports false as well.
        unsaved_ = true;
        return false;
    }
    std::string why;
    auto bytes = PropertyList(values_).toBinary(&why);
    std::error_code ec;
    // The error is not checked here: if the folder is still missing, the write below fails and
    // reports it.
    fs::create_directories(file_.parent_path(), ec);
    if (!bytes || !writeFileAtomically(file_, *bytes, &why)) {
        logLine("Cannot save user defaults: " + why);
        unsaved_ = true;
        return false;
    }
    unsaved_ = false;
    return true;
}

// The pointer is valid only while mutex_ is held, since a write may replace or erase the entry;
// that is why the getters return copies.
const PropertyList* UserDefaults::lookup(std::string_view key) const {
    if (auto it = values_.find(key); it != values_.end()) return &it->second;
    if (auto it = registered_.find(key); it != registered_.end()) return &it->second;
    return nullptr;
}

std::optional<PropertyList> UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList* v = lookup(key);
    return v ? std::optional<PropertyList>(*v) : std::nullopt;
}

bool UserDefaults::hasStoredValueForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

bool UserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList* v = lookup(key);
    return v && v->boolValue();
}

int64_t UserDefaults::integerForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList* v = lookup(key);
    return v ? v->integerValue() : 0;
}

// Takes no lock of its own, as doubleForKey() does so and locking twice would deadlock.
float UserDefaults::floatForKey(std::string_view key) const { return static_cast<float>(doubleForKey(key)); }

double UserDefaults::doubleForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList* v = lookup(key);
    return v ? v->realValue() : 0;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList* v = lookup(key);
    return v && v->string() ? std::optional<std::string>(*v->string()) : std::nullopt;
}

std::optional<PropertyList::Bytes> UserDefaults::dataForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList* v = lookup(key);
    return v && v->data() ? std::optional<PropertyList::Bytes>(*v->data()) : std::nullopt;
}

std::optional<PropertyList::Array> UserDefaults::arrayForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList* v = lookup(key);
    return v && v->array() ? std::optional<PropertyList::Array>(*v->array()) : std::nullopt;
}

std::optional<PropertyList::Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList* v = lookup(key);
    return v && v->dictionary() ? std::optional<PropertyList::Dictionary>(*v->dictionary()) : std::nullopt;
}

std::optional<Date> UserDefaults::dateForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList* v = lookup(key);
    return v ? v->date() : std::nullopt;
}

PropertyList::Dictionary UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    // Starts from the registered values and lets stored ones replace them: registered {a:1, b:2}
    // with stored {b:3} gives {a:1, b:3}.
    PropertyList::Dictionary all = registered_;
    for (const auto& [k, v] : values_) all.insert_or_assign(k, v);
    return all;
}

bool UserDefaults::setObject(std::string_view key, PropertyList value) {
    // Must come before the lock below, because removeObjectForKey() takes mutex_ itself.
    if (value.isNull()) return removeObjectForKey(key);
    if (!isValidUtf8(key)) {
        logLine("User defaults: refusing the key \"" + printableKey(key) + "\": it is not UTF-8 text");
        return false;
    }
    if (const auto* bad = keyNotUtf8(value)) {
        logLine("User defaults: cannot store a value for \"" + std::string(key) + "\": its key \"" + printableKey(*bad) +
                "\" is not UTF-8 text");
        return false;
    }
    std::string why;
    // A trial conversion before anything changes. save() converts the whole dictionary at once, so
    // one value that cannot be converted would make every later save fail too. The array wrapper
    // tests the value as a nested element, which is how it will be stored.
    if (!PropertyList(PropertyList::Array{value}).toBinary(&why)) {
        logLine("User defaults: cannot store a value for \"" + std::string(key) + "\": " + why);
        return false;
    }
    std::lock_guard lock(mutex_);
    // The new value stays in memory even when save() fails, so false can mean either refused or
    // not yet written.
    values_.insert_or_assign(std::string(key), std::move(value));
    return save();
}

bool UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // An absent key normally needs no write. After a failed save, though, the file may still hold
    // a key already erased from memory, so removing it again retries the write rather than
    // reporting success.
    if (it == values_.end()) return !unsaved_ || save();
    values_.erase(it);
    return save();
}

void UserDefaults::registerDefaults(const PropertyList::Dictionary& values) {
    std::lock_guard lock(mutex_);
    // Adds to earlier registrations, the latest value winning for a repeated key. Nothing is
    // saved, since save() writes only values_.
    for (const auto& [k, v] : values) registered_.insert_or_assign(k, v);
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // Writes only when an earlier save failed; the retry covers all changes since, as save()
    // writes the full dictionary.
    return !unsaved_ || save();
}

}  // namespace foundation
