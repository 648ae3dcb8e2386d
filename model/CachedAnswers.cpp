/*
 * Limits what is cached from back-end answers. The two store functions share storeSized, which
 * checks the size, writes through the given setter and then synchronises; keepsAll only judges and
 * logs, leaving the cutting of the list to its caller.
 */
#include "model/CachedAnswers.h"

#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace velta::cachedAnswers {

namespace {

bool fits(std::string_view what, size_t size) {
    // The limit itself still fits: 2 << 20 is 2,097,152 bytes, and one more is refused.
    if (size <= kMaxBytes) return true;
    foundation::logLine("The " + std::string(what) + " (" + std::to_string(size) + " bytes) is larger than " +
                        std::to_string(kMaxBytes) + " bytes and was not cached");
    return false;
}

// Stores through `set` when the answer fits the cache, then writes the defaults out.
template <class Set>
bool storeSized(std::string_view what, size_t size, Set set) {
    // Returning before the defaults are touched is what leaves the earlier cache in place.
    if (!fits(what, size)) return false;
    auto& defaults = foundation::UserDefaults::standard();
    bool ok = set(defaults);
    // Runs even if the setter failed; the result tells only whether the setter succeeded.
    defaults.synchronize();
    return ok;
}

}  // namespace

bool keepsAll(std::string_view what, size_t count) {
    if (count <= kMaxEntries) return true;
    foundation::logLine("The " + std::string(what) + " holds " + std::to_string(count) + " entries; only the first " +
                        std::to_string(kMaxEntries) + " are kept");
    return false;
}

bool storeData(std::string_view what, std::string_view key, std::string_view bytes) {
    return storeSized(what, bytes.size(), [&](foundation::UserDefaults& defaults) {
        return defaults.setData(key, foundation::PropertyList::Bytes(bytes.begin(), bytes.end()));
    });
}

bool storeText(std::string_view what, std::string_view key, std::string_view text) {
    return storeSized(what, text.size(), [&](foundation::UserDefaults& defaults) { return defaults.setString(key, text); });
}

}  // namespace velta::cachedAnswers
