/*
 * Builds one set of device facts in layers: the defaults of DeviceFacts, then the languages of the
 * process environment, then whatever the "device" settings object gives. The first
 * Device::current() does this work and keeps the result in gFacts; later calls return copies until
 * set() replaces it or reset() empties it. The two read helpers change their target only when a
 * key is present with the right type, so a lower layer shows through wherever settings are absent
 * or unusable.
 */
#include "platform/foundation/Device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/Settings.h"

namespace foundation {
namespace {

// Guards gFacts. An empty gFacts means the facts have not been read yet, or were forgotten.
std::mutex gDeviceMutex;
std::optional<DeviceFacts> gFacts;

std::string kernelMachine() {
    struct utsname u {};
    return uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
}

void wrongType(const std::string& key) { logLine("Ignoring device setting \"" + key + "\": wrong type"); }

void readNumber(const Json& s, const char* key, double& out) {
    auto it = s.find(key);
    if (it == s.end()) return;
    if (it->is_number()) out = it->get<double>();
    else wrongType(key);
}

void readString(const Json& s, const char* key, std::string& out) {
    auto it = s.find(key);
    if (it == s.end()) return;
    if (it->is_string()) out = it->get<std::string>();
    else wrongType(key);
}

// "hi_IN.UTF-8@euro" -> "hi-IN"; "" for the C locale or anything unusable.
std::string languageTag(std::string_view locale) {
    // With neither mark present, find_first_of gives npos and substr keeps the whole name.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return "";
    std::string tag;
    for (char c : locale) {
        if (c == '_') c = '-';
        // One unusable character rejects the whole name: "zh_Hant_TW" becomes "zh-Hant-TW", but
        // "en US" yields "".
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return "";
        tag += c;
    }
    return tag;
}

}  // namespace

std::vector<std::string> localeLanguages(const std::function<const char*(const char*)>& lookup) {
    // Turns nullptr into an empty view, so an unset variable and an empty one are treated alike.
    auto read = [&](const char* name) -> std::string_view {
        const char* value = lookup(name);
        return value ? std::string_view(value) : std::string_view();
    };
    std::vector<std::string> languages;
    auto add = [&](std::string_view locale) {
        std::string tag = languageTag(locale);
        // The first mention keeps its place. LANGUAGE "hi:en:hi" with LANG "en_US.UTF-8" gives hi,
        // en, en-US.
        if (!tag.empty() && std::find(languages.begin(), languages.end(), tag) == languages.end())
            languages.push_back(tag);
    };
    // The locale in force for messages: the first of these that is set.
    std::string_view messages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = read(name);
        if (!messages.empty()) break;
    }
    // LANGUAGE lists preferences, but only counts when messages are not in
    // the C locale.
    if (!languageTag(messages).empty()) {
        std::string_view list = read("LANGUAGE");
        while (!list.empty()) {
            size_t colon = list.find(':');
            add(list.substr(0, colon));
            // For "hi:en" the first pass adds "hi" and leaves "en"; the second finds no colon,
            // adds "en" and empties the list, which ends the loop.
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    // Comes last because the LANGUAGE entries rank higher. For the C locale the tag is empty and
    // nothing is added.
    add(messages);
    return languages;
}

std::vector<std::string> localeLanguages() {
    return localeLanguages([](const char* name) { return std::getenv(name); });
}

DeviceFacts DeviceFacts::fromSettings(const Json& s, DeviceFacts f) {
    // Done before the check for an object, so the machine name is filled in even when there are no
    // device settings.
    if (f.machine.empty()) f.machine = kernelMachine();
    if (!s.is_object()) return f;
    readNumber(s, "screenWidth", f.screenSize.width);
    readNumber(s, "screenHeight", f.screenSize.height);
    readNumber(s, "scale", f.scale);
    if (auto it = s.find("safeAreaInsets"); it != s.end()) {
        if (it->is_object()) {
            readNumber(*it, "top", f.safeAreaInsets.top);
            readNumber(*it, "left", f.safeAreaInsets.left);
            readNumber(*it, "bottom", f.safeAreaInsets.bottom);
            readNumber(*it, "right", f.safeAreaInsets.right);
        } else {
            wrongType("safeAreaInsets");
        }
    }
    std::string idiom;
    readString(s, "idiom", idiom);
    // An unknown word is logged and an empty one passed over; both keep the idiom of the base.
    if (idiom == "tablet") f.idiom = DeviceIdiom::Tablet;
    else if (idiom == "phone") f.idiom = DeviceIdiom::Phone;
    else if (!idiom.empty()) wrongType("idiom");
    readString(s, "model", f.model);
    readString(s, "systemVersion", f.systemVersion);
    readString(s, "machine", f.machine);
    readString(s, "regionCode", f.regionCode);
    if (auto it = s.find("preferredLanguages"); it != s.end()) {
        std::vector<std::string> languages;
        bool ok = it->is_array();
        for (const auto& v : ok ? *it : Json::array()) {
            if (!v.is_string()) ok = false;
            else languages.push_back(v.get<std::string>());
        }
        // All or nothing: in ["hi", 5] the number discards "hi" too, and the earlier list stays.
        if (ok) f.preferredLanguages = std::move(languages);
        else wrongType("preferredLanguages");
    }
    return f;
}

DeviceFacts DeviceFacts::fromSettings(const Json& section) { return fromSettings(section, DeviceFacts{}); }

DeviceFacts Device::current() {
    // Held while the settings are read. The mutex is not recursive, so nothing called from there
    // may use current(), set() or reset().
    std::lock_guard lock(gDeviceMutex);
    if (!gFacts) {
        DeviceFacts base;
        if (auto languages = localeLanguages(); !languages.empty()) base.preferredLanguages = std::move(languages);
        gFacts = DeviceFacts::fromSettings(Settings::value("device"), std::move(base));
    }
    return *gFacts;
}

void Device::set(DeviceFacts facts) {
    std::lock_guard lock(gDeviceMutex);
    gFacts = std::move(facts);
}

void Device::reset() {
    std::lock_guard lock(gDeviceMutex);
    gFacts.reset();
}

int Device::compareVersions(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // integerValue receives the whole rest of the string, so the comparison relies on it
        // stopping at the next dot. A string that has run out gives 0: "17" against "17.0" is 17 =
        // 17, then 0 = 0, hence equal.
        int64_t x = i < a.size() ? integerValue(std::string_view(a).substr(i)) : 0;
        int64_t y = j < b.size() ? integerValue(std::string_view(b).substr(j)) : 0;
        if (x != y) return x < y ? -1 : 1;
        i = a.find('.', i);
        i = i == std::string::npos ? a.size() : i + 1;
        j = b.find('.', j);
        j = j == std::string::npos ? b.size() : j + 1;
    }
    return 0;
}

}  // namespace foundation
