/*
 * Builds the share screen's texts from a caption, the account setting and the user defaults. The
 * functions keep no state of their own, and the setting is read on each call, so a changed account
 * shows in the next credit line. Both pasteboardText and appendingTags ask isEmptyCaption first,
 * which keeps the placeholder out of their results.
 */
#include "share/ShareCaption.h"

#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

std::string ShareCaption::accountName() {
    auto name = foundation::Settings::text(kAccountSetting);
    return name && !name->empty() ? *name : std::string(kDefaultAccount);
}

std::string ShareCaption::creditLine() { return "Edited with @" + accountName() + " #velta"; }

bool ShareCaption::isEmptyCaption(std::string_view caption) { return caption.empty() || caption == kPlaceholder; }

std::string ShareCaption::pasteboardText(std::string_view caption) {
    auto text = creditLine();
    if (!isEmptyCaption(caption)) text.append(" ").append(caption);
    return text;
}

std::string ShareCaption::appendingTags(std::string_view caption, std::string_view tags) {
    // The caption "sunset" with the tags "#sea #sky" gives "sunset #sea #sky"; empty tags add no
    // trailing blank.
    if (isEmptyCaption(caption)) return std::string(tags);
    std::string text(caption);
    if (!tags.empty()) text.append(" ").append(tags);
    return text;
}

std::vector<HashTagGroup> ShareCaption::loadGroups() {
    std::vector<HashTagGroup> groups;
    auto list = foundation::UserDefaults::standard().arrayForKey("HashTagArray");
    if (!list) return groups;
    for (const auto& entry : *list) {
        const auto* group = entry.dictionary();
        if (!group) continue;
        auto title = group->find("Title"), tags = group->find("Tags");
        // The end checks must stay ahead of the dereferences in this condition.
        if (title == group->end() || tags == group->end() || !title->second.string() || !tags->second.string())
            continue;
        groups.push_back({*title->second.string(), *tags->second.string()});
    }
    return groups;
}

}  // namespace velta
