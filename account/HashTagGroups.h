#pragma once
// The hashtag groups: a plain property list under the user default
// "HashTagArray", an array of dictionaries { "Title": text, "Tags": text }
// running from the most recently saved group to the oldest. A group has no
// identity beyond its title and tags together.
//
// Rules of the group editor, kept here as plain functions:
// - hashtag count: "#" and blanks trimmed from both ends, the rest split
//   at each single blank; an empty text counts 0;
// - a stored title has "#" and blanks trimmed from both ends;
// - stored tags have blanks trimmed from both ends and a trailing lone "#"
//   (an unfinished word) dropped;
// - editing the tags text (editTags): a return ends editing; a typed blank
//   appends " #" instead; the placeholder or an empty text starts with "#"
//   before what is typed; any other change is taken as it is, so text
//   already entered is never replaced.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/PropertyList.h"
#include "share/ShareCaption.h"

namespace velta {

class HashTagGroups {
public:
    static constexpr const char* kDefaultsKey = "HashTagArray";
    static constexpr const char* kTagsPlaceholder = "Enter Hashtags..";

    // The stored list as it is (absent or not a list: empty).
    static foundation::PropertyList::Array storedList();
    // The stored list for a change: a stored value that is not a list is
    // first kept aside ("HashTagArray.unreadable"), never written over.
    static foundation::PropertyList::Array listForUpdate();
    // Inserts `group` at the front, after removing every entry equal to
    // `replacing` when given; stores and writes the defaults.
    static bool saveGroup(const std::optional<HashTagGroup>& replacing, const HashTagGroup& group);
    // Removes every entry equal to `group`; stores and writes the defaults.
    static bool deleteGroup(const HashTagGroup& group);

    static size_t hashtagCount(std::string_view text);
    static std::string cleanedTitle(std::string_view title);
    static std::string cleanedTags(std::string_view tags);
    // What a group's copy button puts on the pasteboard.
    static std::string copyText(std::string_view tags);

    struct TagEdit {
        bool accept = true;                // let the text view apply the change
        std::optional<std::string> text;   // else: the new text, set by the editor
        bool endEditing = false;
    };
    static TagEdit editTags(std::string_view text, std::string_view replacement);
};

}  // namespace velta
