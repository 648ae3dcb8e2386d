/*
 * Turns the server's sticker answer into category and sticker records, and fetches sticker
 * pictures to disk on request. getStickers passes a good answer to parse, which builds each
 * sticker through stickerFrom and checks for its file at once; startDownload later works from the
 * address and path stored in that record. The record's progress is the state both halves share: 0
 * means no usable picture, a value in between means a transfer is under way, and 1 means a file
 * that decoded. Nothing here stores a parsed list in arraySelfieSticker.
 */
#include "input/SelfieStickerCatalogue.h"

#include <algorithm>
#include <system_error>

#include "model/BackEndRequest.h"
#include "model/StoragePaths.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

namespace fs = std::filesystem;
using foundation::Json;

namespace {

// A field given as a number or as text.
double number(const Json& object, const char* key) {
    // A missing key, or a value of another type, reads as 0, so callers cannot tell an absent
    // field from a real zero.
    auto it = object.find(key);
    if (it == object.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return foundation::floatValue(it->get<std::string>());
    return 0;
}

std::string text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool decodes(const fs::path& file) { return static_cast<bool>(graphics::ImageCodec::decodeFile(file)); }

// Marks a sticker whose picture is already on disk; deletes a file that
// does not decode.
void checkLocalFile(Template& sticker) {
    std::error_code ec;
    // The error_code overloads keep file system errors from throwing while a list is parsed; an
    // error here counts as no file, and progress stays as the caller set it.
    if (!fs::exists(sticker.imagePath, ec)) return;
    if (decodes(sticker.imagePath)) {
        sticker.progress = 1;
        return;
    }
    foundation::logf("Selfie sticker %s does not load; removed", sticker.name.c_str());
    fs::remove(sticker.imagePath, ec);
}

std::shared_ptr<Template> stickerFrom(const Json& s, const std::string& base, const fs::path& folder) {
    // Both checks come before any record or path is used: the name must be a single path
    // component, and the joined path must stay inside the folder. The name later reaches exists,
    // decode and remove, so moving file work above this test would let a server-supplied name
    // choose the file.
    auto name = text(s, "name");
    auto file = foundation::safeChildPath(folder, name + ".png");
    if (!foundation::isSafePathComponent(name) || !file) {
        foundation::logf("Selfie sticker with an unsafe name skipped");
        return nullptr;
    }
    auto sticker = std::make_shared<Template>();
    sticker->templateId = static_cast<int32_t>(number(s, "id"));
    sticker->categoryId = static_cast<int32_t>(number(s, "categoryId"));
    sticker->name = name;
    sticker->value = static_cast<int32_t>(number(s, "value"));
    sticker->widthScale = static_cast<float>(number(s, "widthScale"));
    sticker->type = static_cast<int32_t>(number(s, "type"));
    // Only type 1 takes its place from the answer; for other types the position keeps its default.
    if (sticker->type == 1) sticker->position = foundation::pointFromString(text(s, "position"));
    sticker->imageURL = SelfieStickerCatalogue::address(base, name, ".png");
    sticker->thumbURL = SelfieStickerCatalogue::address(base, name, "_Thumb.png");
    sticker->imagePath = file->string();
    sticker->progress = 0;
    // This runs last because it reads imagePath and name, and because it only ever raises progress
    // from the 0 set just above.
    checkLocalFile(*sticker);
    return sticker;
}

}  // namespace

std::vector<std::shared_ptr<TemplateCategory>>& SelfieStickerCatalogue::arraySelfieSticker() {
    // One list is shared by all callers through the reference, so a change made through it is seen
    // everywhere.
    static std::vector<std::shared_ptr<TemplateCategory>> list;
    return list;
}

fs::path SelfieStickerCatalogue::stickerFolder() { return StoragePaths::documents() / "SELFIE_STICKER"; }

std::string SelfieStickerCatalogue::address(const std::string& base, const std::string& name,
                                            const std::string& suffix) {
    return base + foundation::percentEncodeQueryValue(name) + suffix;
}

// Returns nothing only when the answer as a whole has the wrong shape. Inside "Result", bad
// entries are skipped one by one, and a category without a "Sticker" array is still listed, with
// no templates. Parsing decodes each sticker file already on disk, so its cost grows with the
// number of downloaded pictures.
std::optional<SelfieStickerList> SelfieStickerCatalogue::parse(const Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    auto result = answer.find("Result");
    if (result == answer.end() || !result->is_array()) return std::nullopt;
    SelfieStickerList list;
    list.url = text(answer, "Url");
    const fs::path folder = stickerFolder();
    for (const auto& c : *result) {
        if (!c.is_object()) continue;
        auto name = text(c, "name");
        if (!foundation::isSafePathComponent(name)) {
            foundation::logf("Selfie sticker category with an unsafe name skipped");
            continue;
        }
        auto category = std::make_shared<TemplateCategory>();
        category->categoryId = static_cast<int32_t>(number(c, "id"));
        category->name = name;
        category->imageURL = address(list.url, name, ".png");
        auto stickers = c.find("Sticker");
        if (stickers != c.end() && stickers->is_array())
            for (const auto& s : *stickers)
                if (s.is_object())
                    if (auto sticker = stickerFrom(s, list.url, folder)) category->templates.push_back(sticker);
        list.categories.push_back(category);
    }
    return list;
}

std::shared_ptr<net::HttpTask> SelfieStickerCatalogue::getStickers(ListCompletion completion) {
    return BackEndRequest::send(kEndpoint, Json::object(),
                                [completion](const net::HttpResponse& response, const std::optional<Json>& json) {
                                    if (!response.ok() || !response.hasSuccessStatus() || !json) {
                                        completion(std::nullopt);
                                        return;
                                    }
                                    completion(parse(*json));
                                });
}

std::shared_ptr<net::HttpTask> SelfieStickerCatalogue::startDownload(const std::shared_ptr<Template>& sticker,
                                                                     std::function<void(double)> progress,
                                                                     std::function<void(bool)> completion) {
    if (!sticker || !sticker->imageURL || sticker->imagePath.empty()) {
        if (completion) completion(false);
        return nullptr;
    }
    // A small non-zero value marks the transfer as started; the progress handler below ignores a
    // record whose value is 0 or less.
    sticker->progress = 0.01f;
    std::error_code ec;
    fs::create_directories(stickerFolder(), ec);
    net::DownloadRequest request;
    request.url = *sticker->imageURL;
    request.name = sticker->name;
    request.destination = net::DownloadRequest::to(sticker->imagePath);
    // The handlers hold the record weakly, so a running transfer does not keep a discarded sticker
    // alive.
    std::weak_ptr<Template> weak = sticker;
    request.progress = [weak, progress](double fraction) {
        auto s = weak.lock();
        if (!s || s->progress <= 0) return;
        // The upper limit keeps 1 for a picture that has decoded, and the lower one keeps the
        // started mark: 0.004 is stored as 0.01 and 1.0 as 0.99. The caller's callback gets the
        // unclamped fraction.
        s->progress = static_cast<float>(std::clamp(fraction, 0.01, 0.99));
        foundation::logf("---%f", fraction);
        if (progress) progress(fraction);
    };
    request.completion = [weak, completion](const net::DownloadResult& result) {
        auto s = weak.lock();
        // The order matters: the file is decoded only after a successful transfer and while the
        // record still exists. The completion below is called in either case.
        bool ok = result.ok() && s && decodes(result.path);
        if (s) {
            if (!ok) {
                std::error_code ignored;
                if (result.ok()) fs::remove(result.path, ignored);
                foundation::logf("Error: %s", result.ok() ? "the picture does not load" : result.errorText.c_str());
            } else {
                foundation::logf("File downloaded to: %s", result.path.c_str());
            }
            s->progress = ok ? 1.0f : 0.0f;
        }
        if (completion) completion(ok);
    };
    return net::HttpClient::shared().download(std::move(request));
}

}  // namespace velta
