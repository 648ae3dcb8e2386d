#pragma once
// Keyed archives kept in the user defaults: reading one back, storing one,
// and keeping data that cannot be read aside instead of losing it.
//
// Unreadable data is moved to the first free key of "<key>.unreadable",
// "<key>.unreadable-2", "<key>.unreadable-3" ... so an earlier kept copy is
// never overwritten. Every list of records in the defaults is read through
// readArchivedList: a stored value that is not a list, or a list with an
// entry that is not such a record, is kept aside whole before the caller
// can write the readable part back over it.
//
//   auto read = foundation::readArchivedList<TextFavourite>("FavouriteText", "The saved text styles");
//   use(read.items);  // the records that could be read

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/PropertyList.h"

namespace foundation {

// What the defaults hold under a key: nothing, a readable archive, or a
// value that is not a keyed archive (present without `value`).
struct ArchivedDefault {
    bool present = false;
    std::optional<ArchiveValue> value;
    std::string error;  // why a present value could not be read
};

ArchivedDefault readArchivedDefault(std::string_view key);

// Archives `value`, stores it under `key` and writes the defaults file.
// False (with a log line) when archiving or writing failed; the defaults
// then go on answering the earlier value.
bool storeArchivedDefault(std::string_view key, const ArchiveValue& value);

// Moves what is stored under `key` to a free aside key, logging `what`
// and `why`. Returns the aside key, or nothing when nothing was stored or
// it could not be kept (then it stays under `key`).
std::optional<std::string> keepUnreadableDefaultAside(std::string_view key, std::string_view what,
                                                      std::string_view why);

// The plain property-list array stored under `key`, for a caller about to
// write a new one: a value of another kind is kept aside first (logged
// with `what`). Empty when nothing is stored.
PropertyList::Array plainListForUpdate(std::string_view key, std::string_view what);

// The records of class T in the list stored under `key`.
template <class T>
struct ArchivedList {
    std::vector<std::shared_ptr<T>> items;  // the entries that are T, in order
    bool whole = true;                       // nothing stored, or a list of T only
    bool isList = true;                      // nothing stored, or a list
    std::string problem;                     // why it is not whole
};

// Reads the list under `key` and leaves the defaults alone.
template <class T>
ArchivedList<T> peekArchivedList(std::string_view key) {
    ArchivedList<T> list;
    auto stored = readArchivedDefault(key);
    if (!stored.present) return list;
    const auto* entries = stored.value ? stored.value->template get<ArchiveValue::Array>() : nullptr;
    if (!entries) {
        list.whole = list.isList = false;
        list.problem = stored.value ? "not a list" : stored.error;
        return list;
    }
    for (const auto& entry : *entries) {
        if (auto item = entry.template object<T>()) list.items.push_back(std::move(item));
        else list.whole = false;
    }
    if (!list.whole) list.problem = "an entry cannot be read";
    return list;
}

// Reads the list under `key`; when it is not whole, what is stored is kept
// aside first (logged with `what`), so a later write of the readable items
// loses nothing.
template <class T>
ArchivedList<T> readArchivedList(std::string_view key, std::string_view what) {
    auto list = peekArchivedList<T>(key);
    if (!list.whole) keepUnreadableDefaultAside(key, what, list.problem);
    return list;
}

}  // namespace foundation
