#pragma once
// The selfie camera's sticker catalogue ("getSelfieSticker") and the
// sticker pictures kept in Documents/SELFIE_STICKER.
//
// Answer: {"Url": base, "Result": [{"id", "name", "Sticker": [{"id",
// "categoryId", "name", "value", "widthScale", "type", "position"}]}]}.
// A category's icon is base + name + ".png"; a sticker's picture is base +
// name + ".png", its thumbnail base + name + "_Thumb.png", its file
// SELFIE_STICKER/<name>.png. Names go into addresses percent-encoded.
// Category and sticker names must be single safe path components: a
// sticker (or a category) whose name is not is left out with a log line,
// and no file is read, written or deleted for it.
//
// While the list is built, a sticker whose file exists and decodes is
// downloaded (progress 1); a file that exists but does not decode is
// deleted.
//
// A download goes to a temporary file renamed into place on a 2xx answer;
// a picture that then does not decode is deleted. Either failure leaves no
// file and the progress back at 0.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"

namespace velta {

struct SelfieStickerList {
    std::string url;
    std::vector<std::shared_ptr<TemplateCategory>> categories;
};

class SelfieStickerCatalogue {
public:
    static constexpr const char* kEndpoint = "getSelfieSticker";
    // The sticker categories, kept for the process's lifetime once a list
    // arrived (empty until then, so the next camera asks again).
    static std::vector<std::shared_ptr<TemplateCategory>>& arraySelfieSticker();
    static std::filesystem::path stickerFolder();  // Documents/SELFIE_STICKER
    // base + percent-encoded name + suffix.
    static std::string address(const std::string& base, const std::string& name, const std::string& suffix);
    // The list an answer holds; nothing when it has no "Result" array.
    static std::optional<SelfieStickerList> parse(const foundation::Json& answer);

    // Sends the catalogue request; `completion` gets the list, or nothing on
    // a failure (transport, status, shape).
    using ListCompletion = std::function<void(std::optional<SelfieStickerList>)>;
    static std::shared_ptr<net::HttpTask> getStickers(ListCompletion completion);

    // Downloads a sticker's picture into its `imagePath`. `progress` gets
    // fractions (the record's `progress` follows them); `completion` gets
    // whether a decodable picture is now in place. Both on the main queue.
    static std::shared_ptr<net::HttpTask> startDownload(const std::shared_ptr<Template>& sticker,
                                                        std::function<void(double)> progress,
                                                        std::function<void(bool ok)> completion);
};

}  // namespace velta
