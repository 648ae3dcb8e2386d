// The store catalogue and the trending strip, both made from the five
// manifests.
//
// "getStore": {"Status": "1", "Url": <content base>, "Category": [...]}:
//   - a banner row (type 102): one tile per kind for its first still pack
//     (leading to that pack, "categoryType" the kind) and, when there are
//     sticker packs, one tile leading to the stickers section;
//   - one section per kind that has packs (type 1 to 5);
//   - a mixed section (type 101) of each kind's newest (last) pack.
//   Every address is Url + "suburl" + "/" + a name: the kind's folder.
// "getNewMaterial": {"Status": "1", "Url": <content base>, "Result": [...]},
//   each kind's first pack, its picture at Url + "<folder>/<N>" + ".png".

#include "devtools/backend/EndpointTable.h"
#include "devtools/backend/PackKinds.h"

using foundation::Json;

namespace backend {

namespace {

constexpr int kBannerSectionId = 1;
constexpr int kMixedSectionId = 101;
constexpr const char* kBannerType = "102";
constexpr const char* kMixedType = "101";

std::string text(const Json& pack, const char* key) {
    auto it = pack.find(key);
    if (it == pack.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

int sectionId(const PackKind& kind) { return kind.itemType + 1; }

struct KindPacks {
    const PackKind* kind;
    std::vector<Json> packs;
};

// Every kind with its packs; the first manifest that cannot be read is the error.
std::optional<std::vector<KindPacks>> allPacks(const ContentFolder& content, std::string* error) {
    std::vector<KindPacks> out;
    for (const PackKind& kind : packKinds()) {
        auto packs = content.packs(kind.folder, error);
        if (!packs) return std::nullopt;
        out.push_back({&kind, std::move(*packs)});
    }
    return out;
}

// A pack tile of a kind or mixed section.
Json packTile(const PackKind& kind, Json pack) {
    pack.erase("zip");
    pack["type"] = std::to_string(kind.itemType);
    pack["suburl"] = std::string(kind.folder);
    if (!pack.contains("isColor")) pack["isColor"] = "0";
    if (!pack.contains("isGIF")) pack["isGIF"] = "0";
    return pack;
}

Json bannerTile(const std::string& id, const std::string& categoryId, const std::string& type, const std::string& title,
                const std::string& detail, const PackKind& kind, const Json& picturePack) {
    return {{"id", id},
            {"categoryId", categoryId},
            {"categoryType", type},
            {"categoryName", title},
            {"categoryDetail", detail},
            {"categoryImage", text(picturePack, "categoryName") + "_Full"},
            {"categoryUrl", ""},
            {"suburl", std::string(kind.folder)},
            {"count", text(picturePack, "count")}};
}

const Json* firstStillPack(const std::vector<Json>& packs) {
    for (const auto& pack : packs)
        if (text(pack, "isGIF") != "1") return &pack;
    return nullptr;
}

Json bannerSection(const std::vector<KindPacks>& all) {
    Json items = Json::array();
    for (const auto& [kind, packs] : all) {
        const Json* pack = firstStillPack(packs);
        if (!pack) continue;
        items.push_back(bannerTile("b" + std::to_string(kind->itemType), text(*pack, "id"),
                                   std::to_string(kind->itemType), text(*pack, "displayName"),
                                   text(*pack, "description"), *kind, *pack));
        if (kind->itemType == 1)
            items.push_back(bannerTile("b102", std::to_string(sectionId(*kind)), kBannerType, "All stickers",
                                       "Every sticker pack", *kind, *pack));
    }
    return {{"id", std::to_string(kBannerSectionId)}, {"name", "featured"}, {"moreTitle", ""},
            {"type", kBannerType}, {"items", items}};
}

Json storeAnswer(const std::vector<KindPacks>& all, const std::string& base) {
    Json sections = Json::array();
    sections.push_back(bannerSection(all));
    Json newest = Json::array();
    for (const auto& [kind, packs] : all) {
        if (packs.empty()) continue;
        Json items = Json::array();
        for (const auto& pack : packs) items.push_back(packTile(*kind, pack));
        sections.push_back({{"id", std::to_string(sectionId(*kind))}, {"name", std::string(kind->title)},
                            {"moreTitle", "see all"}, {"type", std::to_string(kind->itemType)}, {"items", items}});
        newest.push_back(packTile(*kind, packs.back()));
    }
    sections.push_back({{"id", std::to_string(kMixedSectionId)}, {"name", "new arrivals"}, {"moreTitle", "see all"},
                        {"type", kMixedType}, {"items", newest}});
    return {{"Status", "1"}, {"Url", base}, {"Category", sections}};
}

Json trendingAnswer(const std::vector<KindPacks>& all, const std::string& base) {
    Json result = Json::array();
    for (const auto& [kind, packs] : all) {
        if (packs.empty()) continue;
        const Json& pack = packs.front();
        std::string name = text(pack, "categoryName"), folder(kind->folder);
        result.push_back({{"id", text(pack, "id")},
                          {"categoryId", text(pack, "id")},
                          {"categoryType", std::to_string(kind->itemType)},
                          {"categoryName", name},
                          {"categoryDetail", text(pack, "displayName")},
                          {"url", base + folder + "/" + name + ".zip"},
                          {"categoryImage", folder + "/" + name}});
    }
    return {{"Status", "1"}, {"Url", base}, {"Result", result}};
}

template <typename Build>
EndpointHandler fromAllPacks(Build build) {
    return [build](const ApiRequest& request) {
        std::string error;
        auto all = allPacks(request.content, &error);
        if (!all) return ApiAnswer::error(500, error);
        return ApiAnswer{200, build(*all, request.contentBase)};
    };
}

}  // namespace

void addStoreEndpoints(EndpointTable& table) {
    table.add("getStore", fromAllPacks(storeAnswer));
    table.add("getNewMaterial", fromAllPacks(trendingAnswer));
}

}  // namespace backend
