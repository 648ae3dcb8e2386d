/*
 * Compares the pack folders on disk with the catalogue and adds what the catalogue lacks.
 * recordPacksOnDisk prepares the tables, then calls recordKind once per kind with the names
 * already listed and a callback that adds a row in that kind's own way. Names already listed are
 * skipped, so packs recorded by an earlier run are not added twice.
 */
#include "app/InstalledPacks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/PackUnpacker.h"
#include "model/DBController.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// The pack folders of Documents/<kind>: each safe-named folder with its zip
// beside it.
std::vector<std::string> packsOnDisk(const char* kind) {
    auto kindFolder = foundation::Container::current().documents() / kind;
    std::vector<std::string> names;
    for (const auto& name : DBController::listFileAtPath(kindFolder)) {
        // The name is joined into paths here and again by the callbacks, so one that is not a safe
        // single component is dropped first.
        if (!foundation::isSafePathComponent(name)) continue;
        std::error_code ec;
        // symlink_status does not follow links, so a link to a folder or to a zip does not count
        // as a pack. With the error code a failed lookup also just fails the test instead of
        // throwing. For example, "Neon" is returned only when both the folder "Neon" and the
        // regular file "Neon.zip" exist.
        if (fs::is_directory(fs::symlink_status(kindFolder / name, ec)) &&
            fs::is_regular_file(fs::symlink_status(kindFolder / (name + ".zip"), ec)))
            names.push_back(name);
    }
    return names;
}

bool holdsGif(const fs::path& folder) {
    std::error_code ec;
    // Searches subfolders too and stops at the first match. An error when opening the folder or
    // while walking it ends the loop, and the pack then counts as having no GIF.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string extension = it->path().extension().string();
        // Lower-casing makes "A.GIF" match as well. The unsigned char parameter matters because
        // tolower is undefined for negative char values, which non-ASCII names can hold.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".gif") return true;
    }
    return false;
}

// Records the kind's packs the catalogue does not list; the count recorded.
size_t recordKind(const char* kind, const std::vector<std::string>& listed,
                  const std::function<void(const std::string&)>& addRow) {
    size_t added = 0;
    for (const auto& name : packsOnDisk(kind)) {
        if (std::find(listed.begin(), listed.end(), name) != listed.end()) continue;
        addRow(name);
        foundation::logf("Catalogue: recorded the installed pack %s/%s", kind, name.c_str());
        ++added;
    }
    return added;
}

}  // namespace

size_t InstalledPacks::recordPacksOnDisk() {
    // The schema patches a start-up applies, before any row goes in.
    DBController::addGifFieldInStickerTable();
    // The overlay names are read from the catalogue further down, so their table has to exist by
    // then.
    DBController::createOverlayTable();
    auto documents = foundation::Container::current().documents();
    size_t added = recordKind("BORDER", DBController::getCategoryBorders(),
                              [](const std::string& name) { DBController::addBorderCategoryWithName(name); });
    added += recordKind("FILTER", DBController::getCategoryFilter(),
                        [](const std::string& name) { DBController::addFilterCategoryWithName(name); });
    added += recordKind("STICKER", DBController::getCategoryStickers(), [&](const std::string& name) {
        DBController::addStickerCategoryWithName(name, "1", holdsGif(documents / "STICKER" / name) ? "1" : "0");
    });
    added += recordKind("OVERLAY", DBController::getCategoryOverlay(),
                        [](const std::string& name) { DBController::addOverlayCategoryWithName(name); });
    added += recordKind("FONT", DBController::getCategoryFonts(), [&](const std::string& name) {
        PackUnpacker::registerFontPack(documents / "FONT" / name, name);
    });
    foundation::logf("Catalogue: %zu installed packs recorded in the fresh catalogue", added);
    return added;
}

}  // namespace velta
