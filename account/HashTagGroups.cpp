/*
 * Keeps the user's hashtag groups as a list of title and tags in the user defaults, and holds the
 * text rules for editing them. A change reads the whole list, alters it and writes it back through
 * store, so nothing is cached between calls. Groups have no identifier: isGroup finds one by its
 * exact contents. The text helpers touch no stored data, and saveGroup stores what it is given, so
 * cleaning comes before saving.
 */
#include "account/HashTagGroups.h"

#include "platform/foundation/ArchivedDefaults.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Returns a view into the caller's text, valid only as long as that text lives; if every character
// is dropped the view is empty.
std::string_view trimmed(std::string_view text, bool (*drop)(char)) {
    while (!text.empty() && drop(text.front())) text.remove_prefix(1);
    while (!text.empty() && drop(text.back())) text.remove_suffix(1);
    return text;
}

// "#" and blanks together, so that neither hides the other at an end.
std::string_view trimmedHashesAndBlanks(std::string_view text) {
    return trimmed(text, [](char c) { return c == '#' || isBlank(c); });
}

std::string_view trimmedBlanks(std::string_view text) { return trimmed(text, isBlank); }

bool isGroup(const foundation::PropertyList& entry, const HashTagGroup& group) {
    const auto* dict = entry.dictionary();
    // An entry with a further key, or with a value that is not text, matches no group, so saving
    // and deleting leave it in the list.
    if (!dict || dict->size() != 2) return false;
    auto title = dict->find("Title"), tags = dict->find("Tags");
    return title != dict->end() && tags != dict->end() && title->second.string() && tags->second.string() &&
           *title->second.string() == group.title && *tags->second.string() == group.tags;
}

bool store(const foundation::PropertyList::Array& list) {
    auto& defaults = foundation::UserDefaults::standard();
    // Both steps must succeed; synchronize is not tried when the list itself was refused.
    if (defaults.setObject(HashTagGroups::kDefaultsKey, list) && defaults.synchronize()) return true;
    foundation::logLine("Hashtag groups: the list could not be stored");
    return false;
}

}  // namespace

foundation::PropertyList::Array HashTagGroups::storedList() {
    return foundation::UserDefaults::standard().arrayForKey(kDefaultsKey).value_or(foundation::PropertyList::Array{});
}

foundation::PropertyList::Array HashTagGroups::listForUpdate() {
    return foundation::plainListForUpdate(kDefaultsKey, "The hashtag groups");
}

bool HashTagGroups::saveGroup(const std::optional<HashTagGroup>& replacing, const HashTagGroup& group) {
    auto list = listForUpdate();
    // Removes every entry equal to the old group, and the new one then goes to the front, so an
    // edited group moves to the top. Without `replacing` nothing is removed, and saving the same
    // group twice gives two entries.
    if (replacing) std::erase_if(list, [&](const auto& entry) { return isGroup(entry, *replacing); });
    list.insert(list.begin(),
                foundation::PropertyList(foundation::PropertyList::Dictionary{{"Title", group.title}, {"Tags", group.tags}}));
    return store(list);
}

bool HashTagGroups::deleteGroup(const HashTagGroup& group) {
    auto list = listForUpdate();
    // Equal duplicates go together, since nothing tells them apart. When none matches, the list is
    // stored as it was and the result is still that of the store.
    std::erase_if(list, [&](const auto& entry) { return isGroup(entry, group); });
    return store(list);
}

size_t HashTagGroups::hashtagCount(std::string_view text) {
    // Trimming first keeps an unfinished last word out of the count: "#cat #dog #" becomes "cat
    // #dog", whose one space makes 2. Text of only hashes and blanks gives 0.
    auto rest = trimmedHashesAndBlanks(text);
    if (rest.empty()) return 0;
    size_t pieces = 1;
    for (char c : rest)
        if (c == ' ') ++pieces;
    return pieces;
}

// Only the ends are cleaned: "# My #1 pets #" becomes "My #1 pets".
std::string HashTagGroups::cleanedTitle(std::string_view title) { return std::string(trimmedHashesAndBlanks(title)); }

std::string HashTagGroups::cleanedTags(std::string_view tags) {
    // The loop takes off one lone "#" at a time: "#cat # #" becomes "#cat #" and then "#cat". In
    // "#cat#" the last hash follows a letter and stays, while "#" alone ends as empty text.
    auto rest = trimmedBlanks(tags);
    // A trailing "#" on its own is a word that was started and left empty.
    while (!rest.empty() && rest.back() == '#' && (rest.size() == 1 || isBlank(rest[rest.size() - 2])))
        rest = trimmedBlanks(rest.substr(0, rest.size() - 1));
    return std::string(rest);
}

std::string HashTagGroups::copyText(std::string_view tags) {
    return ShareCaption::creditLine() + " " + std::string(tags);
}

HashTagGroups::TagEdit HashTagGroups::editTags(std::string_view text, std::string_view replacement) {
    TagEdit edit;
    // A line break ends the editing instead of entering the text.
    if (replacement == "\n") {
        edit.accept = false;
        edit.endEditing = true;
        return edit;
    }
    // The placeholder arrives as ordinary text, so it is compared by value and treated like an
    // empty field.
    const bool fresh = text.empty() || text == kTagsPlaceholder;
    // A space starts the next hashtag: "#cat" becomes "#cat #", and a fresh field gets just "#".
    // Only a lone space counts; longer input containing spaces goes on to the cases below.
    if (replacement == " ") {
        edit.accept = false;
        edit.text = fresh ? std::string("#") : std::string(text) + " #";
        return edit;
    }
    if (fresh) {
        // The first word starts with "#"; a deletion leaves just that.
        edit.accept = false;
        // Typing "c" gives "#c", and "#c" stays as it is, so the hash is not doubled.
        edit.text = replacement.empty() || replacement.front() == '#' ? std::string(replacement.empty() ? "#" : replacement)
                                                                        : "#" + std::string(replacement);
        return edit;
    }
    return edit;
}

}  // namespace velta
