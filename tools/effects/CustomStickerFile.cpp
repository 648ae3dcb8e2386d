/*
 * Saves a sticker in three steps, each of which can end the call: the picture must have pixels, a
 * free name must be found, and the PNG must be written. Every failure is logged and gives nothing,
 * so a returned path names a file whose write succeeded.
 */
#include "tools/effects/CustomStickerFile.h"

#include "model/StoragePaths.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "share/export/ExportFileNames.h"

namespace velta {

std::filesystem::path CustomStickerFile::folder() { return StoragePaths::documents() / kFolder; }

std::optional<std::filesystem::path> CustomStickerFile::save(const graphics::Image& sticker,
                                                             const std::filesystem::path& folder) {
    // Comes before the name search, so an empty picture takes no file name.
    if (sticker.pixelWidth() <= 0 || sticker.pixelHeight() <= 0) {
        foundation::logLine("custom sticker: nothing to write");
        return std::nullopt;
    }
    auto path = ExportFileNames::uniqueSuffixedPath(folder, kBaseName, kSuffixLength);
    if (!path) {
        foundation::logLine("custom sticker: no free file name in " + folder.string());
        return std::nullopt;
    }
    foundation::logLine("## randomString: " + path->filename().string() + " ##");
    std::string error;
    if (!graphics::ImageCodec::writePNG(sticker, *path, &error)) {
        foundation::logLine("custom sticker: writing " + path->string() + " failed: " + error);
        return std::nullopt;
    }
    return path;
}

}  // namespace velta
