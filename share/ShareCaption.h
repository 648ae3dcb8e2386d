#pragma once
// The share screen's caption and hashtag groups.
//
// The caption view shows the placeholder "Write a Caption..." while empty;
// a caption equal to the placeholder counts as empty everywhere. Every
// share puts the credit line on the pasteboard, followed by one blank and
// the caption when there is one:
//
//   "Edited with @<account> #velta"            (no caption)
//   "Edited with @<account> #velta two words"  (caption "two words")
//
// The account is the product's Instagram account name, the setting
// "instagramAccountName".
//
// Hashtag groups are the user default "HashTagArray": a list of
// dictionaries with "Title" and "Tags" (one text). Entries of another shape
// are left out; a missing or unreadable list gives no groups.

#include <string>
#include <string_view>
#include <vector>

namespace velta {

struct HashTagGroup {
    std::string title;
    std::string tags;
    bool operator==(const HashTagGroup&) const = default;
};

class ShareCaption {
public:
    static constexpr const char* kPlaceholder = "Write a Caption...";
    static constexpr const char* kAccountSetting = "instagramAccountName";
    static constexpr const char* kDefaultAccount = "velta.app";

    static std::string accountName();
    static std::string creditLine();
    static bool isEmptyCaption(std::string_view caption);
    // What a share puts on the pasteboard for that caption.
    static std::string pasteboardText(std::string_view caption);
    // The caption after a tap on a group: the tags replace the placeholder
    // (or an empty caption), else follow the caption after one blank.
    static std::string appendingTags(std::string_view caption, std::string_view tags);

    static std::vector<HashTagGroup> loadGroups();
};

}  // namespace velta
