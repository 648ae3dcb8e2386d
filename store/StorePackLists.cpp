/*
 * Keeps each pack list in two places, the AppDelegate slot that appList picks by itemType and the
 * user defaults. A fetch first puts the cached list in the slot, then sends the request; its
 * answer is parsed, marked against the installed names and only then written to slot and cache.
 * PackKind supplies the endpoint, the keys and the installed names for a kind. The slots hold
 * shared pack objects, so a progress mark set here shows wherever the same pack is held.
 */
#include "store/StorePackLists.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "kit/PackKind.h"
#include "kit/RecordListArchive.h"
#include "model/BackEndRequest.h"
#include "model/CachedAnswers.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace {

// Not owned: a client given to setSession has to outlive its use here. Null selects the shared
// client, and the choice is made anew for each fetch.
net::HttpClient* packSession = nullptr;

net::HttpClient& currentSession() { return packSession ? *packSession : net::HttpClient::shared(); }

// A JSON string as it is; a number as its text (ids may come as numbers).
std::optional<std::string> packText(const foundation::Json& object, const char* key) {
    // A flag sent as 1 or "1" ends up as the same text "1", which the isGIF test relies on. Null,
    // true, false, lists and objects count as absent.
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return std::nullopt;
}

// Returns null for an entry that is no object or has no usable name, and packsFromAnswer skips it.
// The name is checked before anything is built, because it becomes part of three addresses.
std::shared_ptr<StickerClass> packFromJson(const foundation::Json& item, const std::string& base, uint64_t itemType) {
    if (!item.is_object()) return nullptr;
    auto name = packText(item, "categoryName");
    if (!name || !PackKind::isValidPackName(*name)) {
        foundation::logLine("Pack list: a pack whose name is not one path component was left out");
        return nullptr;
    }
    auto pack = std::make_shared<StickerClass>();
    pack->strId = packText(item, "id");
    pack->strName = name;
    pack->strDisplayName = packText(item, "displayName");
    pack->strDescription = packText(item, "description");
    pack->strCount = packText(item, "count");
    if (auto date = packText(item, "date")) pack->dateAdded = StorePackLists::dateFromString(*date);
    pack->strImage = base + *name + ".jpeg";
    pack->strUrl = base + *name + ".zip";
    pack->itemType = itemType;
    if (itemType == 1) {
        pack->strColor = packText(item, "isColor");
        pack->strIsGif = packText(item, "isGIF");
    }
    // Has to come after strIsGif is read. With the name Cats, a sticker pack with isGIF 1 ends in
    // Cats_Full_GIF.gif, while a filter pack ends in Cats_Full.jpeg whatever its isGIF says.
    pack->strThumbImageUrl = base + *name + (itemType == 1 && pack->strIsGif == "1" ? "_Full_GIF.gif" : "_Full.jpeg");
    return pack;
}

// Reads the installed names once, then compares each pack of this kind with them. The list is
// const but its packs are not: the mark is written through the shared pointers. Progress is only
// raised to 1 here, never set back.
void markInstalled(const StorePackLists::PackList& packs, uint64_t itemType) {
    const PackKind* kind = PackKind::forItemType(itemType);
    if (!kind || packs.empty()) return;
    auto names = kind->installedNames();
    for (const auto& pack : packs) {
        if (pack && pack->itemType == itemType && pack->strName &&
            std::find(names.begin(), names.end(), *pack->strName) != names.end())
            pack->progress = 1;
    }
}

void storeList(const PackKind& kind, const StorePackLists::PackList& packs) {
    auto& defaults = foundation::UserDefaults::standard();
    // The first list fixes the number: after a list of 12 packs, a later one of 15 leaves 12 in
    // place.
    if (!defaults.hasStoredValueForKey(kind.countKey))
        defaults.setInteger(kind.countKey, static_cast<int64_t>(packs.size()));
    // When archiving yields nothing, no bytes are handed on and the earlier cache entry is not
    // touched here.
    if (auto bytes = archiveRecordList(packs))
        cachedAnswers::storeData(std::string(kind.word) + " list cache", kind.cacheKey, *bytes);
    defaults.synchronize();
}

}  // namespace

void StorePackLists::setSession(net::HttpClient* client) { packSession = client; }

// Every fetch gets its own copy of the callback, so it can run once per kind, in whatever order
// the answers arrive.
void StorePackLists::prefetchData(const Done& done) {
    for (const auto& kind : PackKind::all()) fetch(kind.itemType, done);
}

// The pointer leads into the AppDelegate, so callers write through it and must not free it. An
// empty optional means no list was loaded, which differs from a loaded list without packs.
std::optional<StorePackLists::PackList>* StorePackLists::appList(uint64_t itemType) {
    auto app = AppDelegate::shared();
    switch (itemType) {
        case 1: return &app->arrStickers;
        case 2: return &app->arrFilters;
        case 3: return &app->arrBorders;
        case 4: return &app->arrFonts;
        case 5: return &app->arrOverlay;
        default: return nullptr;
    }
}

std::optional<StorePackLists::PackList> StorePackLists::cachedList(uint64_t itemType) {
    const PackKind* kind = PackKind::forItemType(itemType);
    if (!kind) return std::nullopt;
    auto bytes = foundation::UserDefaults::standard().dataForKey(kind->cacheKey);
    if (!bytes) return std::nullopt;
    // The view only borrows the bytes, which stay alive in the local variable until the archive
    // has been read.
    auto list = recordListFromArchive<StickerClass>(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!list) foundation::logf("The cached %s list cannot be read; it is kept as it is", kind->word);
    return list;
}

// Replaces the slot's pack objects with new ones, so a pack pointer taken earlier no longer
// belongs to the list.
void StorePackLists::loadCache(uint64_t itemType) {
    auto* list = appList(itemType);
    if (!list) return;
    *list = cachedList(itemType).value_or(PackList{});
    checkForAlredyDownloded(itemType);
}

void StorePackLists::checkForAlredyDownloded(uint64_t itemType) {
    auto* list = appList(itemType);
    if (list && *list) markInstalled(**list, itemType);
}

void StorePackLists::checkForCollection(const PackList& packs) {
    std::string progress;
    // One pass per kind is enough for a mixed list, since markInstalled passes over packs of
    // another itemType.
    for (const auto& kind : PackKind::all()) markInstalled(packs, kind.itemType);
    for (const auto& pack : packs)
        if (pack) progress += (progress.empty() ? "" : ", ") + std::to_string(pack->progress);
    foundation::logLine("(" + progress + ")");
}

std::optional<StorePackLists::PackList> StorePackLists::packsFromAnswer(const foundation::Json& answer,
                                                                       uint64_t itemType) {
    if (!answer.is_object()) return std::nullopt;
    auto result = answer.find("Result");
    if (result == answer.end() || !result->is_array()) return std::nullopt;
    std::string base = packText(answer, "Url").value_or("");
    const PackKind* kind = PackKind::forItemType(itemType);
    cachedAnswers::keepsAll(std::string(kind ? kind->word : "pack") + " list", result->size());
    PackList packs;
    for (const auto& item : *result) {
        // The limit counts packs kept, so entries that were left out do not use up room.
        if (packs.size() >= cachedAnswers::kMaxEntries) break;
        if (auto pack = packFromJson(item, base, itemType)) packs.push_back(std::move(pack));
    }
    return packs;
}

std::optional<foundation::Date> StorePackLists::dateFromString(std::string_view text) {
    return foundation::parseDate(text, "yyyy-MM-dd HH:mm:ss");
}

// An unknown kind returns without calling the callback. For a known one the cache is in place
// before the request goes out.
void StorePackLists::fetch(uint64_t itemType, Done done) {
    const PackKind* kind = PackKind::forItemType(itemType);
    if (!kind) return;
    loadCache(itemType);
    BackEndRequest::send(
        kind->endpoint, foundation::Json::object(),
        [itemType, done = std::move(done)](const net::HttpResponse& response,
                                           const std::optional<foundation::Json>& json) {
            const PackKind& kind = *PackKind::forItemType(itemType);
            std::optional<PackList> packs;
            // An empty "Result" list still counts as an answer and replaces the old list; only a
            // missing optional means failure.
            if (response.ok() && response.hasSuccessStatus() && json) packs = packsFromAnswer(*json, itemType);
            if (!packs) {
                // The temporary status text lives until the end of this whole statement, so its
                // c_str() stays valid during the call.
                foundation::logf("The %s list was not replaced: %s", kind.word,
                                 !response.ok() ? response.errorText.c_str()
                                 : !response.hasSuccessStatus() ? ("status " + std::to_string(response.status)).c_str()
                                                                : "the answer holds no pack list");
                if (done) done(itemType, false);
                return;
            }
            // Marks come first so that slot and archive both get marked packs. The callback runs
            // last and therefore finds the new list in place.
            markInstalled(*packs, itemType);
            if (auto* list = appList(itemType)) *list = *packs;
            storeList(kind, *packs);
            if (done) done(itemType, true);
        },
        currentSession());
}

}  // namespace velta
