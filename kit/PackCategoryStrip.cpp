/*
 * Builds the ordered category list of a pack panel and answers questions about it by name and
 * position, then turns packs and draft paths into file paths, numbers and addresses. All of it is
 * static; a panel owns its list and passes it in. Catalogue entries are shared rather than copied,
 * so a change of a pack's progress is seen through the list at once, but the order follows only
 * when build() runs again and replace() takes over the result.
 */
#include "kit/PackCategoryStrip.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "model/StoragePaths.h"
#include "platform/foundation/PercentEncoding.h"

namespace velta {

namespace fs = std::filesystem;

// Each call makes a new object, so entries made here match across rebuilds by name, not by
// pointer.
std::shared_ptr<StickerClass> PackCategoryStrip::named(const std::string& name, uint64_t itemType) {
    auto entry = std::make_shared<StickerClass>();
    entry->strName = name;
    entry->itemType = itemType;
    entry->progress = 1;
    return entry;
}

// Fixed {None}, built-in {A, B} and a catalogue of C (1), D (0), E (1), B (0) give None, B, A, E,
// C, D, STORE. The catalogue's B is dropped because the name is built in.
PackCategoryStrip::List PackCategoryStrip::build(const std::vector<std::string>& fixed,
                                           const std::vector<std::string>& builtIn, const List& catalogue,
                                           uint64_t itemType) {
    List list;
    for (const auto& name : fixed) list.push_back(named(name, itemType));
    for (auto it = builtIn.rbegin(); it != builtIn.rend(); ++it) list.push_back(named(*it, itemType));
    auto isBuiltIn = [&](const StickerClass& pack) {
        return std::find(builtIn.begin(), builtIn.end(), pack.strName.value_or("")) != builtIn.end();
    };
    // The exact test against 1 keeps a pack that is still downloading out of the installed group:
    // PackInstaller holds its progress at 0.99 or less until the install is done. Null entries are
    // skipped here and below.
    for (auto it = catalogue.rbegin(); it != catalogue.rend(); ++it)
        if (*it && (*it)->progress == 1 && !isBuiltIn(**it)) list.push_back(*it);
    for (const auto& pack : catalogue)
        if (pack && pack->progress != 1 && !isBuiltIn(*pack)) list.push_back(pack);
    list.push_back(named(kStore, itemType));
    return list;
}

// A null entry and one without a name also give "".
std::string PackCategoryStrip::nameAt(const List& list, size_t position) {
    if (position >= list.size() || !list[position]) return "";
    return list[position]->strName.value_or("");
}

std::optional<size_t> PackCategoryStrip::position(const List& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->strName.value_or("") == name) return i;
    return std::nullopt;
}

PackCategoryStrip::Places PackCategoryStrip::replace(List& list, List fresh, size_t shown, size_t chosen, size_t start) {
    // Both positions refer to the old list, so the names must be read before it is overwritten. If
    // D moves from position 5 to 4 on being installed, a shown 5 comes back as 4.
    std::string shownName = nameAt(list, shown), chosenName = nameAt(list, chosen);
    list = std::move(fresh);
    return {position(list, shownName).value_or(start), position(list, chosenName)};
}

std::optional<PackCategoryStrip::DraftItem> PackCategoryStrip::parseDraftPath(std::string_view path) {
    // "/<pack>/<folder>/<n>.<ext>" without its extension, split at "/".
    std::string stem(path);
    size_t dot = stem.rfind('.'), lastSlash = stem.rfind('/');
    // Only a dot after the last slash starts an extension; one in a folder name stays.
    if (dot != std::string::npos && (lastSlash == std::string::npos || dot > lastSlash)) stem.erase(dot);
    std::vector<std::string> parts;
    size_t start = 0;
    // The "<=" lets a path that ends in "/" yield an empty last part, which is refused below.
    // "/Retro/images/12.png" splits into "", "Retro", "images", "12": the leading slash puts the
    // pack at index 1.
    while (start <= stem.size()) {
        size_t slash = stem.find('/', start);
        if (slash == std::string::npos) slash = stem.size();
        parts.push_back(stem.substr(start, slash - start));
        start = slash + 1;
    }
    if (parts.size() < 3 || parts[1].empty()) return std::nullopt;
    const std::string& last = parts.back();
    DraftItem item{parts[1], 0};
    auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), item.number);
    // The number must fill the whole last part, so "12a", "-3" and a value too large for 64 bits
    // name nothing.
    if (last.empty() || ec != std::errc() || end != last.data() + last.size()) return std::nullopt;
    return item;
}

std::optional<fs::path> PackCategoryStrip::packFile(std::string_view kindFolder, std::string_view pack,
                                                 std::string_view relative) {
    // The pack name belongs to the relative part, so it goes through the same check as the rest of
    // the path.
    return StoragePaths::relativePathInside(StoragePaths::documents() / std::string(kindFolder),
                                            std::string(pack) + "/" + std::string(relative));
}

std::optional<fs::path> PackCategoryStrip::draftFile(std::string_view kindFolder, std::string_view draftPath) {
    return StoragePaths::relativePathInside(StoragePaths::documents() / std::string(kindFolder), draftPath);
}

std::string PackCategoryStrip::remoteThumbnailAddress(const StickerClass& pack) {
    std::string address = pack.strThumbImageUrl.value_or("");
    // "Small" is five letters long, so the search goes on right behind the text just written.
    // "Full/a Full.png" becomes "Small/a Small.png" before it is encoded.
    for (size_t at = address.find("Full"); at != std::string::npos; at = address.find("Full", at + 5))
        address.replace(at, 4, "Small");
    return address.empty() ? address : foundation::percentEncodeQuery(address);
}

size_t PackCategoryStrip::countEntries(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    size_t count = 0;
    // Goes one level deep: a subfolder counts as one entry. An error on the way ends the loop with
    // the count so far instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        auto file = it->path().filename().string();
        if (file != ".DS_Store" && file != "__MACOSX") ++count;
    }
    return count;
}

}  // namespace velta
