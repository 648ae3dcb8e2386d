#pragma once
// Writes the local back end's content folder (devtools/velta-backend serves
// it; its layout is described in devtools/backend/ContentFolder.h):
//   <root>/<folder>/<N>.zip           the pack
//   <root>/<folder>/<N>.jpeg          its list picture
//   <root>/<folder>/<N>.png           its trending picture (16:9)
//   <root>/<folder>/<N>_Full.jpeg     its preview, or <N>_Full_GIF.gif for
//                                     an animated sticker pack
//   <root>/<folder>/<N>_Small.jpeg    the preview's small variant (for an
//                                     animated pack, of its thumbnail sheet)
//   <root>/<folder>.json              {"packs": [manifest entries]}
// Every file is written to a temporary name and renamed into place.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "resources/packs/PackArchive.h"

namespace packs {

struct ContentPack {
    std::string folder;          // "stickers", "filters", "backgrounds", "fonts" or "overlays"
    foundation::Json entry;      // the manifest entry; "categoryName" is set to the archive's pack name
    PackArchive archive;
    graphics::ImagePtr picture;  // null: the archive's own <N>/<N>.png
    graphics::ImagePtr preview;  // null: a sheet of the archive's thumbnails
    std::vector<uint8_t> gifPreview;  // set: written as <N>_Full_GIF.gif (no <N>_Full.jpeg)
};

class BackendContent {
public:
    static constexpr int kListWidth = 270, kListHeight = 150;
    static constexpr int kTrendWidth = 320, kTrendHeight = 180;

    // Writes the pack's files; returns its manifest entry. Throws
    // std::runtime_error when a file cannot be made or written.
    static foundation::Json writePack(const std::filesystem::path& root, const ContentPack& pack);
    // Writes <root>/<folder>.json listing `entries` in order.
    static void writeManifest(const std::filesystem::path& root, const std::string& folder,
                              const std::vector<foundation::Json>& entries);
    // Writes `bytes` to a temporary name beside `target` and renames it into
    // place; throws std::runtime_error when it cannot.
    static void writeFile(const std::filesystem::path& target, const std::vector<uint8_t>& bytes);
    // A sheet of up to twelve of the archive's thumbnails (Thumb/ or THUMB/).
    static graphics::ImagePtr thumbnailSheet(const PackArchive& archive);
};

}  // namespace packs
