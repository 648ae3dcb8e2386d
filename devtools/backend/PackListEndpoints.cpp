// The five pack lists: {"Status": "1", "Url": <base of the kind's files>,
// "Result": [the manifest's packs]}. The app forms every address of a pack
// N as "Url" + N + ".zip" / ".jpeg" / "_Full.jpeg" / "_Full_GIF.gif".

#include "devtools/backend/EndpointTable.h"
#include "devtools/backend/PackKinds.h"

using foundation::Json;

namespace backend {

namespace {

ApiAnswer packList(const PackKind& kind, const ApiRequest& request) {
    std::string error;
    auto packs = request.content.packs(kind.folder, &error);
    if (!packs) return ApiAnswer::error(500, error);
    Json result = Json::array();
    for (auto pack : *packs) {
        pack.erase("zip");  // where the file lies is the back end's business
        result.push_back(std::move(pack));
    }
    return {200, {{"Status", "1"}, {"Url", request.contentBase + std::string(kind.folder) + "/"}, {"Result", result}}};
}

}  // namespace

void addPackListEndpoints(EndpointTable& table) {
    for (const PackKind& kind : packKinds())
        table.add(std::string(kind.endpoint), [&kind](const ApiRequest& request) { return packList(kind, request); });
}

}  // namespace backend
