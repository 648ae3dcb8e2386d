/*
 * Unpacks a pack's zip into its kind's folder, registers the fonts found in an unpacked pack and
 * removes what a failed install left behind. The functions keep no state between calls, so the
 * order is up to the caller: unpack first, then registerFontPack on the resulting folder.
 */
#include "app/PackUnpacker.h"

#include "app/FontLoader.h"
#include "model/DBController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"

namespace velta {

namespace fs = std::filesystem;

storage::ZipOptions PackUnpacker::zipOptions(const std::string& name) {
    storage::ZipOptions options;
    options.expectedTopFolder = name;
    options.maxTotalBytes = kMaxUnpackedBytes;
    options.maxEntries = kMaxEntries;
    options.maxCompressionRatio = kMaxCompressionRatio;
    options.ratioFloorBytes = kRatioFloorBytes;
    return options;
}

bool PackUnpacker::unpack(const fs::path& zip, const fs::path& kindFolder, const std::string& name,
                          std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // The name is checked before extraction, so a name that could lead out of kindFolder is
    // refused before anything is written.
    auto folder = foundation::safeChildPath(kindFolder, name);
    if (!folder) return fail("the pack name is not one path component");
    auto result = storage::ZipExtractor::extract(zip, kindFolder, zipOptions(name));
    if (!result) return fail(result.error);
    std::error_code ec;
    // symlink_status doesn't follow links, so a symbolic link with the pack's name doesn't pass
    // for the folder.
    if (!fs::is_directory(fs::symlink_status(*folder, ec))) return fail("the archive made no folder " + name);
    return true;
}

std::vector<std::string> PackUnpacker::listFileAtPath(const fs::path& folder) {
    return DBController::listFileAtPath(folder);
}

bool PackUnpacker::registerFontPack(const fs::path& packFolder, std::string_view fontPack) {
    size_t fonts = 0;
    for (const auto& name : listFileAtPath(packFolder)) {
        auto file = packFolder / name;
        std::error_code ec;
        // Subfolders and symbolic links are skipped, so fonts count only when they lie directly in
        // the pack folder.
        if (!fs::is_regular_file(fs::symlink_status(file, ec))) continue;
        // Files that hold no font (a read-me, a licence) add nothing.
        if (FontLoader::addFontInApp(file, fontPack, name)) ++fonts;
    }
    if (fonts == 0) foundation::logf("Font pack %.*s holds no font", static_cast<int>(fontPack.size()), fontPack.data());
    return fonts > 0;
}

void PackUnpacker::removePack(const fs::path& kindFolder, const std::string& name, bool folderToo) {
    auto zip = foundation::safeChildPath(kindFolder, name + ".zip");
    auto folder = foundation::safeChildPath(kindFolder, name);
    // Both paths must be valid before either is deleted. Errors from the removals are ignored, so
    // a zip that is already gone doesn't keep the folder from being removed.
    if (!zip || !folder) return;
    std::error_code ec;
    fs::remove(*zip, ec);
    if (folderToo) fs::remove_all(*folder, ec);
}

}  // namespace velta
