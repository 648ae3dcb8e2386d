// The user-defaults file: whatever it holds, the defaults load (or set the
// file aside), take a change, and after a restart hold every key they had
// plus the change.

#include <fstream>

#include "platform/foundation/UserDefaults.h"
#include "tests/fuzz/FuzzSupport.h"

using foundation::UserDefaults;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    const fs::path& folder = fuzzsupport::scratchFolder();
    // Emptied for each input, so that nothing an earlier input saved or set aside can affect this
    // one.
    fuzzsupport::emptyFolder(folder);
    const fs::path file = folder / "com.velta.app.plist";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    size_t keys = 0;
    bool hadChangeKey = false;
    {
        UserDefaults defaults(file);
        auto all = defaults.dictionaryRepresentation();
        keys = all.size();
        hadChangeKey = all.count("fuzz.change") > 0;
        // Each key is read as every type, whatever it really holds. The results are dropped; the
        // point is that a mismatched type must not crash.
        for (const auto& [key, value] : all) {
            (void)defaults.stringForKey(key);
            (void)defaults.integerForKey(key);
            (void)defaults.doubleForKey(key);
            (void)defaults.boolForKey(key);
            (void)defaults.dateForKey(key);
        }
        if (!defaults.setString("fuzz.change", "value")) fuzzsupport::violated("a change could not be saved");
    }
    // The first object is gone by now, so this one has only the file to read. Three keys must have
    // become four, or stayed three when the input already held "fuzz.change".
    UserDefaults restarted(file);
    if (restarted.stringForKey("fuzz.change") != "value") fuzzsupport::violated("the change was lost");
    if (restarted.dictionaryRepresentation().size() != keys + (hadChangeKey ? 0 : 1)) {
        fuzzsupport::violated("keys were lost or added by saving");
    }
    return 0;
}
