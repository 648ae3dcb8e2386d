#pragma once
// The store catalogue: the back end's "getStore" answer read into StoreItem
// sections, kept app-wide in AppDelegate::arrayStore and cached in the user
// defaults under "StoreCache" (the keyed archive of the whole list).
//
// The answer is {"Url": base, "Category": [section, ...]}; a section is
// {"id", "name", "moreTitle", "type", "items": [...]}. A tile of a banner
// row (type 102) becomes a pack with strId "id", strCategoryId
// "categoryId", strName and strDisplayName "categoryName", strDescription
// "categoryDetail", strImage Url+suburl+"/"+categoryImage+".jpeg", strUrl
// "categoryUrl" (read for type 101 only), strCount "count" and itemType
// "categoryType". A tile of any other section becomes a pack with strId
// "id", strName "categoryName" (the pack's folder and zip name),
// strDisplayName "displayName", strDescription "description", strImage
// Url+suburl+"/"+name+".jpeg", strUrl Url+suburl+"/"+name+".zip",
// strThumbImageUrl Url+suburl+"/"+name+"_Full.jpeg" ("_Full_GIF.gif" when
// "isGIF" is "1"), strColor "isColor", strIsGif "isGIF", strCount "count"
// and itemType "type". Progress starts at 0.
//
// Only a well-formed answer counts: a 2xx status and a JSON object whose
// "Category" is a list. Anything else (a transport error, another status,
// a body that is no JSON, an error object) changes neither arrayStore nor
// the cache, so the editors keep finding their sections. A pack tile whose
// name is not one safe path component is left out (logged).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/StoreItem.h"
#include "model/StickerClass.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"

namespace velta {

class StoreCatalogue {
public:
    using Sections = std::vector<std::shared_ptr<StoreItem>>;
    static constexpr const char* kCacheKey = "StoreCache";

    // The sections of a well-formed answer, in answer order; nothing when
    // the answer is no object or has no "Category" list.
    static std::optional<Sections> sectionsFromAnswer(const foundation::Json& answer);
    // One tile of a banner row / of any other section.
    static std::shared_ptr<StickerClass> bannerPack(const foundation::Json& tile, const std::string& url);
    static std::shared_ptr<StickerClass> sectionPack(const foundation::Json& tile, const std::string& url);

    // The cached sections; an empty list when there is no cache or it
    // cannot be read (logged; the unreadable cache stays as it is).
    static Sections cachedSections();
    // Archives `sections` under "StoreCache" and writes the defaults at once.
    static void storeSections(const Sections& sections);
    // arrayStore := the cached sections.
    static void loadCache();

    // Posts "getStore"; on the main queue a well-formed answer replaces
    // arrayStore (a new list) and the cache, then `done(true)`; anything
    // else changes nothing and calls `done(false)`.
    static void fetch(std::function<void(bool replaced)> done);

    // Tests: the HTTP client the fetch uses (the shared one by default).
    static void setSession(net::HttpClient* session);
};

}  // namespace velta
