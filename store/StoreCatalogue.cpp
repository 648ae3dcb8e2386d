/*
 * Turns the back end's store answer into sections of packs and keeps them in two places, the
 * app-wide list and the user defaults. A fetch parses the whole answer before it touches either
 * place, then replaces the list, archives it and reports to the caller, so a callback told true
 * already sees the new sections. Loading the cache goes the other way and overwrites the app-wide
 * list with what the defaults hold. Each field is read leniently as text, while the number of
 * sections and of packs per section is capped.
 */
#include "store/StoreCatalogue.h"

#include "app/AppDelegate.h"
#include "kit/PackKind.h"
#include "model/BackEndRequest.h"
#include "model/CachedAnswers.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace {

// Not owned: a client set here must outlive the fetches that use it. Null means the shared client.
net::HttpClient* session = nullptr;

// Accepts text or a number, so an id sent as 12 and one sent as "12" both read as "12". Null,
// booleans, lists and objects count as absent.
std::optional<std::string> catalogueText(const foundation::Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return std::nullopt;
}

uint64_t typeOf(const foundation::Json& object, const char* key) {
    auto value = foundation::intValue(catalogueText(object, key).value_or(""));
    // A negative number becomes 0; cast directly, -1 would turn into the largest unsigned value.
    return value < 0 ? 0 : static_cast<uint64_t>(value);
}

// No slash is put between url and suburl, so url must bring its own: "base/" and "a" give
// "base/a/".
std::string folderBase(const foundation::Json& tile, const std::string& url) {
    return url + catalogueText(tile, "suburl").value_or("") + "/";
}

std::shared_ptr<StoreItem> sectionFromJson(const foundation::Json& object, const std::string& url) {
    if (!object.is_object()) return nullptr;
    auto section = std::make_shared<StoreItem>();
    section->sectionId = foundation::intValue(catalogueText(object, "id").value_or(""));
    section->sectionName = catalogueText(object, "name");
    section->sectionMoreTitle = catalogueText(object, "moreTitle");
    section->sectionType = foundation::intValue(catalogueText(object, "type").value_or(""));
    auto items = object.find("items");
    // A section without a list of items is still kept, with no packs, so its name and type remain
    // available.
    if (items == object.end() || !items->is_array()) return section;
    bool banner = section->sectionType == StoreItem::kBannerSection;
    cachedAnswers::keepsAll("store section", items->size());
    for (const auto& tile : *items) {
        // The cap counts packs kept rather than tiles read, so tiles that were left out do not use
        // up room.
        if (section->arrayItems.size() >= cachedAnswers::kMaxEntries) break;
        auto pack = banner ? StoreCatalogue::bannerPack(tile, url) : StoreCatalogue::sectionPack(tile, url);
        if (pack) section->arrayItems.push_back(std::move(pack));
    }
    return section;
}

}  // namespace

void StoreCatalogue::setSession(net::HttpClient* client) { session = client; }

std::shared_ptr<StickerClass> StoreCatalogue::bannerPack(const foundation::Json& tile, const std::string& url) {
    if (!tile.is_object()) return nullptr;
    auto pack = std::make_shared<StickerClass>();
    pack->strId = catalogueText(tile, "id");
    pack->strCategoryId = catalogueText(tile, "categoryId");
    pack->strName = catalogueText(tile, "categoryName");
    pack->strDisplayName = pack->strName;
    pack->strDescription = catalogueText(tile, "categoryDetail");
    pack->strImage = folderBase(tile, url) + catalogueText(tile, "categoryImage").value_or("") + ".jpeg";
    pack->itemType = typeOf(tile, "categoryType");
    // For other types strUrl stays unset.
    if (pack->itemType == 101) pack->strUrl = catalogueText(tile, "categoryUrl");
    pack->strCount = catalogueText(tile, "count");
    return pack;
}

std::shared_ptr<StickerClass> StoreCatalogue::sectionPack(const foundation::Json& tile, const std::string& url) {
    if (!tile.is_object()) return nullptr;
    auto name = catalogueText(tile, "categoryName");
    // The name becomes part of the download addresses below and later of the pack's folder and zip
    // names, so it is checked before anything is built from it.
    if (!name || !PackKind::isValidPackName(*name)) {
        foundation::logLine("Store: a pack whose name is not one path component was left out");
        return nullptr;
    }
    std::string base = folderBase(tile, url) + *name;
    auto pack = std::make_shared<StickerClass>();
    pack->strId = catalogueText(tile, "id");
    pack->strName = name;
    pack->strDisplayName = catalogueText(tile, "displayName");
    pack->strDescription = catalogueText(tile, "description");
    pack->strImage = base + ".jpeg";
    pack->strUrl = base + ".zip";
    pack->strIsGif = catalogueText(tile, "isGIF");
    pack->strColor = catalogueText(tile, "isColor");
    // An absent "isGIF" compares unequal to "1" and so selects the still picture.
    pack->strThumbImageUrl = base + (pack->strIsGif == "1" ? "_Full_GIF.gif" : "_Full.jpeg");
    pack->strCount = catalogueText(tile, "count");
    pack->itemType = typeOf(tile, "type");
    return pack;
}

std::optional<StoreCatalogue::Sections> StoreCatalogue::sectionsFromAnswer(const foundation::Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    auto category = answer.find("Category");
    if (category == answer.end() || !category->is_array()) return std::nullopt;
    std::string url = catalogueText(answer, "Url").value_or("");
    Sections sections;
    cachedAnswers::keepsAll("store catalogue", category->size());
    for (const auto& object : *category) {
        if (sections.size() >= cachedAnswers::kMaxEntries) break;
        // Entries that are no JSON object give null and are skipped, so the list holds no null
        // section from an answer.
        if (auto section = sectionFromJson(object, url)) sections.push_back(std::move(section));
    }
    return sections;
}

StoreCatalogue::Sections StoreCatalogue::cachedSections() {
    auto bytes = foundation::UserDefaults::standard().dataForKey(kCacheKey);
    if (!bytes) return {};
    auto list = StoreItem::listFromArchive(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!list) foundation::logLine("Store: the cached catalogue cannot be read; it is kept as it is");
    // Both a missing and an unreadable cache end as an empty list; only the unreadable one is
    // logged.
    return list.value_or(Sections{});
}

void StoreCatalogue::storeSections(const Sections& sections) {
    auto bytes = StoreItem::archiveList(sections);
    // When archiving fails the earlier cache stays in place.
    if (bytes) cachedAnswers::storeData("store catalogue cache", kCacheKey, *bytes);
}

// Replaces the current list even when the cache is empty, so called after a successful fetch it
// would put the cached state over the fetched one.
void StoreCatalogue::loadCache() { AppDelegate::shared()->arrayStore = cachedSections(); }

void StoreCatalogue::fetch(std::function<void(bool replaced)> done) {
    BackEndRequest::send(
        "getStore", foundation::Json::object(),
        [done = std::move(done)](const net::HttpResponse& response, const std::optional<foundation::Json>& json) {
            std::optional<Sections> sections;
            // All three tests must pass before parsing: the transport worked, the status is a
            // success and the body was JSON. The log below tests in the same order, so it names
            // the first failure.
            if (response.ok() && response.hasSuccessStatus() && json) sections = sectionsFromAnswer(*json);
            if (!sections) {
                foundation::logLine("Store: the catalogue was not replaced: " +
                                    (!response.ok() ? response.errorText
                                     : !response.hasSuccessStatus() ? "status " + std::to_string(response.status)
                                                                    : std::string("the answer holds no catalogue")));
                if (done) done(false);
                return;
            }
            // The sections and packs are new objects. A screen that still holds a pack of the
            // previous list keeps the old record, and progress written to one does not show in the
            // other.
            AppDelegate::shared()->arrayStore = *sections;
            storeSections(*sections);
            if (done) done(true);
        },
        session ? *session : net::HttpClient::shared());
}

}  // namespace velta
