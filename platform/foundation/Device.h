#pragma once
// Facts about the device the app runs on: screen, safe area, idiom, system
// and language. They come from the "device" object of the settings (keys
// below), with phone defaults, and tests may set them outright.
//
// Settings keys: "screenWidth", "screenHeight" (points), "scale",
// "safeAreaInsets" {"top", "left", "bottom", "right"}, "idiom" ("phone" or
// "tablet"), "model", "systemVersion", "machine", "preferredLanguages"
// (array of language tags), "regionCode".
//
// Without "preferredLanguages" in the settings, the languages come from the
// system locale: LANGUAGE (a colon-separated list), else LC_ALL, else
// LC_MESSAGES, else LANG, as gettext reads them; "C" and "POSIX" name no
// language. With none of them the list is ["en"].

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Json.h"

namespace foundation {

enum class DeviceIdiom { Phone = 0, Tablet = 1 };

struct DeviceFacts {
    Size screenSize{390, 844};
    double scale = 3;
    EdgeInsets safeAreaInsets{47, 0, 34, 0};
    DeviceIdiom idiom = DeviceIdiom::Phone;
    std::string model = "Phone";          // the model name shown to people
    std::string systemVersion = "17.0";   // compared numerically by the app
    std::string machine;                  // hardware id; fromSettings fills in the kernel's machine name
    std::vector<std::string> preferredLanguages{"en"};
    std::string regionCode = "US";

    Rect screenBounds() const { return {0, 0, screenSize.width, screenSize.height}; }
    bool operator==(const DeviceFacts&) const = default;

    // `base` with the values `section` gives; values of the wrong type are
    // logged and left as they were.
    static DeviceFacts fromSettings(const Json& section, DeviceFacts base);
    static DeviceFacts fromSettings(const Json& section);
};

// The languages a locale environment names, as language tags ("hi_IN.UTF-8"
// -> "hi-IN"), first preference first; `lookup` reads one variable
// (nullptr when unset). Empty when the environment names none.
std::vector<std::string> localeLanguages(const std::function<const char*(const char*)>& lookup);
// The same for this process's environment.
std::vector<std::string> localeLanguages();

class Device {
public:
    // The facts in force: set by a test, else read from the settings once.
    static DeviceFacts current();
    // Tests: uses `facts` from now on.
    static void set(DeviceFacts facts);
    // Forgets set or read facts; the next current() reads the settings again.
    static void reset();

    // Compares dotted version numbers component by component as numbers
    // ("10.10" > "10.9"; missing components count as 0): -1, 0 or 1.
    static int compareVersions(const std::string& a, const std::string& b);
    static bool systemVersionAtLeast(const std::string& version) {
        return compareVersions(current().systemVersion, version) >= 0;
    }
};

}  // namespace foundation
