/*
 * Reads pages from a property list keyed by version and decides from stored launch data whether
 * they are due. The lookups answer with empty values instead of errors, so a caller has one case
 * of "nothing to show". Only a file that exists but does not give a dictionary is logged.
 */
#include "app/WhatsNewPages.h"

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace {

std::string textAt(const foundation::PropertyList::Dictionary& page, const char* key) {
    auto it = page.find(key);
    // An absent key and a value that is not a string both read as empty text.
    if (it == page.end() || !it->second.string()) return {};
    return *it->second.string();
}

}  // namespace

WhatsNewPage WhatsNewPage::fromDictionary(const foundation::PropertyList& value) {
    WhatsNewPage page;
    const auto* dictionary = value.dictionary();
    if (!dictionary) return page;
    page.title = textAt(*dictionary, "Title");
    page.subTitle = textAt(*dictionary, "Sub Title");
    page.image = textAt(*dictionary, "Image");
    auto gif = dictionary->find("isGIF");
    page.isGIF = gif != dictionary->end() && gif->second.boolValue();
    return page;
}

foundation::PropertyList::Array WhatsNewPages::entryForVersion(const std::filesystem::path& file,
                                                               const std::string& version) {
    std::error_code ec;
    // With the error code, exists does not throw; a check that fails counts as no file.
    if (!std::filesystem::exists(file, ec)) return {};
    std::string error;
    auto root = foundation::PropertyList::readFile(file, &error);
    const auto* versions = root ? root->dictionary() : nullptr;
    if (!versions) {
        foundation::logLine("what's new: " + file.string() + " cannot be read" + (error.empty() ? "" : ": " + error));
        return {};
    }
    auto entry = versions->find(version);
    if (entry == versions->end() || !entry->second.array()) return {};
    // Returns a copy, since the parsed root ends with this call.
    return *entry->second.array();
}

foundation::PropertyList::Array WhatsNewPages::entryForCurrentVersion() {
    return entryForVersion(foundation::Bundle::resources() / kResourceName, foundation::Bundle::shortVersion());
}

bool WhatsNewPages::isFirstLaunchAfterUpdate() {
    auto& defaults = foundation::UserDefaults::standard();
    auto installed = defaults.arrayForKey("VersionInstalled").value_or(foundation::PropertyList::Array{});
    // Two recorded versions and a use count of 1 give true; a single recorded version gives false,
    // whatever the count.
    return installed.size() > 1 && defaults.integerForKey("VersionUsed") == 1;
}

}  // namespace velta
