#pragma once
// The seven content packs that ship as zips among the bundle's resources,
// installed at every start-up the way a downloaded pack is: copied to
// Documents/<KIND>/<name>.zip, unzipped into Documents/<KIND>/<name> and
// recorded in the catalogue. A pack the catalogue lists, or whose folder
// exists, is left as it is. An unzip that fails installs nothing: no
// folder, no row, and the copied zip is removed so the next start tries
// again. The unzip is the store installer's (PackUnpacker: same caps).
// A zip left without its folder and row (a start that was cut
// short) is replaced by a fresh copy.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velta {

class BuiltInPacks {
public:
    struct Kind {
        std::string folder;              // BORDER, FILTER, STICKER, OVERLAY
        std::vector<std::string> names;  // in installation order
    };
    static const Kind& borders();   // "BASIC"
    static const Kind& filters();   // "COLOR", "BRIGHT"
    static const Kind& stickers();  // "SELFIE FUN", "EMOJI", "POP ART"
    static const Kind& overlays();  // "FREE"

    // The catalogue's schema patch, the four installers, then the fonts.
    static void chcekForDefaultItems();
    static void chcekForDefaultBorder();
    static void chcekFordefaultFilters();
    static void chcekFordefaultSticker();
    static void chcekFordefaultOverlay();

    // Installs the kind's packs that are neither listed in `installed` nor
    // present in their folder; `addRow` records one installed pack.
    static void install(const Kind& kind, const std::vector<std::string>& installed,
                        const std::function<void(const std::string&)>& addRow);
    // One pack: false when nothing was installed.
    static bool installPack(const std::filesystem::path& bundleZip, const std::filesystem::path& kindFolder,
                            const std::string& name);
};

}  // namespace velta
