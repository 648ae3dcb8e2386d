/*
 * Installs each missing pack in two stages: installPack puts the zip and its unpacked folder in
 * place, then install has the caller's addRow record it. The four kind-specific methods differ
 * just in the Kind, the catalogue query and the row function they pass to install. The row comes
 * last, so a pack is listed only once its files are there.
 */
#include "app/BuiltInPacks.h"

#include <algorithm>

#include "app/FontLoader.h"
#include "app/PackUnpacker.h"
#include "model/DBController.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"

namespace velta {

namespace fs = std::filesystem;

const BuiltInPacks::Kind& BuiltInPacks::borders() {
    static const Kind kind{"BORDER", {"BASIC"}};
    return kind;
}
const BuiltInPacks::Kind& BuiltInPacks::filters() {
    static const Kind kind{"FILTER", {"COLOR", "BRIGHT"}};
    return kind;
}
const BuiltInPacks::Kind& BuiltInPacks::stickers() {
    static const Kind kind{"STICKER", {"SELFIE FUN", "EMOJI", "POP ART"}};
    return kind;
}
const BuiltInPacks::Kind& BuiltInPacks::overlays() {
    static const Kind kind{"OVERLAY", {"FREE"}};
    return kind;
}

void BuiltInPacks::chcekForDefaultItems() {
    // Comes before the sticker installer, which reads and adds sticker rows.
    DBController::addGifFieldInStickerTable();
    chcekForDefaultBorder();
    chcekFordefaultFilters();
    chcekFordefaultSticker();
    chcekFordefaultOverlay();
    FontLoader::loadFont();
}

void BuiltInPacks::chcekForDefaultBorder() {
    install(borders(), DBController::getCategoryBorders(),
            [](const std::string& name) { DBController::addBorderCategoryWithName(name); });
}

void BuiltInPacks::chcekFordefaultFilters() {
    install(filters(), DBController::getCategoryFilter(),
            [](const std::string& name) { DBController::addFilterCategoryWithName(name); });
}

void BuiltInPacks::chcekFordefaultSticker() {
    install(stickers(), DBController::getCategoryStickers(), [](const std::string& name) {
        // The last argument is "1" only for a pack named "GIF"; the names in stickers() all get
        // "0".
        DBController::addStickerCategoryWithName(name, "1", name == "GIF" ? "1" : "0");
    });
}

void BuiltInPacks::chcekFordefaultOverlay() {
    // The table has to exist before the next statement queries it for the installed names.
    DBController::createOverlayTable();
    install(overlays(), DBController::getCategoryOverlay(),
            [](const std::string& name) { DBController::addOverlayCategoryWithName(name); });
}

void BuiltInPacks::install(const Kind& kind, const std::vector<std::string>& installed,
                           const std::function<void(const std::string&)>& addRow) {
    auto kindFolder = foundation::Container::current().documents() / kind.folder;
    auto resources = foundation::Bundle::resources();
    for (const auto& name : kind.names) {
        if (std::find(installed.begin(), installed.end(), name) != installed.end()) continue;
        std::error_code ec;
        // symlink_status does not follow links, so even a dangling link of this name counts as
        // present. A status that cannot be read counts as absent, and the install is tried.
        if (fs::exists(fs::symlink_status(kindFolder / name, ec))) continue;
        // For "POP ART" this copies "POP ART.zip" to STICKER/POP ART.zip and unpacks it to
        // STICKER/POP ART. A failure adds no row and the loop goes on to the next name.
        if (installPack(resources / (name + ".zip"), kindFolder, name)) addRow(name);
    }
}

bool BuiltInPacks::installPack(const fs::path& bundleZip, const fs::path& kindFolder, const std::string& name) {
    auto zip = kindFolder / (name + ".zip");
    std::error_code ec;
    // A zip without its folder or row is what an interrupted start leaves:
    // the copy below replaces it. Only a folder of that name is in the way.
    auto existing = fs::symlink_status(zip, ec);
    if (fs::is_directory(existing)) {
        foundation::logf("Built-in pack %s: %s is in the way", name.c_str(), zip.c_str());
        return false;
    }
    if (fs::exists(existing)) foundation::logf("Built-in pack %s: replacing the leftover %s", name.c_str(), zip.c_str());
    // Copied under a temporary name and renamed, so a zip at this name is
    // always whole.
    if (std::string why; !foundation::copyFileAtomically(bundleZip, zip, &why)) {
        foundation::logf("Built-in pack %s: cannot copy %s (%s)", name.c_str(), bundleZip.c_str(), why.c_str());
        return false;
    }

    std::string error;
    if (!PackUnpacker::unpack(zip, kindFolder, name, &error)) {
        foundation::logf("Built-in pack %s: unzip failed (%s)", name.c_str(), error.c_str());
        // A half-written folder left here would pass the exists test in install at the next start,
        // and the pack would never be completed.
        PackUnpacker::removePack(kindFolder, name, false);
        return false;
    }
    return true;
}

}  // namespace velta
