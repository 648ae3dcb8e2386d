#pragma once
// The back end's five pack lists (stickers, filters, backgrounds, fonts,
// overlays), kept app-wide in AppDelegate (arrStickers, arrFilters,
// arrBorders, arrFonts, arrOverlay) and cached in the user defaults so a
// start without a connection still has the last lists (keys: PackKind).
//
// A fetch of one kind:
// 1. loads the kind's cache into its AppDelegate list (a new list object;
//    no cache, an empty list) and marks the installed packs;
// 2. posts the catalogue envelope to "<back end>/<endpoint>" (8 s);
// 3. on the main queue, only a well-formed answer — a 2xx status and a JSON
//    object whose "Result" is a list — replaces the AppDelegate list (a new
//    list object, in the answer's order) and its cache, after the installed
//    check; the count key is written when absent. A transport error, a
//    non-2xx status, a body that is no JSON or an object without a "Result"
//    list changes neither the list nor the cache.
// 4. calls `done` with whether the list was replaced.
//
// A pack whose "categoryName" is not one safe path component (see
// PackKind::isValidPackName) is left out of the list, with a log line.
// Records: strId "id", strName "categoryName", strDisplayName
// "displayName", strDescription "description", strCount "count",
// dateAdded "date" (read as "yyyy-MM-dd HH:mm:ss", 24-hour, in the POSIX
// locale and the device's time zone; absent when it does not read),
// strImage Url+name+".jpeg", strUrl Url+name+".zip", strThumbImageUrl
// Url+name+"_Full.jpeg" (a sticker pack with "isGIF" "1":
// "_Full_GIF.gif"), strColor "isColor" and strIsGif "isGIF" (sticker lists),
// itemType the kind, progress 0 or 1 (installed check). Addresses are
// joined as plain text; the installer encodes the name when it downloads.
//
// Everything here runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/StickerClass.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"

namespace velta {

class StorePackLists {
public:
    using PackList = std::vector<std::shared_ptr<StickerClass>>;
    // Called on the main queue once the kind's answer was handled (true: the
    // list and cache were replaced).
    using Done = std::function<void(uint64_t itemType, bool replaced)>;

    // The five fetches, in the order stickers, filters, backgrounds, fonts,
    // overlays; the requests are in flight together. `done` hears each.
    static void prefetchData(const Done& done = {});
    // One kind's fetch (itemType 1 to 5; others do nothing).
    static void fetch(uint64_t itemType, Done done = {});
    static void getStickers(Done done = {}) { fetch(1, std::move(done)); }
    static void getFilters(Done done = {}) { fetch(2, std::move(done)); }
    static void getBorders(Done done = {}) { fetch(3, std::move(done)); }
    static void getFonts(Done done = {}) { fetch(4, std::move(done)); }
    static void getOverlays(Done done = {}) { fetch(5, std::move(done)); }

    // The kind's AppDelegate list (arrStickers .. arrOverlay); nullptr for a
    // kind outside 1 to 5.
    static std::optional<PackList>* appList(uint64_t itemType);
    // Step 1 alone: the cache into the AppDelegate list, installed marks set.
    // A cache that cannot be read leaves the list empty and the cache as it
    // is (logged).
    static void loadCache(uint64_t itemType);
    // The kind's cached list, or nothing when there is none or it cannot be read.
    static std::optional<PackList> cachedList(uint64_t itemType);

    // Installed check: progress 1 on every pack of the kind's AppDelegate
    // list whose name the catalogue lists as installed; others keep theirs.
    static void checkForAlredyDownloded(uint64_t itemType);
    static void checkForAlredyDownlodedStickers() { checkForAlredyDownloded(1); }
    static void checkForAlredyDownlodedFilters() { checkForAlredyDownloded(2); }
    static void checkForAlredyDownlodedBorder() { checkForAlredyDownloded(3); }
    static void checkForAlredyDownlodedFont() { checkForAlredyDownloded(4); }
    static void checkForAlredyDownlodedOverlay() { checkForAlredyDownloded(5); }
    // The same for a mixed list, each pack by its own itemType (others skipped).
    static void checkForCollection(const PackList& packs);

    // The records of a well-formed answer for the kind; nothing when the
    // answer is no object or has no "Result" list.
    static std::optional<PackList> packsFromAnswer(const foundation::Json& answer, uint64_t itemType);
    // "yyyy-MM-dd HH:mm:ss" in the POSIX locale, local time; nothing when it
    // does not read.
    static std::optional<foundation::Date> dateFromString(std::string_view text);

    // Tests: the HTTP client the fetches use (the shared one by default).
    static void setSession(net::HttpClient* session);
};

}  // namespace velta
