// The selfie camera's sticker list, "getSelfieSticker": {"Status": "1",
// "Url": the content address of the sticker folder, "Result": the
// categories of <content>/selfie-stickers.json, each {"id", "name",
// "Sticker": [{"id", "categoryId", "name", "value", "widthScale", "type",
// "position"}]}}. The pictures are served from the folder as
// "<name>.png" and "<name>_Thumb.png". Without the manifest the list is
// empty.

#include "devtools/backend/EndpointTable.h"

using foundation::Json;

namespace backend {

namespace {

constexpr const char* kFolder = "selfie-stickers";

ApiAnswer selfieStickers(const ApiRequest& request) {
    std::string error;
    auto manifest = request.content.manifest(kFolder, &error);
    if (!manifest) return ApiAnswer::error(500, error);
    Json result = Json::array();
    if (manifest->is_object()) {
        auto categories = manifest->find("categories");
        if (categories != manifest->end() && !categories->is_array())
            return ApiAnswer::error(500, "selfie-stickers.json: \"categories\" is not a list");
        if (categories != manifest->end()) result = *categories;
    }
    return {200, {{"Status", "1"}, {"Url", request.contentBase + kFolder + "/"}, {"Result", result}}};
}

}  // namespace

void addSelfieStickerEndpoints(EndpointTable& table) { table.add("getSelfieSticker", selfieStickers); }

}  // namespace backend
